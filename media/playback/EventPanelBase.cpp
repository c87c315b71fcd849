/*
 * Holds what the playback panels share: taps, pausing under covers, seeking, axis zoom, speed,
 * next and previous file, and the loads into three slots, where 0 is the single screen and 1 and 2
 * are A and B. A load keeps the slot that was current when it began. A video continues in
 * HandleEvent and GotVideo2 once its player answers, while a picture is read and shown within one
 * routine; both call virtual steps in which a derived panel does the display. TempPath and
 * isVideoPath describe what a slot shows, loads_ what it is still opening, so a failed video load
 * can go back to the previous video. Drags keep their position in fra, and the player is sought
 * when the finger lifts.
 */
#include "media/playback/EventPanelBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/library/NextPathScr.h"
#include "media/library/SelectingAlbumType.h"
#include "media/playback/PlayingSpeedUI.h"
#include "media/playback/SystemVolume.h"
#include "media/playback/SystemVolumePanel.h"
#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/render/Camera.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace qm {

namespace {

constexpr float kTapWindow = 0.25f;
constexpr float kBarHideDelay = 3.f;
constexpr float kSeekHold = 2.f;       // a drag right after a seek keeps the sought position
constexpr float kZoomDeadZone = 0.5f;  // |v| must exceed it
constexpr float kHoldThreshold = 0.7f;
constexpr float kFastSeekStep = 20.f;
constexpr float kFastSeekPeriod = 0.5f;
constexpr float kLongVideo = 31.f;  // shorter videos ask for the next file instead of fast seeking
constexpr float kMaxImageSize = 20.f;
constexpr float kMinFov = 10.f, kMaxFov = 130.f;
constexpr float kMinSpeed = 0.f, kMaxSpeed = 5.f;

// position / duration, 0 when the duration is unknown.
float Fraction(double position, double duration) {
    // The negated test catches a NaN duration too. 30 s of 120 s gives 0.25, and a position past
    // the end gives 1.
    if (!(duration > 0) || !std::isfinite(position) || !std::isfinite(duration)) return 0.f;
    return static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
}

}  // namespace

// Invoke, CancelInvoke, StartCoroutine and SendMessage find methods by these strings, so renaming
// one means changing each place that uses its string.
void EventPanelBase::Bind(eng::ClassBinder<EventPanelBase>& b) {
    b.Method("MenuWorldInit", &EventPanelBase::MenuWorldInit)
        .Method("OnNextPlay", &EventPanelBase::OnNextPlay)
        .Method("OnProgressBarChangeCamera", &EventPanelBase::OnProgressBarChangeCamera)
        .Method("OnSysUIShow", &EventPanelBase::OnSysUIShow)
        .Method("OnPlaySpeedAdjust", &EventPanelBase::OnPlaySpeedAdjust)
        .Method("OnDoubleClick", &EventPanelBase::OnDoubleClick)
        .Method("OnDoubleClick2", &EventPanelBase::OnDoubleClick2)
        .Method("_OnDoubleClick", &EventPanelBase::_OnDoubleClick)
        .Method("OnStartDoubleClick", &EventPanelBase::OnStartDoubleClick)
        .Method("RestCount", &EventPanelBase::RestCount)
        .Method("PlayAndPause", &EventPanelBase::PlayAndPause)
        .Method("PickImageOrVideo", &EventPanelBase::PickImageOrVideo)
        .Method("progressBarFalse", &EventPanelBase::progressBarFalse)
        .Method("OnProgressBarChange", &EventPanelBase::OnProgressBarChange)
        .Method("OnOpenPlaySpeed", &EventPanelBase::OnOpenPlaySpeed)
        .Method("LoadMovie", &EventPanelBase::LoadMovie)
        .Method("LoadMovie2", &EventPanelBase::LoadMovie2)
        .Method("GetTexture2D", &EventPanelBase::GetTexture2D)
        .Method("GetTexture2D2", &EventPanelBase::GetTexture2D2)
        .Method("WaitNextPlay", &EventPanelBase::WaitNextPlay)
        .Method("OnLoadScenes", &EventPanelBase::OnLoadScenes)
        .Method("SwitchToDouble", &EventPanelBase::SwitchToDouble)
        .Method("OnZoomIn", &EventPanelBase::OnZoomIn)
        .Method("OnZoomOut", &EventPanelBase::OnZoomOut)
        .Method("StartRoutine", &EventPanelBase::StartRoutine)
        .Method("OnEndDrag2", &EventPanelBase::OnEndDrag2);
}

EventPanelBase::EventPanelBase() = default;

// ---- Helpers ----

int EventPanelBase::Slot() const { return currScreen < kSlotCount ? currScreen : 0; }

eng::VideoPlayer* EventPanelBase::Player(int slot) const {
    return slot >= 0 && slot < kSlotCount ? mediaPlayer[slot].live() : nullptr;
}

bool EventPanelBase::SlotHasVideo(int slot) const {
    // True also means that Player(slot) is not null; callers use the player without a further
    // test.
    return slot >= 0 && slot < kSlotCount && isVideoPath[slot] && Player(slot);
}

bool EventPanelBase::IsBarShown() const {
    eng::Slider* bar = progressBar.live();
    return bar && bar->gameObject()->activeSelf();
}

void EventPanelBase::ShowBar(bool show) {
    if (eng::Slider* bar = progressBar.live()) bar->gameObject()->SetActive(show);
}

void EventPanelBase::SetBarValue(float v) {
    // Set without notice, so that moving the bar from code does not come back as a change made by
    // the user.
    if (eng::Slider* bar = progressBar.live()) bar->SetValueWithoutNotify(v);
}

float EventPanelBase::BarValue() const {
    eng::Slider* bar = progressBar.live();
    return bar ? bar->value() : 0.f;
}

