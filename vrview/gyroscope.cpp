/*
 * Shifts a rectangle by the device's rotation rate once the gyroscope has been switched on. Start
 * launches Start2, which shows a prompt and ends on a device without a gyroscope. Otherwise it
 * enables the sensor, waits about a second and sets `isEnabled`, the flag Update checks on each
 * frame.
 */
#include "vrview/gyroscope.h"

#include <algorithm>

#include "media/playback/EventPanelBase.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "shell/CanvasScene.h"
#include "vrview/gyroscope_Acc.h"

namespace qm {

void ShowNoGyroscopePrompt() {
    CanvasScene* hub = CanvasScene::Of(nullptr, CanvasScene::Reach::Named);
    if (!hub) {
        eng::Log::Warning(std::string("ddd no CanvasScene for the prompt: ") + kNoGyroscopeText);
        return;
    }
    hub->OnPromptMsgButton(kNoGyroscopeText);
}

void PauseSensorPlugin() {
    // Does nothing while no plug-in activity is held.
    if (gyroscope_Acc::_pluginActivity) gyroscope_Acc::_pluginActivity->Call("onPause2");
}

void gyroscope::Bind(eng::ClassBinder<gyroscope>& b) { b.Method("Start2", &gyroscope::Start2); }

void gyroscope::Start() { StartCoroutine(Start2()); }

eng::Routine gyroscope::Start2() {
    co_await eng::WaitForEndOfFrame();
    if (!eng::SystemInfo::supportsGyroscope()) {
        ShowNoGyroscopePrompt();
        co_return;
    }
    gyro.SetEnabled(true);
    co_await eng::WaitForSeconds(1.f);
    co_await eng::WaitForEndOfFrame();
    isEnabled = true;
    co_await eng::WaitForEndOfFrame();
    PauseSensorPlugin();
}

void gyroscope::Update() {
    if (!isEnabled) return;
    eng::RectTransform* rect = selfRect.live();
    if (!rect) return;
    float zoom = 1.f;
    // A current screen without an entry in `scaleV` keeps the zoom of 1.
    if (EventPanelBase* panel = epb.live())
        if (PlaybackState::currScreen < panel->scaleV.size()) zoom = panel->scaleV[PlaybackState::currScreen];
    // A zoom below 1 does not slow the shift: 0.5 counts as 1, while 2 doubles it.
    float s = std::max(zoom, 1.f) * kShiftPerRate;
    // The axes cross over: turning about y shifts along x, and turning about x shifts along y with
    // the sign reversed.
    eng::Vector3 r = gyro.rotationRate();
    // No frame factor: the shift is a fixed amount per frame for a given rate.
    rect->Translate(eng::Vector3(1, 0, 0) * (s * r.y), true);
    rect->Translate(eng::Vector3(0, 1, 0) * (s * -r.x), true);
}

}  // namespace qm
