// The flat playback panel of the scenes "General" and "MR": loads a video or a picture into a screen
// slot, fits the screen to the file, turns it in 90-degree steps, keys a slot through the green-screen
// material, and reopens the media of the last scene when it starts.
//
// Each slot shows media two ways: the video display (displayUGUI) for a video, and the picture image,
// the raw image on the same object as the slot's player (mediaPlayer), for a picture. Once a file has
// opened, at most one of the two is enabled.
//
// A load works on the slot that was current when it started, and on the path it was given, whatever
// becomes current while it runs. Every load ends with the loading overlay hidden: a video that cannot be
// played leaves the error overlay instead; a picture that cannot be read leaves the slot as it was.
//
// It also switches between the single screen and the two screens A and B (side by side or top/bottom),
// and takes the hands: the zoom buttons, a two-finger pinch, a one-finger horizontal drag that scrubs a
// video (the player is sought when the finger lifts) and a one-finger vertical swipe that opens the
// volume and brightness popup. A drag's axis is locked once, by the first step that moves more than
// 5 pixels further along one axis than the other.
//
// Messages: "LoadMovie" (string path), "GetTexture2D" (string path), "WaitNextPlay" (string path or ""),
// "SwitchGreenMR" (object indicator), "setGMRButActive" (object indicator), "OnGyroscopeSwitch" (a bool
// is ignored), "OnLoadScenes", "SwitchToDouble" (int ScreenLayout), "OnZoomIn" / "OnZoomOut" (bool: held
// down). Bindings: RotateShowRawImage, ShowRImageRTextureAdjustment. Timers: "Zooming", "OnEndDrag2".
// Routines: "LoadMovie2", "GetTexture2D2", "GotVideo2", "StartRoutine", "SwitchScreenMode".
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
    std::string _tempPath;                        // the video opened last
    float LensSize = 0;          // height of the single screen's container, read at the first fit
    eng::Vector2 OriTexSize{};   // pixel size of the file opened last, in whichever slot
    // ---- Gestures ----
    float ZoomType = 0;                     // +1 while zoom-in is held, -1 for zoom-out
    eng::Ref<eng::ScrollRect> ScrollRectCom;  // template setting, may be absent: pans the screen container
    float tmpDis = 0;                       // pixels between the two touches at the previous pinch step
    float tmpDataX = 0, tmpDataY = 0;       // pointer at the previous drag step
    float OffsetX = 0, OffsetY = 0;         // touches' midpoint minus the current screen's local position
    bool isDragToPause = false;             // a drag paused the video; a new load clears it
    bool isDragX = false;                   // the one-finger drag is locked horizontal (scrubbing)
    bool isDragY = false;                   // ... vertical (volume swipe)
    bool isTouchCount2 = false;             // a second finger took part in this drag
    eng::TemplateRef SystemVolumePanelPre;  // "Prefabs/SystemVolumePanel", loaded once
    eng::Ref<eng::Object> SystemVolumePanelClone;  // the open popup, or empty

    // ---- Loads ----
    void LoadMovie(std::string path);
    eng::Routine LoadMovie2(std::string path);
    // The listener a video load subscribes to its slot's player; it acts on Error and FirstFrameReady.
    void HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code);
    eng::Routine GotVideo2(eng::Ref<eng::VideoPlayer> mp);
    void GetTexture2D(std::string path);
    eng::Routine GetTexture2D2(std::string path);
    // Next/previous answer: "" does nothing; a picture by its media type, anything else as a video.
    void WaitNextPlay(std::string fileName);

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

    // Stops the current slot's player before the scene goes.
    void OnLoadScenes();

    // ---- Layout ----
    // Single to double and back go through the routine SwitchScreenMode (a new one stops the one
    // under way); side by side and top/bottom swap at once.
    void SwitchToDouble(ScreenLayout type);
    // Stops what must stop and opens each slot's file in the slot the new layout shows it in.
    eng::Routine SwitchScreenMode(ScreenLayout type);
    // Lays out screens A and B by their current sizes and turns (nothing in the single layout).
    void DoubleZoom() override;

    // ---- Zoom buttons ----
    void OnZoomIn(bool isDown);
    void OnZoomOut(bool isDown);
    // One step of a held zoom button: the current slot's zoom by 0.01.
    void Zooming();

    // Pointer positions in screen pixels, from the drag forwarder _EventPanel.
    void OnBeginDrag(float x, float y);
    void OnDrag(float x, float y);
    void OnEndDrag(float x, float y);
    // 0.3 s after a drag: the gesture is over.
    void OnEndDrag2();

    // The first enable starts StartRoutine, which reopens the media of the last scene.
    void OnEnable() override;
    eng::Routine StartRoutine();

    // (shorter side / longer side) / 4.5 + 1; 0 when a side is 0.
    static float FirstFileZoom(eng::Vector2 size);

private:

    // The fit of one slot to a file of `size` pixels.
    void Fit(int slot, eng::Vector2 size);
    // Removes the empty-screen hint of A or B and the start hint. True when this was the first file of
    // the scene "General" in slot 0 (it gets the first-file zoom).
    bool RemoveHints(int slot);

    // Starts SwitchScreenMode, stopping the one under way.
    void StartLayoutRoutine(ScreenLayout type);
    // Opens a slot's file in the current slot, as a video or a picture.
    void OpenIn(const std::string& path, bool isVideo);
    // Stops the slot's player if it plays a video, and waits until it reports stopped.
    eng::Routine StopSlot(int slot);
    void DestroyPicture(int slot);
    void Zoom(float dir, bool isDown);
    void OpenVolumePopup(float x);
    void SetScrollEnabled(bool enabled);
    // Measures the two touches as the start of a pinch.
    void StartPinch();
    // The hub's loading overlay is shown.
    bool Loading() const;

    bool startRan_ = false;
    bool pinchLive_ = false;  // the previous drag step had two touches
};

}  // namespace qm
