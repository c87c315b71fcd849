// The head-tracking dispatcher of the 3D scenes, on the tracking object (the object whose rotation is
// the view direction; the hub knows it as gyroscopeG).
//
// At start it reads the tracking type from the key "GyroType" (writing 2 when absent) and installs its
// driver: 1 gyroscope_Standard and 3 gyroscope_Acc on this object, 2 by activating XRViewerG (the
// gyroscope_2 object whose pose the XR facility drives). In gaze mode it runs the 3-2-1 countdown and
// recentres 2.5 s after the start.
//
// A recentre snaps the driver to the absolute orientation, turns the surroundings to the user's heading
// and brings the world canvas in front of the user. At most one recentre routine runs; a new request
// stops the running one.
//
// Messages: "OnGyroscopeSwitch" (bool on; ignored during the first 2 s of a scene), "OnPause" (bool).
// Timer: "calibrationGFlase" (hides the countdown). Routine: "ShowGAccPrompt" (the calibration prompt
// that tracking type 3 asks for).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace eng {
class Transform;
}

namespace qm {

class gyroscope3D : public eng::Component {
    QM_COMPONENT(gyroscope3D, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope3D>& b);

    static constexpr float kCountdownSeconds = 2.f;     // countdown shown, and the recentre after it
    static constexpr float kStartRecentreSeconds = 2.5f;  // gaze mode: the recentre after the start
    static constexpr float kQuickSeconds = 0.04f;       // a recentre without countdown
    static constexpr float kSwitchGateSeconds = 2.f;    // the tracking switch is ignored until then

    // ---- Scene settings ----
    // Mixed reality: a recentre places the world canvas but leaves the surroundings alone.
    bool isMRScene = false;
    // The calibration prompt waits until a file is shown in the current screen slot.
    bool isWaitShowAccPro = false;
    float accCloneScale = 0.779f;               // uniform scale of the calibration prompt
    eng::Ref<eng::Transform> SceneBoxT;         // the surroundings
    eng::Ref<eng::Transform> CanvasWorldT;      // the world canvas
    eng::Ref<eng::Transform> ScreenDirectionT;  // marker in front of the camera, turning with it
    eng::Ref<eng::Object> calibrationG;         // the countdown (calibration); the prompt goes under its parent
    eng::Ref<eng::Object> BlackHoleQuadG;       // black-hole scene only: animated surface with its sound
    eng::Ref<eng::Object> XRViewerG;            // carries gyroscope_2; inactive in the scene

    // ---- State ----
    int GyroType = 0;                         // the tracking type of this scene, from start-up
    eng::Ref<eng::Transform> GAccPromptClone;  // the calibration prompt, or empty
    bool isGyroscopeOn = true;                // the last switch state received
    eng::RoutineHandle _CamPoint;             // the running recentre routine, or empty

    // Recentre: after the countdown (showCalibr, 2 s) or at once (0.04 s). isLockRotateX keeps the world
    // canvas upright in mixed-reality scenes.
    void OnCamPoint(bool showCalibr, bool isLockRotateX);
    // Head tracking on or off: the type-2 driver when XRViewerG exists, else the type-1 driver.
    void OnGyroscopeSwitch(bool isOn);
    // Holds the black-hole animation and its sound while something covers the view.
    void OnPause(bool isPause);
    // Shows the calibration prompt of tracking type 3 (after 1 s, or once the current slot shows a
    // file when isWaitShowAccPro).
    eng::Routine ShowGAccPrompt();
    void calibrationGFlase();

    void Start() override;

private:
    eng::Routine OnCamPoint2(bool isLockRotateX, float daly, bool isVRBoxButStart);
    void StartCamPoint(bool isLockRotateX, float daly, bool isVRBoxButStart);
    void ShowCountdown();
    void Align(bool isLockRotateX);
    void MakeGAccPrompt();
};

}  // namespace qm
