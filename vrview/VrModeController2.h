// Starts and stops the XR facility with its phone-viewer plug-in: the head tracking and split view
// that tracking type 2 uses. 0.1 s after the scene starts it enters XR when this scene may use it and
// the tracking type is 2 (an absent "GyroType" counts as 2, the dispatcher's default), and stops XR
// otherwise. XR, once running, stays on across scene loads; a failed start is tried again by the next
// scene's controller.
//
// Timers: "EnterVR", "StopXR". Routine: "StartXR".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace qm {

class VrModeController2 : public eng::Component {
    QM_COMPONENT(VrModeController2, eng::Component)
public:
    static void Bind(eng::ClassBinder<VrModeController2>& b) {
        b.Method("EnterVR", &VrModeController2::EnterVR)
            .Method("StopXR", &VrModeController2::StopXR)
            .Method("StartXR", &VrModeController2::StartXR);
    }

    static constexpr float kStartDelaySeconds = 0.1f;

    bool isGoogleVR = true;             // scene setting: this scene may use the XR head tracking
    static bool isEnterGoogleVR;        // the XR subsystems run (process-wide)
    static bool isloadedDeviceParams;   // the viewer's parameters were looked at in this process

    void EnterVR();
    void StopXR();
    eng::Routine StartXR();

    void Start() override;
};

}  // namespace qm
