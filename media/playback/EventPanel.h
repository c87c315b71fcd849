// The flat playback panel of the scenes "General" and "MR": loads a video or a picture into a screen
// slot, fits the screen to the file, turns it in 90-degree steps, keys a slot through the green-screen
// material, and reopens the media of the last scene when it starts.
//
// Each slot shows media two ways: the video display (displayUGUI) for a video, and the picture image,
// the raw image on the same object as the slot's player (mediaPlayer), for a picture. Once a file has
// opened, at most one of the two is enabled.
//
// The loads themselves are the base's (EventPanelBase); this panel gives them its display: a video
// gets the hints removed, the first-file zoom and the fit before it plays, and its display replaces
// the picture once it plays; a picture switches the video display off as soon as it is read.
//
// It also switches between the single screen and the two screens A and B (side by side or top/bottom),
// and takes the hands: the zoom buttons, a two-finger pinch, a one-finger horizontal drag that scrubs a
// video (the player is sought when the finger lifts) and a one-finger vertical swipe that opens the
// volume and brightness popup. A drag's axis is locked once, by the first step that moves more than
// 5 pixels further along one axis than the other.
//
// Messages (besides the base's loads and layout switch): "SwitchGreenMR" (object indicator),
// "setGMRButActive" (object indicator), "OnGyroscopeSwitch" (a bool is ignored), "OnZoomIn" /
// "OnZoomOut" (bool: held down). Bindings: RotateShowRawImage, ShowRImageRTextureAdjustment. Timers:
// "Zooming". Routines: "StartRoutine", "SwitchScreenMode" (int ScreenLayout).
#pragma once
#include <array>
#include <memory>
#include <string>

#include "media/playback/EventPanelBase.h"
#include "platform/media/VideoPlayer.h"

namespace eng {
class Material;
class RawImage;
class ScrollRect;
}  // namespace eng

namespace qm {

class EventPanel : public EventPanelBase {
    QM_COMPONENT(EventPanel, EventPanelBase)
public:
    static void Bind(eng::ClassBinder<EventPanel>& b);

    // ---- Fields ----
    std::array<bool, 3> isGreenMR{};              // the slot is shown through ChromaKeyMat
    std::shared_ptr<eng::Material> ChromaKeyMat;  // scene setting: the green-screen material
    float LensSize = 0;          // height of the single screen's container, read at the first fit
    eng::Vector2 OriTexSize{};   // pixel size of the file opened last, in whichever slot
    // ---- Gestures ----
    eng::Ref<eng::ScrollRect> ScrollRectCom;  // template setting, may be absent: pans the screen container
    float OffsetX = 0, OffsetY = 0;           // touches' midpoint minus the current screen's local position

    // ---- Display ----
    // Sizes the current slot's screen to OriTexSize (shorter side = LensSize) times its zoom.
    void ShowRImageRTextureAdjustment();
    // Turns the current slot a further 90 degrees (back to 0 after 270).
    void RotateShowRawImage();
    // Resets the zoom: the file's first-file zoom in the single layout, 0.5 for A and B.
    void OnGyroscopeSwitch();

    // ---- Green screen ----
    void SwitchGreenMR(eng::Object* indicator);
    void setGMRButActive(eng::Object* indicator);

    // ---- Layout ----
    // Stops what must stop and opens each slot's file in the slot the new layout shows it in.
    eng::Routine SwitchScreenMode(int type);
    // Lays out screens A and B by their current sizes and turns (nothing in the single layout).
    void DoubleZoom() override;

    // One step of a held zoom button: the current slot's zoom by 0.01.
    void Zooming();

    // Pointer positions in screen pixels, from the drag forwarder _EventPanel.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);

    // Takes the screens' sizes, then reopens the media of the last scene.
    eng::Routine StartRoutine() override;

    // (shorter side / longer side) / 4.5 + 1; 0 when a side is 0.
    static float FirstFileZoom(eng::Vector2 size);

protected:
    eng::Routine PrepareVideo(int slot, eng::Vector2 size) override;
    eng::Routine VideoStarted(int slot) override;
    void PictureRead(int slot) override;
    eng::Routine ShowPicture(int slot, eng::TextureRef<eng::Texture2D> tex, bool heldVideo) override;

private:
    // The fit of one slot to a file of `size` pixels.
    void Fit(int slot, eng::Vector2 size);
    // Removes the empty-screen hint of A or B and the start hint. True when this was the first file of
    // the scene "General" in slot 0 (it gets the first-file zoom).
    bool RemoveHints(int slot);

    void SetScrollEnabled(bool enabled);
    // Measures the two touches as the start of a pinch.
    void StartPinch();

    bool pinchLive_ = false;  // the previous drag step had two touches
};

}  // namespace qm
