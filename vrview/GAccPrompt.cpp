/*
 * Integrates the yaw rate into a heading on a repeating timer and walks through two stages, sweep
 * and turn back, before it recentres and removes its own object. MyUpdate does the work; the other
 * callbacks only reset the time reference it measures from. The stage is held in isDetected and
 * isDone.
 */
#include "vrview/GAccPrompt.h"

#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vrview/gyroscope3D.h"

namespace qm {

void GAccPrompt::OnEnable() { _frameRate = eng::Time::unscaledTime(); }

void GAccPrompt::Start() {
    _frameRate = eng::Time::unscaledTime();
    accY = eng::Input::acceleration().y;
    InvokeRepeating("MyUpdate", kTickSeconds, kTickSeconds);
}

void GAccPrompt::OnApplicationPause(bool paused) {
    if (!paused) _frameRate = eng::Time::unscaledTime();
}

void GAccPrompt::MyUpdate() {
    if (isDone) return;
    float now = eng::Time::unscaledTime();
    accY = eng::Mathf::Lerp(accY, eng::Input::acceleration().y, eng::Time::unscaledDeltaTime() * 5);
    eng::Transform* prompt = PromptT.live();
    if (accY > kHeldAccY) {
        if (prompt) prompt->SetLocalScale({0, 0, 0});
        _frameRate = now;
        return;
    }
    if (prompt) prompt->SetLocalScale({1, 1, 0});
    frameRate = now - _frameRate;
    _frameRate = now;

    // At 1 rad/s over 0.02 s the factor is 1.25 and y moves by about 1.19, close to the 1.15
    // degrees really turned, which is why the limits can be given in degrees.
    double factor = static_cast<double>(frameRate) / 0.016;
    eng::Vector3 rate = eng::Input::gyro.rotationRateUnbiased();
    vecGyro = {static_cast<float>(rate.x * factor), static_cast<float>(rate.y * factor),
               static_cast<float>(rate.z * factor)};
    y += vecGyro.y * -0.95f;

    if (!isDetected) {
        if (maxY - minY >= kSweepDegrees) {
            lastY = y;
            isDetected = true;
            if (prompt) prompt->gameObject()->SetActive(false);
            if (eng::Object* second = gameObject()->child(1)) second->SetActive(true);
            return;
        }
        if (y < 0 && y < minY) minY = y;
        if (y > 0 && y > maxY) maxY = y;
        return;
    }
    // Measured from the end where the sweep finished, as minY and maxY no longer move: with minY
    // at -100 and lastY negative, y at -69 gives 31 and completes the prompt.
    float d = lastY < 0 ? y - minY : maxY - y;
    if (d > kTurnBackDegrees) {
        isDone = true;
        if (gyroscope3D* g = g3d.live()) g->OnCamPoint(true, true);
        CancelInvoke("MyUpdate");
        eng::Destroy(gameObject());
    }
}

}  // namespace qm
