// The shared core of the playback panels (the flat EventPanel and the stereo EventPanel3D): the
// PlaybackState statics, taps (one tap plays or pauses, two open the media picker), the cover count
// kept by "OnSysUIShow", the screen-space seek bar, the back key and the controller axes, the
// next/previous request, the sync with the world menu and the playback-speed popup.
//
// It also runs the loads of both panels: one pipeline for a video (LoadMovie2 opens the file,
// HandleEvent takes the player's answer, GotVideo2 records and shows it) and one for a picture
// (GetTexture2D2). A load works on the slot that was current when it started and on the path it was
// given. Each pipeline ends at one place, which hides the loading overlay; a video that cannot be
// played (refused, an error event, or sound only) ends with the error overlay instead, and the slot
// keeps its path, its flag and what it showed (a video is opened again, paused where it was). The
// panels differ only in the hooks below: how they show and fit a video or a picture and which screens
// they have.
//
// The panel is child 0 of the scene canvas; its own child 0 carries NextPathScr (and the usage
// report). Every handler that needs a video in the current slot does nothing when the slot is empty or
// holds a picture.
//
// Messages: "MenuWorldInit" (MenuWorld), "OnNextPlay" (int dir), "OnProgressBarChangeCamera" (float
// fraction), "OnSysUIShow" (bool), "OnPlaySpeedAdjust" (float step), "LoadMovie" (string path),
// "GetTexture2D" (string path), "WaitNextPlay" (string path or ""), "OnLoadScenes", "SwitchToDouble"
// (int ScreenLayout). Template bindings: OnDoubleClick, OnStartDoubleClick, OnProgressBarChange (int),
// OnOpenPlaySpeed. Timers: "_OnDoubleClick", "RestCount", "progressBarFalse", "OnEndDrag2". Routines:
// "OnDoubleClick2", "LoadMovie2", "GetTexture2D2"; each panel's "SwitchScreenMode" (int ScreenLayout).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "media/playback/PlaybackState.h"
#include "media/playback/ScreenSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Texture2D.h"

namespace eng {
class Camera;
class RawImage;
class RectTransform;
class Slider;
class Transform;
class UiImage;
}  // namespace eng

namespace qm {

class CanvasScene;
class MenuWorld;

// The PlaybackState statics are the panel's own: EventPanelBase::TempPath, currScreen, ...
class EventPanelBase : public eng::Component, public PlaybackState {
    QM_COMPONENT(EventPanelBase, eng::Component)
public:
    static void Bind(eng::ClassBinder<EventPanelBase>& b);

    EventPanelBase();

    // ---- Fields (scene settings are filled by the panel's template) ----
    std::array<float, 3> scaleV{1.f, 0.5f, 0.5f};  // zoom per slot; the stereo panel's field of view in [0]
    eng::Ref<CanvasScene> canSceScr;                // the scene's hub
    eng::Ref<eng::Transform> CanvasCameraT;         // parent of the fast-seek overlay
    std::array<eng::Ref<eng::DisplayUGUI>, 3> displayUGUI;
    std::array<eng::Ref<eng::VideoPlayer>, 3> mediaPlayer;  // its object also carries the picture image
    std::array<eng::Ref<eng::RectTransform>, 3> ShowRawImageRecT;  // from Init
    eng::Ref<eng::RectTransform> SingleScreenRecT;
    eng::Ref<eng::RectTransform> DoubleScreenRecT;
    eng::Ref<eng::Object> StartTextG;  // start hint until the first file opens
    eng::Ref<eng::Object> OpenMenuAG;
    eng::Ref<eng::Object> OpenMenuBG;
    eng::Ref<eng::UiImage> _EventPanelBut;  // taps are ignored while it is disabled
    eng::Ref<eng::Slider> progressBar;      // screen-space seek bar, value 0..1; shown = object active
    eng::Ref<eng::Camera> worldCamera;      // stereo scenes only: its field of view is the zoom
    bool isDraging = false;
    std::array<bool, 3> isSysUIToPause{};  // paused because a covering screen opened
    int clickCount = 0;
    std::uint8_t UIShowCount = 0;  // covering screens open
    double fra = 0;                // seconds: where scrubbing and seeking continue from
    eng::Ref<MenuWorld> MenuWorldClone;
    std::array<unsigned, 3> selfAngInx{};
    const std::array<unsigned, 4> Angs{0, 90, 180, 270};
    std::array<eng::Vector2, 3> SetShowRawImageSize{};  // unzoomed size of each slot's screen
    eng::TemplateRef SelectingAlbumTypePre;
    std::array<float, 3> vfc{};  // cached durations; 0 = not yet asked
    float nextFraSyn = 0;        // game seconds: until then a drag does not re-read the position
    float MinImageSize = 1;
    eng::TemplateRef fastForwardPre;
    eng::Ref<eng::Object> fastForwardClone;
    bool isSettingJX = false;  // the controller's horizontal axis is held
    float nextFast = 0;
    float fastSpeed = 1;
    eng::Ref<eng::Object> PlayingSpeedUIClone;
    float currentSpeed = 1;
    std::string _tempPath;  // the video opened last
    float ZoomType = 0;     // +1 while zoom-in is held, -1 for zoom-out
    // ---- Gesture state of both panels ----
    float tmpDis = 0;                  // pixels between the two touches at the previous pinch step
    float tmpDataX = 0, tmpDataY = 0;  // pointer at the previous drag step
    bool isDragToPause = false;        // a scrub paused the video; it plays at the drag's end; a load clears it
    bool isDragX = false;              // the one-finger drag is locked horizontal (scrubbing)
    bool isDragY = false;              // ... vertical (volume swipe)
    bool isTouchCount2 = false;        // a second finger took part in this gesture
    eng::TemplateRef SystemVolumePanelPre;         // "Prefabs/SystemVolumePanel", loaded on first use
    eng::Ref<eng::Object> SystemVolumePanelClone;  // the open popup, or empty

