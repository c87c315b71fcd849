// Head tracking of type 2: the XR facility drives the pose of this driver's object; the camera
// `CameraT` follows it, predicting with the rotation rate and smoothing with a factor that adapts to
// the head's speed. Lives on the dispatcher's XRViewerG object.
//
// Message: "OnCamPoint" (no argument): the camera takes the object's rotation at once.
#pragma once
#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {
class Transform;
}

namespace qm {

class gyroscope_2 : public eng::Component {
    QM_COMPONENT(gyroscope_2, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope_2>& b) { b.Method("OnCamPoint", &gyroscope_2::OnCamPoint); }

    static constexpr float kSmoothing = 6.f;  // per second

    eng::Ref<eng::Transform> CameraT;  // scene setting: the camera that follows the pose
    eng::Gyroscope gyro;
    eng::Vector3 vecGyro;              // this frame's step vector
    float speed = 0;                   // current smoothing factor

    void OnCamPoint();

    void Start() override;
    void Update() override;
};

}  // namespace qm
