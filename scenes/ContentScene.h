// What every content scene's canvas carries besides its panel: the per-scene start-up with the objects
// it sets up (menu openers, controller and cursor objects, start panel and text), and the anchors and
// markers on the world canvas that the hub places overlays by and picks the gazed-at screen with.
#pragma once

namespace eng {
class Object;
class UiImage;
}

namespace qm {
class CanvasScene;
class EventPanel;
class EventPanelBase;
class MiniCamCustom;
class InitSet;

namespace scenes {

// The playback panel's object under the hub's `root` (its child 0, made first): stretched, with the
// next/previous keeper and the usage report at its own child 0.
eng::Object* AddPanelObject(eng::Object* root);
// The fields every playback panel gets: the hub, the overlay parent, the picker and fast-seek templates.
void SetPanelBase(EventPanelBase* panel, eng::Object* root, CanvasScene* hub);
// The tap-catching image under everything else of the panel (taps and drags on the empty view), set as
// the panel's _EventPanelBut; returns its object for the panel's own tap component.
eng::Object* AddTapImage(eng::Object* panelObj, EventPanelBase* panel);
// The slot anchors (single, A, B), the A|B and A/B border markers and the gaze marker, under `world`.
void AddSlotAnchors(eng::Object* world, CanvasScene* hub);
// InitSet with the configuration, the menu opener with its badge, the three open-menu areas, the
// controller and bottom-cursor objects, the start panel and the start text, under the hub's `root`;
// and the developer screenshot tool. The start text goes on the panel's start hint when one is given.
// The controls every playback panel carries: the start hint (a double tap opens the picker), the
// menu openers of screens A and B, the seek bar (a touch cancels the pending hide, its release seeks)
// and the speed button.
void AddPanelControls(eng::Object* panelObj, EventPanelBase* panel, CanvasScene* hub);
InitSet* AddStartUp(eng::Object* root, CanvasScene* hub, eng::Object* startHint = nullptr);

// The flat scene's parts, which the mixed-reality scenes build on: the flat panel with its three
// slots as child 0 of `root`; and the camera, the world canvas with its anchors, the head tracking,
// the world input and the gaze cursor for a panel (returns the camera object). The flat scene pans
// its media with the head; `mixedReality` puts the camera on the 3D scenes' tracking object instead,
// whose recentre places the world canvas and leaves the surroundings alone.
EventPanel* BuildFlatPanel(eng::Object* root, CanvasScene* hub);
eng::Object* BuildFlatWorld(CanvasScene* hub, eng::Object* panel, eng::UiImage* tapImage, eng::Object* startTextG,
                            bool mixedReality = false);
// The mixed-reality scenes' camera picture, full-view behind everything the camera sees, with its
// MiniCamCustom; sets the hub's mcc.
MiniCamCustom* AddCameraBackground(CanvasScene* hub, eng::Object* cameraObj);

}  // namespace scenes
}  // namespace qm