    // ---- Operations ----
    void OnDoubleClick();
    eng::Routine OnDoubleClick2();
    void _OnDoubleClick();
    void OnStartDoubleClick();
    void RestCount();
    void PlayAndPause();
    void PickImageOrVideo();
    void progressBarFalse();
    void OnProgressBarChange(int eventInx);
    void OnOpenPlaySpeed();
    // The current slot's duration in seconds (0 when unknown), asked once per file.
    float getVfc();
    // Takes the screen rectangles and sizes from the three displays.
    void Init();
    // Lays out screens A and B (the flat panel does; the stereo panel's A/B layouts look alike).
    virtual void DoubleZoom() {}

    // ---- Loads ----
    void LoadMovie(std::string path);
    eng::Routine LoadMovie2(std::string path);
    // The listener a video load subscribes to its slot's player; it acts on Error and FirstFrameReady.
    void HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code);
    eng::Routine GotVideo2(eng::Ref<eng::VideoPlayer> mp, std::string path);
    void GetTexture2D(std::string path);
    eng::Routine GetTexture2D2(std::string path);
    // Next/previous answer: "" does nothing; a picture by its media type, anything else as a video.
    void WaitNextPlay(std::string fileName);
    // Stops the current slot's player before the scene goes.
    void OnLoadScenes();

    // ---- Layout ----
    // Single to double and back go through the panel's routine SwitchScreenMode (a new one stops the
    // one under way); side by side and top/bottom swap at once through DoubleZoom.
    void SwitchToDouble(int type);

    // ---- Zoom buttons of the world menu: true while held, false on release ----
    void OnZoomIn(bool isDown);
    void OnZoomOut(bool isDown);

    // 0.3 s after a drag: the gesture is over.
    void OnEndDrag2();

    // The first enable starts the panel's StartRoutine, which restores the last scene's media.
    void OnEnable() override;
    virtual eng::Routine StartRoutine();

    // ---- Message handlers ----
    void MenuWorldInit(MenuWorld* menu);
    void OnNextPlay(int dir);
    void OnProgressBarChangeCamera(float v);
    void OnSysUIShow(bool isShow);
    void OnPlaySpeedAdjust(float step);

    void Update() override;

protected:
    // The current slot, clamped into range.
    int Slot() const;
    eng::VideoPlayer* Player(int slot) const;
    bool SlotHasVideo(int slot) const;
    bool IsBarShown() const;
    void ShowBar(bool show);
    void SetBarValue(float v);
    float BarValue() const;
    // The slot under the pointer in a double layout (the same half-screen test in both layouts).
    void ChooseSlotByPointer();
    // Sets the slot's screen rectangle to its unzoomed size times its zoom.
    void ApplySlotSize(int slot);
    void WriteSpeedText();
    // ---- What the panels' loads do differently ----
    // The developer line for a video the player reports as failing.
    virtual std::string VideoErrorLine(eng::VideoErrorCode code, const std::string& path) const;
    // A video load is about to open its file in the slot.
    virtual void VideoLoadStarts(int slot) { (void)slot; }
    // The slot's video has just been recorded in the PlaybackState.
    virtual void VideoRecorded(int slot) { (void)slot; }
    // Before playback starts: hints, fit or tiling, display, with the panel's waits.
    virtual eng::Routine PrepareVideo(int slot, eng::Vector2 size);
    // After playback started.
    virtual eng::Routine VideoStarted(int slot);
    // A picture load begins (before the file is read) / has read its file.
    virtual void PictureLoadStarts(int slot) { (void)slot; }
    virtual void PictureRead(int slot) { (void)slot; }
    // After the picture was recorded and the slot's player stopped (`heldVideo`: the slot held a
    // video): hints, fit or tiling, and the picture put where the slot shows it, with the panel's waits.
    virtual eng::Routine ShowPicture(int slot, eng::TextureRef<eng::Texture2D> tex, bool heldVideo);