void EventPanelBase::ChooseSlotByPointer() {
    CanvasScene* hub = canSceScr.live();
    if (doubleType == 0 || (hub && hub->SceneName == "GeneralLR")) return;
    // On a screen 2400 pixels wide, x = 1500 picks slot 2 (B), while x = 1200, exactly the middle,
    // picks slot 1 (A).
    currScreen = eng::Input::mousePosition().x > eng::Screen::width() / 2.f ? 2 : 1;
}

void EventPanelBase::ApplySlotSize(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    eng::RectTransform* rt = ShowRawImageRecT[slot].live();
    if (!rt) return;
    // The stored size stays unscaled, so repeated zooms do not multiply up: 800 x 450 at zoom 1.5
    // gives 1200 x 675 each time.
    eng::Vector2 size = SetShowRawImageSize[slot] * scaleV[slot];
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, size.y);
}

void EventPanelBase::WriteSpeedText() {
    eng::Object* popup = PlayingSpeedUIClone.live();
    eng::Object* box = popup ? popup->child(0) : nullptr;
    eng::Object* label = box ? box->child(2) : nullptr;
    eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr;
    if (!text) return;
    // The "0.0" number form: one decimal, halves away from zero.
    char buf[32];
    // Rounded before printing, because printf would turn 0.25 into 0.2; here it becomes 2.5, then
    // 3, then 0.3.
    std::snprintf(buf, sizeof buf, "%.1f", std::round(currentSpeed * 10.0) / 10.0);
    std::string s = buf;
    char sep = eng::Clock::culture().decimalSeparator;
    // With a decimal comma 1.5 is shown as 1,5.
    if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
    text->text = s;
}

// ---- Taps ----

void EventPanelBase::OnDoubleClick() { StartCoroutine("OnDoubleClick2"); }

eng::Routine EventPanelBase::OnDoubleClick2() {
    co_await eng::WaitForSeconds(0.02f);
    if (eng::UiImage* but = _EventPanelBut.live(); but && !but->enabled()) co_return;
    // A tap while the bar is up only hides the bar and is not counted. During a drag the bar
    // stays.
    if (IsBarShown() && !isDraging) {
        progressBarFalse();
        co_return;
    }
    ++clickCount;
    // Each tap restarts the window, so the count is judged 0.25 s after the last tap: two taps 0.2
    // s apart are judged together as 2.
    CancelInvoke("_OnDoubleClick");
    Invoke("_OnDoubleClick", kTapWindow);
}

void EventPanelBase::_OnDoubleClick() {
    // First, so that pause or picker acts on the screen under the pointer and not on the one used
    // before.
    ChooseSlotByPointer();
    // PlayAndPause makes its own drag check, so neither branch acts while a drag is on.
    if (clickCount < 2) PlayAndPause();
    else if (!isDraging) PickImageOrVideo();
    clickCount = 0;
}

// A single tap does nothing here, so the second tap acts at once instead of waiting for the window
// to end. A lone tap is forgotten after 0.25 s by RestCount.
void EventPanelBase::OnStartDoubleClick() {
    ++clickCount;
    CancelInvoke("RestCount");
    Invoke("RestCount", kTapWindow);
    if (clickCount < 2) return;
    clickCount = 0;
    // Only the hint's child goes. StartTextG itself lives on, so what is blocked until a first
    // file is shown stays blocked if the user picks nothing.
    if (eng::Object* hint = StartTextG.live(); hint && hint->childCount() > 0) eng::Destroy(hint->child(0));
    ChooseSlotByPointer();
    PickImageOrVideo();
}

void EventPanelBase::RestCount() { clickCount = 0; }

// ---- Play, pause, picker ----

void EventPanelBase::PlayAndPause() {
    int s = Slot();
    if (!SlotHasVideo(s) || isDraging) return;
    eng::VideoPlayer* p = Player(s);
    // The state after this call, which is also what the menu is told below.
    bool nowPlaying = !p->IsPlaying();
    if (!nowPlaying) {
        if (progressBar) {
            // Taken before the pause, so that a bar opened later stands at the paused position.
            fra = p->GetCurrentTime();
            SetBarValue(Fraction(fra, getVfc()));
        }
        p->Pause();
        isSysUIToPause[s] = false;  // the user paused it: closing a cover must not resume it
    } else {
        p->Play();
    }
    if (MenuWorld* menu = MenuWorldClone.live()) menu->gameObject()->SendMessage("PlayAndPause", nowPlaying);
}

void EventPanelBase::PickImageOrVideo() {
    // Raised before the picker exists: it pauses what plays and keeps Update from reading the axes
    // underneath. The failure path below has to lower it again.
    OnSysUIShow(true);
    eng::Object* picker = eng::Resources::Instantiate(SelectingAlbumTypePre, transform()->root());
    SelectingAlbumType* sheet = picker ? picker->GetComponent<SelectingAlbumType>() : nullptr;
    if (!sheet) {
        // Nothing will ever close the cover: take it back at once.
        eng::Log::Warning("ddd PickImageOrVideo(): no picker template");
        if (picker) eng::Destroy(picker);
        OnSysUIShow(false);
        return;
    }
    if (CanvasScene* hub = canSceScr.live()) hub->ObjsManage(true, picker);
    sheet->OnInit(gameObject(), canSceScr.live());
}

// ---- Cover count ----

void EventPanelBase::OnSysUIShow(bool isShow) {
    int first = currScreen == 0 ? 0 : 1;
    int last = currScreen == 0 ? 0 : 2;
    // Makes both loops empty while the count still moves, so openings and closings stay in
    // balance.
    if (currScreen >= kSlotCount) last = -1;  // no active slot
    if (isShow) {
        ++UIShowCount;
        for (int s = first; s <= last; ++s) {
            eng::VideoPlayer* p = Player(s);
            // Only a video that is playing gets the mark, so one the user had paused stays paused
            // when the cover closes.
            if (isVideoPath[s] && p && p->IsPlaying()) {
                p->Pause();
                isSysUIToPause[s] = true;
            }
        }
        return;
    }
    // From 2 the count drops to 1 and the call ends; from 1 it drops to 0 and goes on to resume.
    // At 0 it is not lowered further, so an extra close cannot make it negative.
    if (UIShowCount > 0 && --UIShowCount > 0) return;
    for (int s = first; s <= last; ++s) {
        eng::VideoPlayer* p = Player(s);
        if (isVideoPath[s] && isSysUIToPause[s] && p) {
            eng::Resources::UnloadUnusedAssets();
            p->Play();
            isSysUIToPause[s] = false;
        }
    }
}

