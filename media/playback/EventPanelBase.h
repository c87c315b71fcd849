// The shared core of the playback panels (the flat EventPanel and the stereo EventPanel3D): the
// PlaybackState statics, taps (one tap plays or pauses, two open the media picker), the cover count
// kept by "OnSysUIShow", the screen-space seek bar, the back key and the controller axes, the
// next/previous request, the sync with the world menu and the playback-speed popup.
//
// The panel is child 0 of the scene canvas; its own child 0 carries NextPathScr (and the usage
// report). Every handler that needs a video in the current slot does nothing when the slot is empty or
// holds a picture.
//
// Messages: "MenuWorldInit" (MenuWorld), "OnNextPlay" (int dir), "OnProgressBarChangeCamera" (float
// fraction), "OnSysUIShow" (bool), "OnPlaySpeedAdjust" (float step). Template bindings: OnDoubleClick,
// OnStartDoubleClick, OnProgressBarChange (int), OnOpenPlaySpeed. Timers: "_OnDoubleClick",
// "RestCount", "progressBarFalse". Routine: "OnDoubleClick2".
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
    // Lays out screens A and B (the flat panel does).
    virtual void DoubleZoom() {}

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
    // The load pipeline of the derived panels.
    // The video load under way in a slot: its path travels with the load, and the listener it
    // subscribed to the slot's player (0: none).
    struct PendingVideo {
        std::string path;
        int listener = 0;
        // The video the slot showed when the load opened its file ("" for none), and its position:
        // opening the new file closes it, so a failed load opens it again there.
        std::string shownPath;
        double shownAt = 0;
        unsigned serial = 0;  // counts the loads given up, so a reopen knows when a newer load came
    };
    std::array<PendingVideo, 3> pending_;
    // Forgets the slot's load under way, unsubscribing its listener.
    void DropPendingVideo(int slot);
    // Notes the video the slot shows, just before its player opens another file.
    void NoteShownVideo(int slot);
    // After a failed video load: the slot's previous video opens again, paused at the position it had,
    // and its display is on, so a tap plays it on.
    void ReopenShownVideo(int slot, const PendingVideo& failed);
    eng::Routine SeekReopened(int slot, std::string path, double at, unsigned serial);
    int SlotOf(const eng::VideoPlayer* mp) const;  // -1 when it is no slot's player
    // The picture image of a slot: the plain raw image beside its player, never a video display.
    eng::RawImage* PictureImage(int slot) const;
    // A file loaded into the slot: its cover mark goes and the cover count drops by one.
    void ClearCoverMark(int slot);
    void ShowLoading();
    void HideLoading();
    // The hub's error overlay naming the file.
    void ShowLoadError(const std::string& path);
    // The world menu (or else the screen menu) learns which file is shown; bars for videos only.
    void ShowFileInMenus(const std::string& path, bool isVideo);

private:
    void ControllerAxes(float h);
    bool fastSeeking_ = false;  // this hold started a fast seek (over a long video)
};

}  // namespace qm