    // One slot's load, from the open of its file to the player's answer: a plain record the steps share.
    struct SlotLoad {
        std::string path;       // the file being opened
        int listener = 0;       // the listener it subscribed to the slot's player (0: none)
        std::string shownPath;  // the video the slot showed when the open began ("" for none)
        double shownAt = 0;     // its position then
        unsigned serial = 0;    // counts the loads given up, so a reopen knows when a newer load came
    };
    std::array<SlotLoad, 3> loads_;
    // Forgets the slot's load under way, unsubscribing its listener.
    void DropPendingVideo(int slot);
    int SlotOf(const eng::VideoPlayer* mp) const;  // -1 when it is no slot's player
    // The picture image of a slot: the plain raw image beside its player, never a video display.
    eng::RawImage* PictureImage(int slot) const;
    // Destroys the texture the slot's picture image shows.
    void DestroyPicture(int slot);
    // The picture image shows `tex` (the one it showed is destroyed) and is on.
    void SetPicture(int slot, eng::Texture2D* tex);
    // The slot's picture image goes off (its texture destroyed) and its video display comes on.
    void ShowVideoDisplay(int slot);
    // A file loaded into the slot: its cover mark goes and the cover count drops by one.
    void ClearCoverMark(int slot);
    void ShowLoading();
    void HideLoading();
    bool Loading() const;  // the hub's loading overlay is shown
    // The world menu (or else the screen menu) learns which file is shown; bars for videos only.
    void ShowFileInMenus(const std::string& path, bool isVideo);
    // Opens a file in the current slot, as a video or a picture.
    void OpenInCurrentSlot(const std::string& path, bool isVideo);
    // The end of a start: after 0.5 s and the frame's end, a double layout's routine reopens A and B;
    // else slot 0 reopens its file, unless it is empty or its player holds the file already, and the
    // start hint goes first (destroyed, or only hidden).
    eng::Routine RestoreLastMedia(bool destroyHint);

    // ---- Layout steps of both panels ----
    // Starts the panel's SwitchScreenMode towards `type`, stopping the one under way.
    void RestartLayoutRoutine(int type);
    // Stops the slot's player if it holds a video, and waits until it reports stopped.
    eng::Routine StopSlotVideo(int slot);
    // Towards a double layout: A becomes current and opens slot 0's file when A and B are both empty,
    // else A's file, and then B's once A's loading overlay has gone (checked every `overlayPoll` s).
    eng::Routine OpenDoubleScreens(float overlayPoll);
    // Towards the single layout: slot 0 opens its own file, else A's (or B's when A is empty).
    eng::Routine OpenSingleScreen();
    // The layout's end: the menu-opening buttons of A and B, and the usage report of the A/B screens.
    void FinishLayoutSwitch();

    // ---- Gesture steps of both panels ----
    // Locks the one-finger drag to an axis once, by a step that leads on one axis by 5 pixels.
    void LockDragAxis(float dx, float dy);
    // A horizontal step over a video moves fra by 0.1 s a pixel and shows it on the seek bar.
    void ScrubBy(float dx);
    // The drag's end over a video: the seek, the resume of a scrub-paused video, the bar's hide.
    void EndScrub();
    // Opens the volume and brightness popup for the slot under x (slot 0 in the single layout).
    void OpenVolumePopup(float x);
    // One one-finger drag step: nothing after a pinch in the same gesture or without the pointer held;
    // else the axis lock, then the scrub or the volume popup.
    void DragOneFinger(float x, float y);
    // A zoom button went down (ZoomType = dir; the panel's timer "Zooming" runs at once and every
    // 0.02 s) or up (it stops).
    virtual void ZoomButton(float dir, bool isDown);

private:
    // Notes the video the slot shows, just before its player opens another file.
    void NoteShownVideo(int slot);
    // The failure exit of a video load: the slot's previous video opens again (paused where it was,
    // its display on, so a tap plays it on), and the error overlay names the file.
    void FailVideoLoad(int slot, const SlotLoad& load);
    eng::Routine SeekReopened(int slot, std::string path, double at, unsigned serial);
    void ControllerAxes(float h);
    bool fastSeeking_ = false;  // this hold started a fast seek (over a long video)
    bool startRan_ = false;
};

}  // namespace qm