// ---- Seek bar ----

void EventPanelBase::progressBarFalse() { ShowBar(false); }

void EventPanelBase::OnProgressBarChange(int eventInx) {
    int s = Slot();
    if (!SlotHasVideo(s)) return;
    // Event 2 seeks to the bar's value and hides the bar after 3 s; event 0 cancels a pending
    // hide, so the bar does not vanish under the finger. Other values do nothing.
    if (eventInx == 2) {
        Invoke("progressBarFalse", kBarHideDelay);
        float duration = getVfc();
        if (!progressBar || duration <= 0) return;  // an unknown length gives nothing to seek to
        // The bar runs from 0 to 1: at 0.25 in a 120 s video this seeks to 30 s.
        fra = duration * BarValue();
        Player(s)->Seek(fra);
        // For the next 2 s a new drag starts from fra instead of asking the player for its time.
        nextFraSyn = eng::Time::time() + kSeekHold;
    } else if (eventInx == 0) {
        CancelInvoke("progressBarFalse");
    }
}

void EventPanelBase::OnProgressBarChangeCamera(float v) {
    eng::VideoPlayer* p = Player(Slot());
    float duration = getVfc();
    // A NaN or infinite fraction would go straight into fra and the seek, so it is dropped.
    if (!p || duration <= 0 || !std::isfinite(v)) return;
    fra = duration * v;
    p->Seek(fra);
    nextFraSyn = eng::Time::time() + kSeekHold;
}

// Length in seconds of the current slot's video, asked of the player once and then kept. 0 stands
// for unknown and is asked again at each call; GotVideo2 clears the stored lengths, or a new file
// would be sought by the old one's length.
float EventPanelBase::getVfc() {
    int s = Slot();
    if (vfc[s] == 0) {
        eng::VideoPlayer* p = Player(s);
        double d = p ? p->GetDuration() : 0.0;
        vfc[s] = std::isfinite(d) && d > 0 ? static_cast<float>(d) : 0.f;
    }
    return vfc[s];
}

// ---- Screens ----

void EventPanelBase::Init() {
    if (!displayUGUI[2]) {
        // Without these rects ApplySlotSize does nothing, so a panel without a display in the last
        // slot is never resized.
        ShowRawImageRecT = {};
        return;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        eng::DisplayUGUI* d = displayUGUI[i].live();
        eng::RectTransform* rt = d ? d->rectTransform() : nullptr;
        ShowRawImageRecT[i] = rt;
        // This is the size at zoom 1, to which ApplySlotSize applies the zoom.
        if (rt) SetShowRawImageSize[i] = {rt->rect().width, rt->rect().height};
    }
}

// ---- World menu ----

void EventPanelBase::MenuWorldInit(MenuWorld* menu) {
    // Stored before the null test, so passing null clears the reference.
    MenuWorldClone = menu;
    if (!menu) return;
    int s = Slot();
    eng::Object* bar = menu->progressBarG.live();
    eng::Object* volume = menu->SoundVolumeG.live();
    // Bar and volume are useful only for a video; for a picture or an empty slot both are hidden.
    if (SlotHasVideo(s)) {
        eng::VideoPlayer* p = Player(s);
        if (bar) bar->SetActive(true);
        if (volume) {
            volume->SetActive(true);
            if (auto* sv = volume->GetComponent<SystemVolume>()) sv->GetVolume(s == 0 ? nullptr : p);
        }
        menu->gameObject()->SendMessage("PlayAndPause", p->IsPlaying());
        if (auto* pb = bar ? bar->GetComponent<VRBoxButtonsProgressBar>() : nullptr)
            pb->SetProgress(Fraction(p->GetCurrentTime(), getVfc()));
    } else {
        if (bar) bar->SetActive(false);
        if (volume) volume->SetActive(false);
    }
    CanvasScene* hub = canSceScr.live();
    if (hub && (hub->SceneName == "MR" || hub->SceneName == "General")) {
        // The menu turns with the picture.
        eng::Vector3 e = menu->transform()->localEulerAngles();
        // The remainder keeps the index within Angs whatever the turn counter holds.
        e.z = static_cast<float>(Angs[selfAngInx[s] % Angs.size()]);
        menu->transform()->SetLocalEulerAngles(e);
    }
}

// ---- Next / previous ----

void EventPanelBase::OnNextPlay(int dir) {
    CanvasScene* hub = canSceScr.live();
    // Ignored while a file is loading, so quick presses do not pile up loads, and before the first
    // file, when there is nothing to step from.
    if ((hub && hub->LoadingVoideoClone) || StartTextG) return;
    eng::Object* keeper = gameObject()->child(0);
    NextPathScr* next = keeper ? keeper->GetComponent<NextPathScr>() : nullptr;
    if (!next) {
        eng::Log::Warning("ddd OnNextPlay(): no NextPathScr on the panel's child 0");
        return;
    }
    // Only the key's presence counts, not its value.
    if (eng::Prefs::HasKey("_isNextPlayRecords")) next->nextPath_Coll(dir, gameObject());
    else next->nextPath(dir, gameObject());
}

// ---- Speed popup ----

void EventPanelBase::OnOpenPlaySpeed() {
    // One popup at a time: the reference goes empty when the popup is destroyed, and a new one can
    // then open.
    if (!SlotHasVideo(Slot()) || PlayingSpeedUIClone) return;
    eng::Object* popup = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PlayingSpeedUI"), transform()->parent());
    if (!popup) return;
    PlayingSpeedUIClone = popup;
    if (CanvasScene* hub = canSceScr.live()) hub->ObjsManage(true, popup);
    if (auto* ui = popup->GetComponent<PlayingSpeedUI>()) ui->epb = this;
    WriteSpeedText();
}

