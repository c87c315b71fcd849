// The pieces of every scene seen in the split eye view (the stereo scene and the environment scenes):
// the camera rig, the mesh-screen playback panel and the in-view input. The rig:
//
//   Gyroscope (tracking object: gyroscope3D; the type-1/3 drivers are added here, the type-2 driver
//   │          turns it toward XRViewer)
//   ├ Main Camera ─ LeftEye, RightEye (the eye cameras), CameraRay (gaze point), CalibrationCanvas
//   │               (the countdown; the calibration prompt is made beside it)
//   └ ScreenDirection (where the world canvas goes on a recentre)
//   XRViewer (inactive: gyroscope_2, its pose driven by the XR facility)
//   SceneBox (the surroundings), CanvasWorld (the world canvas with the slot anchors and gaze markers),
//   VrModeController (starts or stops the XR facility)
#pragma once
#include "scenes/ContentScene.h"

namespace eng {
class Object;
}

namespace qm {
class CanvasScene;
class EventPanel3D;
class gyroscope3D;
}  // namespace qm

namespace qm::scenes {

inline constexpr float kViewCanvasDistance = 10;  // the world canvas in front of the eyes

// The tracking object "Gyroscope" with its dispatcher (the hub's gyroscopeG); the camera goes on it.
gyroscope3D* AddTrackingObject(CanvasScene* hub);
// The dispatcher's parts: the countdown in front of the camera `camObj`, the recentre marker, the
// inactive XR viewer turning the tracking object, and the surroundings. The world canvas is the caller's.
void AddTrackingParts(gyroscope3D* g3d, eng::Object* camObj);
// The rig above; sets the hub's gyroscopeG, camL, camR, CameraRayT and canWorldScr.
void BuildViewRig(CanvasScene* hub);
// The stereo panel on mesh screens as the hub's child 0, its screens under "Screens3D". `stereo`: the
// stereo scene's eye meshes, half-screen and layout buttons; otherwise one screen quad both eyes see,
// with the tiling correction.
EventPanel3D* BuildMeshPanel(eng::Object* root, CanvasScene* hub, bool stereo);
// The headset button, the head shake, the gaze openers of the world menu and the gaze cursor. After
// the rig and the panel's worldCamera.
void AddViewInput(CanvasScene* hub, EventPanel3D* panel);

}  // namespace qm::scenes
