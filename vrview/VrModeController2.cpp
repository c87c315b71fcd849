/*
 * Decides at scene start whether XR should run, then enters or stops it through a delayed call by
 * name. The static flags outlive the component, so a later scene's controller finds XR already
 * running and does not start it again. StartXR waits for the loader before it starts the
 * subsystems, and StopXR takes both down in the reverse order.
 */
#include "vrview/VrModeController2.h"

#include "platform/device/XRFacility.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "shell/CanvasScene.h"

namespace qm {

bool VrModeController2::isEnterGoogleVR = false;
bool VrModeController2::isloadedDeviceParams = false;

namespace {
const bool kReset = eng::Statics::Register([] {
    VrModeController2::isEnterGoogleVR = false;
    VrModeController2::isloadedDeviceParams = false;
});
}  // namespace

void VrModeController2::Start() {
    // Absent reads as 2, as the dispatcher writes it: otherwise a first run would never start XR.
    bool type2 = eng::Prefs::GetInt("GyroType", 2) == 2;
    // Both conditions are needed: with `isGoogleVR` false, XR is stopped even for type 2.
    Invoke(isGoogleVR && type2 ? "EnterVR" : "StopXR", kStartDelaySeconds);
}

void VrModeController2::EnterVR() {
    if (!isEnterGoogleVR) StartCoroutine(StartXR());
    if (isloadedDeviceParams) return;
    // Set before the check and apart from StartXR's result, so the parameters are looked at once
    // even when none are new or XR fails to start.
    isloadedDeviceParams = true;
    if (eng::PhoneViewer::HasNewDeviceParams()) eng::PhoneViewer::ReloadDeviceParams();
}

eng::Routine VrModeController2::StartXR() {
    eng::Log::Info("ddd Initializing XR...");
    std::shared_ptr<eng::AsyncOperation> init = eng::XRFacility::InitializeLoader();
    co_await eng::WaitFor(init);
    // The wait alone does not tell success; a missing active loader means failure.
    // `isEnterGoogleVR` then stays false, which lets a later EnterVR try again.
    if (!eng::XRFacility::activeLoader()) {
        eng::Log::Error("ddd Initializing XR Failed.");
        if (CanvasScene* hub = CanvasScene::Of(this, CanvasScene::Reach::Named))
            hub->OnPromptMsgButton("新版 3D 陀螺仪启用失败！请重试，或者在设置页面切换类型！");
        co_return;
    }
    eng::Log::Info("ddd XR initialized.");
    eng::Log::Info("ddd Starting XR...");
    eng::XRFacility::StartSubsystems();
    eng::Log::Info("ddd XR started.");
    isEnterGoogleVR = true;
    co_await eng::WaitForSeconds(0.1f);
    eng::Resources::UnloadUnusedAssets();
}

void VrModeController2::StopXR() {
    // Without a completed start there is nothing to take down, as in a first scene that does not
    // use XR.
    if (!isEnterGoogleVR) return;
    eng::Log::Info("ddd Stopping XR...");
    eng::XRFacility::StopSubsystems();
    eng::Log::Info("ddd XR stopped.");
    eng::Log::Info("ddd Deinitializing XR...");
    eng::XRFacility::DeinitializeLoader();
    eng::Log::Info("ddd XR deinitialized.");
    isEnterGoogleVR = false;
    eng::Resources::UnloadUnusedAssets();
}

}  // namespace qm