void EventPanelBase::OnPlaySpeedAdjust(float step) {
    int s = Slot();
    if (!SlotHasVideo(s) || !std::isfinite(step)) return;
    // 4.8 plus 0.5 stops at 5. The finite test above matters because clamp would pass NaN on and
    // the speed would never recover.
    currentSpeed = std::clamp(currentSpeed + step, kMinSpeed, kMaxSpeed);
    WriteSpeedText();
    Player(s)->SetPlaybackRate(currentSpeed);
}

// ---- Per frame ----

void EventPanelBase::Update() {
    // Tested before the cover count, so Escape still works while something covers the panel.
    if (eng::Input::GetKeyUp(eng::KeyCode::Escape))
        if (CanvasScene* hub = canSceScr.live()) hub->gameObject()->SendMessage("OnQuit");
    if (UIShowCount > 0) return;

    float h = eng::Input::GetAxis("Horizontal");
    // The wheel is weighted tenfold: a reading of 0.1 becomes 1, enough to pass the dead zone of
    // 0.5.
    float v = eng::Input::GetAxis("Vertical") + 10.f * eng::Input::GetAxis("Mouse ScrollWheel");
    float dt = eng::Time::deltaTime();

    // One value drives three kinds of zoom: the field of view where there is a view camera, the
    // current screen's size in a double layout, and otherwise slot 0's size once the current slot
    // has a file.
    if (v != 0 && std::abs(v) > kZoomDeadZone) {
        if (eng::Camera* cam = worldCamera.live()) {
            // Scaled by the frame time, so the speed does not depend on the frame rate: v = 1 held
            // for half a second adds 10 degrees.
            scaleV[0] = std::clamp(scaleV[0] + v * dt * 20.f, kMinFov, kMaxFov);
            cam->fieldOfView = scaleV[0];
            if (eng::Object* c0 = cam->gameObject()->child(0))
                if (auto* eye = c0->GetComponent<eng::Camera>()) eye->fieldOfView = scaleV[0];
        } else if (doubleType != 0) {
            if (CanvasScene* hub = canSceScr.live()) hub->SetCurrScreenForWorld();
            int s = Slot();
            // The sign is opposite to the camera's, but the visible effect is the same: a wider
            // field and a smaller screen both shrink the picture.
            scaleV[s] = std::clamp(scaleV[s] - v * dt, MinImageSize, kMaxImageSize);
            ApplySlotSize(s);
            // The layout works from the screens' current sizes, so it has to follow the resize.
            DoubleZoom();
        } else if (!TempPath[Slot()].empty()) {
            scaleV[0] = std::clamp(scaleV[0] - v * dt, MinImageSize, kMaxImageSize);
            ApplySlotSize(0);
        }
    }
    ControllerAxes(h);
}

// Follows one hold of the horizontal axis. The frame in which it passes 0.7 decides what the hold
// does: step one file, or start fast seeking. Later frames of the hold only repeat the seek, and
// the first frame back below the threshold cleans up.
void EventPanelBase::ControllerAxes(float h) {
    int s = Slot();
    if (h != 0 && std::abs(h) > kHoldThreshold) {
        if (TempPath[s].empty()) return;
        if (!isSettingJX) {
            isSettingJX = true;
            fastSeeking_ = false;
            // A length not known yet counts as 0 and so steps to the next file, as does a 20 s
            // clip; exactly 31 s already seeks.
            if (!SlotHasVideo(s) || getVfc() < kLongVideo) {
                OnNextPlay(h > 0 ? 1 : -1);  // one file per hold
                return;
            }
            if (fastForwardPre.empty()) fastForwardPre = eng::Resources::Load("Prefabs/fastForward");
            if (!fastForwardClone) fastForwardClone = eng::Resources::Instantiate(fastForwardPre, CanvasCameraT.live());
            if (eng::Object* overlay = fastForwardClone.live()) {
                auto* img = overlay->GetComponent<eng::UiImage>();
                // The overlay's children carry the two pictures: child 0 for forward, child 1 for
                // back.
                eng::Object* src = overlay->child(h > 0 ? 0 : 1);
                auto* srcImg = src ? src->GetComponent<eng::UiImage>() : nullptr;
                if (img && srcImg) img->sprite = srcImg->sprite;
            }
            fastSpeed = h > 0 ? kFastSeekStep : -kFastSeekStep;
            fastSeeking_ = true;
            ShowBar(true);
        }
        eng::VideoPlayer* p = Player(s);
        // Hiding the bar during a hold stops the seeking. Steps of 20 s each 0.5 s move through
        // about 40 s of video per second held.
        if (fastSeeking_ && p && isVideoPath[s] && IsBarShown() && eng::Time::time() >= nextFast) {
            nextFast = eng::Time::time() + kFastSeekPeriod;
            // Going back from 12 s gives -8, which is raised to 0.
            fra = std::max(0.0, p->GetCurrentTime() + fastSpeed);
            p->Seek(fra);
            SetBarValue(Fraction(fra, getVfc()));
        }
    } else if (isSettingJX) {
        isSettingJX = false;
        fastSeeking_ = false;
        if (!SlotHasVideo(s)) return;
        // After a fast seek fastSpeed holds 20 or -20, which no playback speed between 0 and 5
        // equals, so the rate is set again.
        if (fastSpeed != currentSpeed) {
            fastSpeed = currentSpeed;
            Player(s)->SetPlaybackRate(currentSpeed);
        }
        if (fastForwardClone) eng::Destroy(fastForwardClone);
        progressBarFalse();
    }
}


// ---- Loads ----

