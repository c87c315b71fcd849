// Head tracking of type 1: integrates the gyroscope's rotation rate every frame and pulls the view
// toward the phone's absolute attitude, skipping frames in which that attitude jumps. Added by the
// dispatcher (gyroscope3D) to the tracking object, which it turns.
//
// The time reference is taken whenever the driver becomes live and when the app comes back from a
// pause, so the time it spent off is never integrated as one rotation step.
//
// Routine: "CamPoint2" (behind CamPoint).
#pragma once
#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {
class Transform;
}

namespace qm {

class gyroscope_Standard : public eng::Component {
    QM_COMPONENT(gyroscope_Standard, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope_Standard>& b);

    static constexpr float kLerpSpeed = 0.2f;        // lowest pull speed
    static constexpr float kRecentreLerpSpeed = 4.f;  // lowest pull speed right after a recentre
    static constexpr float kRecentreSeconds = 10.f;
    static constexpr float kJumpDegrees = 90.f;       // a target turning this far in one frame is not followed

    eng::Gyroscope gyro;
    eng::Ref<eng::Transform> PluT;       // target orientation (made by the driver)
    eng::Ref<eng::Transform> PluT_Last;  // previous frame's target (made by the driver)
    eng::RoutineHandle _CamPoint;        // running post-recentre routine, or empty
    float frameRate = 0;                 // seconds since the driver's previous frame
    float _frameRate = 0;                // unscaled time of the previous frame (or of the last enable)
    float lerpSpeed = kLerpSpeed;
    float minLerpSpeed = kLerpSpeed;
    eng::Vector3 vecGyro;                // this frame's step vector

    // Snaps the tracking object to the attitude target and pulls fast for the next 10 s; a new call
    // restarts the 10 s.
    void CamPoint();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Routine CamPoint2();
};

}  // namespace qm
