// Head tracking of type 3: integrates the raw rotation rate and pulls the view toward the orientation
// the sensor plug-in (the app's own Android class) reports, polled ten times a second. Added by the
// dispatcher (gyroscope3D) to the tracking object, which it turns. The pull acts only while the head
// moves.
//
// Routine: "Start2" (the start-up).
#pragma once
#include <memory>
#include <string>

#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {
class AndroidJavaObject;
class Transform;
}  // namespace eng

namespace qm {

class gyroscope_Acc : public eng::Component {
    QM_COMPONENT(gyroscope_Acc, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope_Acc>& b);

    static constexpr const char* kPluginClass = "com.tolvik.Quelmora.senapi.SenActivity";
    static constexpr float kPollSeconds = 0.1f;
    static constexpr float kPullPerStep = 0.025f;

    // The sensor plug-in, shared by the whole process; empty until the first type-3 start-up makes it,
    // and again after a failed "initSensor".
    static std::shared_ptr<eng::AndroidJavaObject> _pluginActivity;

    eng::Gyroscope go;
    eng::Ref<eng::Transform> G2;  // the plug-in's orientation (made by the driver)
    float next = 0;               // game time of the next plug-in poll
    eng::Vector3 vecGyro;         // this frame's step vector

    // The tracking object takes the plug-in's orientation at once.
    void CamPoint();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    eng::Routine Start2();
};

}  // namespace qm