namespace {

constexpr float kStep = 0.02f;         // between the steps of a load
constexpr float kStopPoll = 0.04f;     // between the checks that a stopped player no longer plays
constexpr float kToSingleWait = 0.1f;  // after A's or B's file was opened in slot 0
constexpr float kAxisLock = 5.f;       // pixels one axis must lead the other by in one step
constexpr float kScrubGain = 0.1f;     // seconds per pixel
constexpr float kZoomPeriod = 0.02f;   // a held zoom button's tick
constexpr float kStartDelay = 0.5f;    // before a start restores the last media

// "/a/b.mp4" gives "b.mp4". Without a slash find_last_of returns npos, which plus 1 wraps to 0, so
// the whole string is returned.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void EventPanelBase::LoadMovie(std::string path) { StartCoroutine(LoadMovie2(path)); }

// Only begins the load. A refusal is handled here, but success or a later error arrives as an
// event in HandleEvent.
eng::Routine EventPanelBase::LoadMovie2(std::string path) {
    // The slot is the current one now: what becomes current during the load does not move it.
    const int slot = Slot();
    ShowLoading();
    co_await eng::WaitForSeconds(kStep);

    eng::Resources::UnloadUnusedAssets();
    isDragToPause = false;
    ClearCoverMark(slot);
    _tempPath = path;
    VideoLoadStarts(slot);

    // Has to come before NoteShownVideo, since it empties the record that NoteShownVideo fills.
    DropPendingVideo(slot);  // an earlier load of this slot that has not answered yet is superseded
    // Must be noted before OpenMedia, after which the player's path and time belong to the new
    // file.
    NoteShownVideo(slot);
    loads_[slot].path = path;
    eng::VideoPlayer* p = Player(slot);
    if (!p || !p->OpenMedia(path, false)) {
        eng::Log::Warning("ddd LoadMovie2(): the player refused " + path);
        // Copied because DropPendingVideo clears the entry, while FailVideoLoad still needs the
        // paths and the time in it.
        const SlotLoad failed = loads_[slot];
        DropPendingVideo(slot);
        FailVideoLoad(slot, failed);
        co_return;
    }
    // The id is kept so that DropPendingVideo can take this listener off again; without that, a
    // superseded load would still answer.
    loads_[slot].listener = p->AddListener(this, [this](eng::VideoPlayer* mp, eng::VideoEventType et,
                                                        eng::VideoErrorCode code) { HandleEvent(mp, et, code); });
}

void EventPanelBase::HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code) {
    // Other events pass through without ending the load, so the listener stays until an error or a
    // first frame.
    if (et != eng::VideoEventType::Error && et != eng::VideoEventType::FirstFrameReady) return;
    const int slot = SlotOf(mp);
    if (slot < 0) return;
    // A copy, since the next line clears the entry and the error paths still read it.
    const SlotLoad load = loads_[slot];
    DropPendingVideo(slot);  // one answer per load
    if (et == eng::VideoEventType::Error) {
        eng::Log::Warning(VideoErrorLine(code, load.path));
        FailVideoLoad(slot, load);
        return;
    }
    if (mp->GetVideoWidth() <= 0 || mp->GetVideoHeight() <= 0) {
        // Sound only: nothing to show in the slot.
        eng::Log::Warning("ddd HandleEvent(): no video stream in " + load.path);
        mp->Close();
        FailVideoLoad(slot, load);
        return;
    }
    // The path goes along so that the routine can notice when the player has been given another
    // file in the meantime.
    StartCoroutine(GotVideo2(mp, load.path));
}

std::string EventPanelBase::VideoErrorLine(eng::VideoErrorCode code, const std::string& path) const {
    return std::string("ddd HandleEvent() Error: ") + eng::VideoErrorCodeName(code) + "  " + path;
}

// Runs over several waits in which the player can be destroyed. It is therefore held by a
// reference that goes empty and is tested again after them, while the slot is settled once at the
// start.
eng::Routine EventPanelBase::GotVideo2(eng::Ref<eng::VideoPlayer> mp, std::string path) {
    const int slot = SlotOf(mp.live());
    if (slot < 0) co_return;
    co_await eng::WaitForSeconds(kStep);

    // Another file given to this player since then answers for itself.
    if (!mp || mp->mediaPath() != path) co_return;
    // Clears all three lengths, not just this slot's; getVfc asks for the others again when they
    // are needed.
    vfc = {};
    fra = 0;
    // Recorded only now that the file has opened, so a failed load leaves the slot's path and kind
    // as they were.
    TempPath[slot] = path;
    isVideoPath[slot] = true;
    VideoRecorded(slot);
    co_await eng::WaitForSeconds(kStep);

    ShowFileInMenus(path, true);
    co_await eng::WaitForSeconds(kStep);

    if (mp)
        co_await PrepareVideo(slot, eng::Vector2(static_cast<float>(mp->GetVideoWidth()),
                                                 static_cast<float>(mp->GetVideoHeight())));
    if (mp) {
        mp->Play();
        co_await eng::WaitForSeconds(kStep);
        // One step after Play, so a derived panel can swap its picture for the video once playback
        // has begun.
        co_await VideoStarted(slot);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kStep);
    }
    HideLoading();  // the one end of a video that opened, also when its player went meanwhile
}

// Empty by default, so a derived panel overrides only the steps it needs.
eng::Routine EventPanelBase::PrepareVideo(int, eng::Vector2) { co_return; }
eng::Routine EventPanelBase::VideoStarted(int) { co_return; }

void EventPanelBase::GetTexture2D(std::string path) { StartCoroutine(GetTexture2D2(path)); }

