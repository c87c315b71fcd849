// The input parts of a content scene's world canvas: the CanvasWorld component with its settings, the
// close position of the world menu, and the gaze openers of the world menu (an open-menu button for
// the single screen and one for the A/B layouts, each with its dwell progress and its trigger volume,
// and the gaze target, a thin stick along the view that moves with it and enters the volumes).
//
// The gaze target and the trigger volumes sit on layer 2, which the camera ray skips: the ray must
// only meet what the user can click. The gaze cursor should sit there too (or the ray meets it first).
#pragma once
#include <array>

namespace eng {
class Object;
class ScrollRect;
class Transform;
class UiImage;
}  // namespace eng

namespace qm {
class CanvasScene;
class CanvasWorld;
class OpenMenuTrigger;

namespace scenes {

struct WorldInputSetup {
    eng::Object* world = nullptr;  // the world canvas object (made by the scene; may already carry CanvasWorld)
    CanvasScene* hub = nullptr;    // call AddSlotAnchors first: its slot anchors become the menu anchors
    eng::Object* panel = nullptr;  // the playback panel
    eng::UiImage* eventPanelBut = nullptr;  // the panel's tap image
    eng::Transform* cameraT = nullptr;      // the tracking object: the camera ray starts here
    eng::Transform* cursorT = nullptr;      // the gaze cursor; null leaves CursorT as it is (AddGazeCursor sets it)
    eng::Object* startTextG = nullptr;      // the start hint: the gaze openers wait until it is gone
    eng::ScrollRect* scrollRect = nullptr;  // switched off while the world menu is open, if any
    float canvasDistance = 10;              // from cameraT to the world canvas, world units
};

struct WorldInput {
    CanvasWorld* canvas = nullptr;
    eng::Transform* closeMenuPos = nullptr;
    // The open-menu buttons as the canvas holds them: 0 single screen, 1 the A/B layouts, 2 empty.
    std::array<eng::Object*, 3> openMenuButtons{};
    // The dwell triggers for the single screen and for the A/B layouts.
    std::array<OpenMenuTrigger*, 2> triggers{};
    eng::Object* gazeTarget = nullptr;
};

// Builds the parts under setup.world (the gaze target under setup.cameraT) and sets hub->canWorldScr.
// Call it inside the scene builder, after the panel, the slot anchors and the camera rig exist.
WorldInput AddWorldInput(const WorldInputSetup& setup);

}  // namespace scenes
}  // namespace qm
