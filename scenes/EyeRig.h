// The eye rig of a content scene: the two eye cameras with their colour effects (and, for scenes seen
// through a viewer's lenses, the lens distortion), and the lens objects under the scene canvas that the
// hub places the eye viewports with.
//
// The lens objects, added as the last children of the hub's object (child 0 stays the playback panel):
//   LensLMask, LensRMask   the left and right halves of the canvas (the hub sets their widths)
//   LensRig                a holder scaled so that 1100 of its units are half the screen height, which
//                          is what the hub's marker distance (adjProportion) is measured in
//     LensControl          LensControlT, with the markers LensRecControlL and LensRecControlR
//     LensRecL, LensRecR   the visible lens marks
#pragma once

namespace eng {
class Camera;
class Object;
class Transform;
}  // namespace eng

namespace qm {
class CanvasScene;
class ColorAdjustEffect;
class VRDistortSetting;
}  // namespace qm

namespace qm::scenes {

struct EyeRigOptions {
    // The scene's own eye cameras; each one not given is made ("CameraL", "CameraR").
    eng::Camera* camL = nullptr;
    eng::Camera* camR = nullptr;
    // Where made cameras go (the head that tracking turns); null: the scene root.
    eng::Transform* cameraParent = nullptr;
    // Adds VRDistortSetting after the colour effect of each eye camera, with a distortion material.
    bool distortion = false;
};

struct EyeRig {
    eng::Camera* camL = nullptr;
    eng::Camera* camR = nullptr;
    ColorAdjustEffect* colourL = nullptr;
    ColorAdjustEffect* colourR = nullptr;
    VRDistortSetting* distortL = nullptr;  // null without the distortion option
    VRDistortSetting* distortR = nullptr;
    eng::Object* lensRig = nullptr;
};

// Call inside a scene build, after the playback panel is the hub's child 0. Cameras that already carry
// a ColorAdjustEffect (or a VRDistortSetting) keep theirs. The colour effects start disabled: the
// colour panel enables them. Sets the hub's lens fields and camL, camR.
EyeRig AddEyeRig(CanvasScene* hub, const EyeRigOptions& options = {});

}  // namespace qm::scenes