eng::Routine EventPanelBase::GetTexture2D2(std::string path) {
    // Fixed at the start, as for a video: a change of the current slot during the load does not
    // move the picture.
    const int slot = Slot();
    ShowLoading();
    co_await eng::NextFrame();

    PictureLoadStarts(slot);
    // Read first: a file that cannot be read leaves the slot's media as it was, shown.
    eng::TextureRef<eng::Texture2D> tex = eng::Gallery::LoadImageAtPath(path, -1, true, true, false);
    if (tex && tex->width() > 0 && tex->height() > 0) {
        tex->SetUnloadable(true);  // kept only by what shows it; released once nothing holds it
        PictureRead(slot);
        co_await eng::NextFrame();

        TempPath[slot] = path;
        ClearCoverMark(slot);
        progressBarFalse();
        // Without this the video could still answer later and take the slot from the picture.
        DropPendingVideo(slot);  // a video still opening here is superseded
        // Read before the flag is cleared; ShowPicture needs to know that a video was here.
        const bool heldVideo = isVideoPath[slot];
        isVideoPath[slot] = false;
        if (eng::VideoPlayer* p = Player(slot)) p->Stop();
        co_await ShowPicture(slot, tex, heldVideo);

        // The texture may have gone during the waits in ShowPicture; the menus are told of the
        // file only if it is still there.
        if (tex) {
            ShowFileInMenus(path, false);
            co_await eng::NextFrame();
            eng::Resources::UnloadUnusedAssets();
        }
    }
    HideLoading();  // the one end of a picture load, read or not
}

eng::Routine EventPanelBase::ShowPicture(int, eng::TextureRef<eng::Texture2D>, bool) { co_return; }

void EventPanelBase::WaitNextPlay(std::string fileName) {
    if (fileName.empty()) return;
    // Anything the gallery does not call an image, an unknown type included, goes to the player,
    // which can still refuse it.
    if (std::string(eng::GalleryMediaTypeName(eng::Gallery::GetMediaTypeOfFile(fileName))) == "Image")
        GetTexture2D(fileName);
    else
        LoadMovie(fileName);
}

void EventPanelBase::OnLoadScenes() {
    if (eng::VideoPlayer* p = Player(Slot())) p->Stop();
}

void EventPanelBase::OpenInCurrentSlot(const std::string& path, bool isVideo) {
    if (isVideo) LoadMovie(path);
    else GetTexture2D(path);
}

void EventPanelBase::OnEnable() {
    // The panel can be enabled again and again; only the first time runs the start, or each return
    // would reopen the media.
    if (startRan_) return;
    startRan_ = true;
    StartCoroutine(StartRoutine());
}

eng::Routine EventPanelBase::StartRoutine() { co_return; }

eng::Routine EventPanelBase::RestoreLastMedia(bool destroyHint) {
    co_await eng::WaitForSeconds(kStartDelay);
    co_await eng::WaitForEndOfFrame();

    if (doubleType != 0) {
        // Takes the same path as a layout chosen by the user, so starting and switching open the
        // slots in the same way.
        RestartLayoutRoutine(doubleType);  // the layout routine reopens A and B
        co_return;
    }
    if (TempPath[0].size() < 2) co_return;  // nothing to reopen: the start hint stays
    if (eng::VideoPlayer* p = Player(0); isVideoPath[0] && p && p->state() != eng::VideoPlayer::State::Closed &&
                                         p->mediaPath() == TempPath[0])
        co_return;  // the player holds the file already: opening it again would only restart it
    if (destroyHint) {
        if (StartTextG) eng::Destroy(StartTextG);
    } else if (eng::Object* hint = StartTextG.live()) {
        // Hidden only, so StartTextG stays set and OnNextPlay still refuses until the hint is
        // destroyed.
        hint->SetActive(false);
    }
    OpenInCurrentSlot(TempPath[0], isVideoPath[0]);
}

// ---- The load state of a slot ----

void EventPanelBase::DropPendingVideo(int slot) {
    SlotLoad& load = loads_[slot];
    if (load.listener != 0)
        if (eng::VideoPlayer* p = Player(slot)) p->RemoveListener(load.listener);
    // The serial survives the clearing and goes up by one, so a SeekReopened started under serial
    // 4 sees 5 and gives up.
    const unsigned serial = load.serial + 1;
    load = {};
    load.serial = serial;
}

// Remembers which video the slot shows and where it stands, for FailVideoLoad to go back to. A
// slot with a picture or nothing leaves an empty path, which means there is no video to reopen.
void EventPanelBase::NoteShownVideo(int slot) {
    SlotLoad& load = loads_[slot];
    eng::VideoPlayer* p = Player(slot);
    const bool shows = SlotHasVideo(slot) && !TempPath[slot].empty();
    load.shownPath = shows ? TempPath[slot] : "";
    // If the player holds some other file than the recorded one, its time says nothing about the
    // recorded one, so 0 is taken.
    load.shownAt = shows && p->mediaPath() == TempPath[slot] ? p->GetCurrentTime() : 0.0;
}

// Example: a.mp4 stood at 42 s and b.mp4 fails, so a.mp4 is opened again and sought to 42 s.
// TempPath still names a.mp4, because only GotVideo2 records a video.
void EventPanelBase::FailVideoLoad(int slot, const SlotLoad& failed) {
    // The same file again would only fail again; a slot that showed a picture still shows it.
    eng::VideoPlayer* p = Player(slot);
    if (p && !failed.shownPath.empty() && failed.shownPath != failed.path) {
        // A panel may have switched the display off in VideoLoadStarts.
        if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(true);
        if (p->OpenMedia(failed.shownPath, false))
            StartCoroutine(SeekReopened(slot, failed.shownPath, failed.shownAt, loads_[slot].serial));
    }
    // The error is shown whether or not there was a video to go back to.
    if (CanvasScene* hub = canSceScr.live())
        hub->LoadingVoideoShow(false, true, "Loading Error!\n<color=#CACACA>" + FileName(failed.path) + "</color>");
}

eng::Routine EventPanelBase::SeekReopened(int slot, std::string path, double at, unsigned serial) {
    eng::Ref<eng::VideoPlayer> p = Player(slot);
    // The path alone would not do: the same file loaded again has the same path, but a new serial.
    // Called afresh after each wait, since all three conditions can change in between.
    auto current = [&] { return p && loads_[slot].serial == serial && p->mediaPath() == path; };
    while (current() && p->state() == eng::VideoPlayer::State::Opening) co_await eng::NextFrame();
    if (!current()) co_return;  // a newer load has the slot
    if (p->HasMedia()) p->Seek(at);
    else eng::Log::Warning("ddd SeekReopened(): the previous video no longer opens: " + path);
}

