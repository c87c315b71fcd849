/*
 * Combines two sources each frame: the rotation rate moves the view at once, and the attitude,
 * held in PluT, slowly corrects it. PluT_Last keeps the previous target so that sudden flips can
 * be detected. CamPoint snaps the view to the target and raises minLerpSpeed for a while, which
 * Update reads as the floor of its pull.
 */
#include "vrview/gyroscope_Standard.h"

#include <algorithm>

#include "platform/device/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vrview/gyroscope.h"

namespace qm {

using eng::Quaternion;
using eng::Vector3;

void gyroscope_Standard::Bind(eng::ClassBinder<gyroscope_Standard>& b) {
    b.Method("CamPoint", &gyroscope_Standard::CamPoint);
    b.Method("CamPoint2", &gyroscope_Standard::CamPoint2);
}

void gyroscope_Standard::Awake() {
    PluT = eng::Object::Create("PluT")->transform();
    PluT_Last = eng::Object::Create("PluT_Last")->transform();
    gyro.SetEnabled(true);
}

// Without this, 5 s spent disabled would reach Update as one frame and multiply the rate by 312.5.
void gyroscope_Standard::OnEnable() { _frameRate = eng::Time::unscaledTime(); }

void gyroscope_Standard::OnApplicationPause(bool paused) {
    if (!paused) _frameRate = eng::Time::unscaledTime();
}

void gyroscope_Standard::Start() {
    if (!eng::SystemInfo::supportsGyroscope()) {
        ShowNoGyroscopePrompt();
        SetEnabled(false);
        return;
    }
    PauseSensorPlugin();
}

void gyroscope_Standard::Update() {
    eng::Transform* target = PluT.live();
    eng::Transform* last = PluT_Last.live();
    if (!target || !last) return;

    float now = eng::Time::unscaledTime();
    frameRate = now - _frameRate;
    _frameRate = now;
    double factor = static_cast<double>(frameRate) / 0.016;
    Vector3 rate = gyro.rotationRateUnbiased();
    vecGyro = Vector3(static_cast<float>(rate.x * factor), static_cast<float>(rate.y * factor),
                      static_cast<float>(rate.z * factor));

    // The attitude in the view's frame: mirrored x and y, then tipped up from lying flat.
    Vector3 e = gyro.attitude().eulerAngles();
    target->SetEulerAngles(Vector3(-e.x, -e.y, e.z));
    target->Rotate(Vector3(1, 0, 0), 90.f, true);

    eng::Transform* self = transform();
    self->Rotate(Vector3(-vecGyro.x, -vecGyro.y, vecGyro.z));

    // The floor keeps the pull alive in a still head. At 16 ms a frame it moves the view by 0.0032
    // of the gap normally and by 0.064 after a recentre.
    lerpSpeed = std::max(vecGyro.Magnitude(), minLerpSpeed);

    // Measured before PluT_Last is overwritten, and that happens even when the frame is skipped. A
    // target that flips by 120 degrees and stays there is therefore ignored for one frame and
    // followed from the next.
    float jump = Quaternion::Angle(last->rotation(), target->rotation());
    last->SetEulerAngles(target->eulerAngles());
    if (jump < kJumpDegrees)
        self->SetLocalRotation(
            Quaternion::Lerp(self->localRotation(), target->rotation(), eng::Time::unscaledDeltaTime() * lerpSpeed));
}

void gyroscope_Standard::CamPoint() {
    // Stopping the earlier routine keeps its end from lowering the floor while the new 10 s are
    // still running.
    if (_CamPoint) StopCoroutine(_CamPoint);
    _CamPoint = {};
    _CamPoint = StartCoroutine(CamPoint2());
}

eng::Routine gyroscope_Standard::CamPoint2() {
    if (eng::Transform* target = PluT.live()) transform()->SetEulerAngles(target->eulerAngles());
    minLerpSpeed = kRecentreLerpSpeed;
    co_await eng::WaitForSeconds(kRecentreSeconds);
    _CamPoint = {};
    minLerpSpeed = kLerpSpeed;
}

void gyroscope_Standard::OnDisable() {
    // Deactivation stops the recentre routine: do not leave the fast pull on.
    if (!gameObject()->activeInHierarchy()) {
        // When only the component is switched off, the object stays active and CamPoint2 is left
        // to restore the floor itself.
        _CamPoint = {};
        minLerpSpeed = kLerpSpeed;
    }
}

// The two targets are separate objects made in Awake, so they are removed here explicitly. The
// engine may already be gone, in which case nothing is done.
void gyroscope_Standard::OnDestroy() {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    if (eng::Transform* t = PluT.live()) engine->Destroy(t->gameObject());
    if (eng::Transform* t = PluT_Last.live()) engine->Destroy(t->gameObject());
}

}  // namespace qm
