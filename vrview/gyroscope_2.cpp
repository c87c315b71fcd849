/*
 * Turns the camera ahead by the gyroscope's rate, then blends it toward this object's rotation;
 * OnCamPoint skips the blend.
 */
#include "vrview/gyroscope_2.h"

#include <algorithm>

#include "platform/device/SystemInfo.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vrview/gyroscope.h"

namespace qm {

using eng::Quaternion;
using eng::Vector3;

void gyroscope_2::Start() {
    if (!eng::SystemInfo::supportsGyroscope()) {
        SetEnabled(false);
        return;
    }
    gyro.SetEnabled(true);
    PauseSensorPlugin();
}

void gyroscope_2::Update() {
    eng::Transform* cam = CameraT.live();
    if (!cam) return;
    float dt = eng::Time::unscaledDeltaTime();
    // Scaled to a 16 ms frame, so a 32 ms frame doubles the step and the turn per second stays the
    // same.
    vecGyro = gyro.rotationRateUnbiased() * (dt / 0.016f);
    // Predict with the rate, then settle on the pose the XR facility tracked.
    cam->Rotate(Vector3(-vecGyro.x, -vecGyro.y, vecGyro.z));
    speed = eng::Mathf::Lerp(speed, vecGyro.Magnitude(), dt * kSmoothing);
    // Keeps correction going in a still head: at 16 ms the factor is at least 0.096.
    speed = std::max(speed, dt * kSmoothing);
    cam->SetRotation(Quaternion::Lerp(cam->rotation(), transform()->rotation(), speed));
}

void gyroscope_2::OnCamPoint() {
    if (eng::Transform* cam = CameraT.live()) cam->SetRotation(transform()->rotation());
}

}  // namespace qm