// ---- Slots and screens ----

int EventPanelBase::SlotOf(const eng::VideoPlayer* mp) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (mp && mediaPlayer[i].get() == mp) return i;
    return -1;
}

eng::RawImage* EventPanelBase::PictureImage(int slot) const {
    eng::VideoPlayer* p = Player(slot);
    if (!p) return nullptr;
    // The picture image is the plain raw image beside the player, never a video display.
    for (eng::RawImage* r : p->gameObject()->GetComponents<eng::RawImage>())
        if (!dynamic_cast<eng::DisplayUGUI*>(r)) return r;
    return nullptr;
}

void EventPanelBase::DestroyPicture(int slot) {
    eng::RawImage* picture = PictureImage(slot);
    eng::Texture* t = picture ? picture->texture.live() : nullptr;
    if (!t) return;
    // Destroys the texture and then empties the image, so that it does not keep pointing at a dead
    // texture. Without a texture the method does nothing.
    eng::Destroy(t);
    picture->texture = nullptr;
}

void EventPanelBase::SetPicture(int slot, eng::Texture2D* tex) {
    eng::RawImage* picture = PictureImage(slot);
    if (!picture || !tex) return;
    eng::Texture* old = picture->texture.live();
    // The new texture goes in before the old one is destroyed, so the image never refers to a dead
    // one. Setting the same texture again destroys nothing.
    picture->texture = tex;
    if (old && old != tex) eng::Destroy(old);  // the replaced picture is not kept
    picture->SetEnabled(true);
}

void EventPanelBase::ShowVideoDisplay(int slot) {
    if (eng::RawImage* picture = PictureImage(slot); picture && picture->enabled()) {
        DestroyPicture(slot);
        // DestroyPicture returns early when the texture is already gone; this clears the reference
        // in that case too.
        picture->texture = nullptr;
        picture->SetEnabled(false);
    }
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(true);
}

// Counts a load as the closing of one cover, such as the picker that raised the count to 1. It
// avoids OnSysUIShow(false), which would resume the very video that is being replaced.
void EventPanelBase::ClearCoverMark(int slot) {
    isSysUIToPause[slot] = false;
    if (UIShowCount > 0) --UIShowCount;
}

void EventPanelBase::ShowLoading() {
    if (CanvasScene* hub = canSceScr.live()) hub->LoadingVoideoShow(true, false, "");
}

void EventPanelBase::HideLoading() {
    if (CanvasScene* hub = canSceScr.live()) hub->LoadingVoideoShow(false, false, "");
}

bool EventPanelBase::Loading() const {
    CanvasScene* hub = canSceScr.live();
    // The overlay stands for a load in any slot; it does not tell which one.
    return hub && hub->LoadingVoideoClone;
}

// With a world menu, a video is reported to both menus and its bar starts at 0, while a picture
// hides bar and volume.
void EventPanelBase::ShowFileInMenus(const std::string& path, bool isVideo) {
    CanvasScene* hub = canSceScr.live();
    Menu* screenMenu = hub ? hub->menuScrClone.live() : nullptr;
    if (MenuWorld* menu = MenuWorldClone.live()) {
        menu->DetectCollect(path);
        eng::Object* bar = menu->progressBarG.live();
        if (eng::Object* volume = menu->SoundVolumeG.live()) volume->SetActive(isVideo);
        if (bar) bar->SetActive(isVideo);
        if (isVideo)
            if (auto* pb = bar ? bar->GetComponent<VRBoxButtonsProgressBar>() : nullptr) pb->SetProgress(0);
        if (!isVideo) return;  // a picture tells the screen menu only when there is no world menu
    }
    if (screenMenu) screenMenu->DetectCollect(path);
}

// ---- Layout ----

void EventPanelBase::SwitchToDouble(int type) {
    if (type < 0 || type > static_cast<int>(ScreenLayout::TopBottom)) {
        eng::Log::Warning("ddd SwitchToDouble(): no layout " + std::to_string(type));
        return;
    }
    // Choosing the present layout again must not stop and reopen its files.
    if (doubleType == type) return;
    // Read before doubleType is overwritten, because the choice below needs the old layout.
    const bool wasDouble = doubleType != 0;
    doubleType = static_cast<std::uint8_t>(type);
    isDouble = type > 0;
    // From 1 to 2 only DoubleZoom runs; from 0 to 1, or from 2 to 0, the files change slots and
    // the routine is needed.
    if (wasDouble && isDouble) DoubleZoom();  // side by side and top/bottom: only the screens move
    else RestartLayoutRoutine(type);
}

void EventPanelBase::RestartLayoutRoutine(int type) {
    // Two routines at once would both open files into the shared slots: the newer choice wins.
    StopCoroutine("SwitchScreenMode");
    // Started by name, since the routine is bound by the derived panel and StopCoroutine above
    // finds it by the same name.
    StartCoroutine("SwitchScreenMode", eng::MakeValue(type));
}

// Returns only when the player no longer reports playing, or has gone. A slot without a video
// returns at once.
eng::Routine EventPanelBase::StopSlotVideo(int slot) {
    eng::Ref<eng::VideoPlayer> p = Player(slot);
    if (TempPath[slot].empty() || !isVideoPath[slot] || !p) co_return;
    p->Stop();
    while (p && p->IsPlaying()) co_await eng::WaitForSeconds(kStopPoll);
}

// Opens A's file and then B's, and leaves the last one opened current. With only B filled there is
// nothing to wait for, and B becomes current at once; with both empty, slot 0's file is opened on
// A and stays recorded for slot 0.
eng::Routine EventPanelBase::OpenDoubleScreens(float overlayPoll) {
    currScreen = 1;
    if (TempPath[1].empty() && TempPath[2].empty()) {
        if (!TempPath[0].empty()) OpenInCurrentSlot(TempPath[0], isVideoPath[0]);  // slot 0's file moves to A
        co_return;
    }
    const bool aHolds = !TempPath[1].empty();
    if (aHolds) OpenInCurrentSlot(TempPath[1], isVideoPath[1]);
    if (TempPath[2].empty()) co_return;
    if (aHolds) {
        // A's load reads the current slot at its steps: B becomes current only after it.
        co_await eng::WaitForSeconds(kStep);
        while (Loading()) co_await eng::WaitForSeconds(overlayPoll);
    }
    currScreen = 2;
    OpenInCurrentSlot(TempPath[2], isVideoPath[2]);
}

eng::Routine EventPanelBase::OpenSingleScreen() {
    currScreen = 0;
    if (!TempPath[0].empty()) {
        OpenInCurrentSlot(TempPath[0], isVideoPath[0]);
    } else if (!TempPath[1].empty() || !TempPath[2].empty()) {
        // A's file is preferred over B's. It still opens in slot 0, since currScreen was set to 0
        // first.
        const int from = TempPath[1].empty() ? 2 : 1;
        OpenInCurrentSlot(TempPath[from], isVideoPath[from]);
        co_await eng::WaitForSeconds(kToSingleWait);
    }
}

void EventPanelBase::FinishLayoutSwitch() {
    const bool dbl = doubleType != 0;
    if (eng::Object* a = OpenMenuAG.live()) a->SetActive(dbl);
    if (eng::Object* b = OpenMenuBG.live()) b->SetActive(dbl);
    // Only a switch to two screens sends the calibration report.
    if (!isDouble) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("ABScreen");
}

// ---- Gestures ----

void EventPanelBase::LockDragAxis(float dx, float dy) {
    if (isDragX || isDragY) return;
    if (std::abs(dx) > std::abs(dy) + kAxisLock) isDragX = true;
    else if (std::abs(dx) < std::abs(dy) - kAxisLock) isDragY = true;
}

void EventPanelBase::ScrubBy(float dx) {
    const int s = Slot();
    if (!SlotHasVideo(s)) return;  // a horizontal drag over a picture does nothing
    eng::VideoPlayer* p = Player(s);
    if (p->IsPlaying()) {
        p->Pause();
        // Tells EndScrub to resume; a video that was already paused before the drag stays paused
        // after it.
        isDragToPause = true;
    }
    const double duration = getVfc();
    // Only fra moves, by 10 s for 100 pixels; the player itself is sought in EndScrub.
    fra = std::max(0.0, fra + dx * kScrubGain);
    if (duration > 0) fra = std::min(fra, duration);  // an unknown length bounds only the start
    if (progressBar) {
        CancelInvoke("progressBarFalse");  // a hide still pending from an earlier drag must not come mid-scrub
        ShowBar(true);
        SetBarValue(Fraction(fra, duration));
    }
    // Below zero, so that a tap raised by the lifting finger brings the count only to 0.
    clickCount = -1;
}

void EventPanelBase::EndScrub() {
    const int s = Slot();
    if (!SlotHasVideo(s)) return;
    eng::VideoPlayer* p = Player(s);
    nextFraSyn = eng::Time::time() + kSeekHold;
    // Sought before Play, so playback does not run on from the old position. A drag without a
    // horizontal lock seeks nothing.
    if (isDragX) p->Seek(fra);
    if (isDragToPause) {
        isDragToPause = false;
        p->Play();
    }
    if (IsBarShown()) {
        CancelInvoke("progressBarFalse");
        Invoke("progressBarFalse", kBarHideDelay);
    }
}

void EventPanelBase::OpenVolumePopup(float x) {
    if (SystemVolumePanelPre.empty()) SystemVolumePanelPre = eng::Resources::Load("Prefabs/SystemVolumePanel");
    // A vertical drag calls this at each step; the live popup keeps it to one.
    if (SystemVolumePanelClone) return;
    eng::Object* popup = eng::Resources::Instantiate(SystemVolumePanelPre, transform()->parent());
    if (!popup) return;
    SystemVolumePanelClone = popup;
    // A double layout takes the player of the half the finger is in, whichever slot is current.
    const int slot = doubleType == 0 ? 0 : x > eng::Screen::width() / 2.f ? 2 : 1;
    if (auto* panel = popup->GetComponent<SystemVolumePanel>()) panel->Init(Player(slot));
}

void EventPanelBase::DragOneFinger(float x, float y) {
    // After a pinch the finger that is still down must not scrub; the flag holds until OnEndDrag2.
    if (isTouchCount2 || !eng::Input::GetMouseButton(0)) return;
    const float dx = x - tmpDataX;
    LockDragAxis(dx, y - tmpDataY);
    if (isDragX) {
        ScrubBy(dx);
    } else if (isDragY) {
        OpenVolumePopup(x);
        clickCount = -1;
    }
    // Moves the origin along, so each step measures only the new movement and ScrubBy does not
    // count a distance twice.
    tmpDataX = x;
    tmpDataY = y;
}

void EventPanelBase::OnZoomIn(bool isDown) { ZoomButton(1.f, isDown); }
void EventPanelBase::OnZoomOut(bool isDown) { ZoomButton(-1.f, isDown); }

void EventPanelBase::ZoomButton(float dir, bool isDown) {
    ZoomType = dir;
    // A second press without a release must not run two timers.
    CancelInvoke("Zooming");
    // The derived panel supplies Zooming, which reads the direction from ZoomType. A release has
    // already cancelled the timer above and starts nothing.
    if (isDown) InvokeRepeating("Zooming", 0.f, kZoomPeriod);
}

// The panel delays this after the lift. With 0.3 s, a tap raised by the lift, judged after about
// 0.02 + 0.25 = 0.27 s, still finds isDraging set and neither pauses nor opens the picker.
void EventPanelBase::OnEndDrag2() {
    isTouchCount2 = false;
    isDraging = false;
    isDragX = false;
    isDragY = false;
}

}  // namespace qm
