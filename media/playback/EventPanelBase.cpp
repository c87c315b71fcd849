#include "media/playback/EventPanelBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/library/NextPathScr.h"
#include "media/library/SelectingAlbumType.h"
#include "media/playback/PlayingSpeedUI.h"
#include "media/playback/SystemVolume.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/ui/RawImage.h"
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
    if (!(duration > 0) || !std::isfinite(position) || !std::isfinite(duration)) return 0.f;
    return static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
}

}  // namespace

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
        .Method("OnOpenPlaySpeed", &EventPanelBase::OnOpenPlaySpeed);
}

EventPanelBase::EventPanelBase() = default;

// ---- Helpers ----

int EventPanelBase::Slot() const { return currScreen < kSlotCount ? currScreen : 0; }

eng::VideoPlayer* EventPanelBase::Player(int slot) const {
    return slot >= 0 && slot < kSlotCount ? mediaPlayer[slot].live() : nullptr;
}

bool EventPanelBase::SlotHasVideo(int slot) const {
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
    if (eng::Slider* bar = progressBar.live()) bar->SetValueWithoutNotify(v);
}

float EventPanelBase::BarValue() const {
    eng::Slider* bar = progressBar.live();
    return bar ? bar->value() : 0.f;
}

void EventPanelBase::ChooseSlotByPointer() {
    CanvasScene* hub = canSceScr.live();
    if (doubleType == 0 || (hub && hub->SceneName == "GeneralLR")) return;
    currScreen = eng::Input::mousePosition().x > eng::Screen::width() / 2.f ? 2 : 1;
}

void EventPanelBase::ApplySlotSize(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    eng::RectTransform* rt = ShowRawImageRecT[slot].live();
    if (!rt) return;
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
    std::snprintf(buf, sizeof buf, "%.1f", std::round(currentSpeed * 10.0) / 10.0);
    std::string s = buf;
    char sep = eng::Clock::culture().decimalSeparator;
    if (sep != '.') std::replace(s.begin(), s.end(), '.', sep);
    text->text = s;
}

// ---- Taps ----

void EventPanelBase::OnDoubleClick() { StartCoroutine("OnDoubleClick2"); }

eng::Routine EventPanelBase::OnDoubleClick2() {
    co_await eng::WaitForSeconds(0.02f);
    if (eng::UiImage* but = _EventPanelBut.live(); but && !but->enabled()) co_return;
    if (IsBarShown() && !isDraging) {
        progressBarFalse();
        co_return;
    }
    ++clickCount;
    CancelInvoke("_OnDoubleClick");
    Invoke("_OnDoubleClick", kTapWindow);
}

void EventPanelBase::_OnDoubleClick() {
    ChooseSlotByPointer();
    if (clickCount < 2) PlayAndPause();
    else if (!isDraging) PickImageOrVideo();
    clickCount = 0;
}

void EventPanelBase::OnStartDoubleClick() {
    ++clickCount;
    CancelInvoke("RestCount");
    Invoke("RestCount", kTapWindow);
    if (clickCount < 2) return;
    clickCount = 0;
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
    bool nowPlaying = !p->IsPlaying();
    if (!nowPlaying) {
        if (progressBar) {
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
    if (currScreen >= kSlotCount) last = -1;  // no active slot
    if (isShow) {
        ++UIShowCount;
        for (int s = first; s <= last; ++s) {
            eng::VideoPlayer* p = Player(s);
            if (isVideoPath[s] && p && p->IsPlaying()) {
                p->Pause();
                isSysUIToPause[s] = true;
            }
        }
        return;
    }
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
    if (eventInx == 2) {
        Invoke("progressBarFalse", kBarHideDelay);
        float duration = getVfc();
        if (!progressBar || duration <= 0) return;  // an unknown length gives nothing to seek to
        fra = duration * BarValue();
        Player(s)->Seek(fra);
        nextFraSyn = eng::Time::time() + kSeekHold;
    } else if (eventInx == 0) {
        CancelInvoke("progressBarFalse");
    }
}

void EventPanelBase::OnProgressBarChangeCamera(float v) {
    eng::VideoPlayer* p = Player(Slot());
    float duration = getVfc();
    if (!p || duration <= 0 || !std::isfinite(v)) return;
    fra = duration * v;
    p->Seek(fra);
    nextFraSyn = eng::Time::time() + kSeekHold;
}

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
        ShowRawImageRecT = {};
        return;
    }
    for (int i = 0; i < kSlotCount; ++i) {
        eng::DisplayUGUI* d = displayUGUI[i].live();
        eng::RectTransform* rt = d ? d->rectTransform() : nullptr;
        ShowRawImageRecT[i] = rt;
        if (rt) SetShowRawImageSize[i] = {rt->rect().width, rt->rect().height};
    }
}

// ---- World menu ----

void EventPanelBase::MenuWorldInit(MenuWorld* menu) {
    MenuWorldClone = menu;
    if (!menu) return;
    int s = Slot();
    eng::Object* bar = menu->progressBarG.live();
    eng::Object* volume = menu->SoundVolumeG.live();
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
        e.z = static_cast<float>(Angs[selfAngInx[s] % Angs.size()]);
        menu->transform()->SetLocalEulerAngles(e);
    }
}

// ---- Next / previous ----

void EventPanelBase::OnNextPlay(int dir) {
    CanvasScene* hub = canSceScr.live();
    if ((hub && hub->LoadingVoideoClone) || StartTextG) return;
    eng::Object* keeper = gameObject()->child(0);
    NextPathScr* next = keeper ? keeper->GetComponent<NextPathScr>() : nullptr;
    if (!next) {
        eng::Log::Warning("ddd OnNextPlay(): no NextPathScr on the panel's child 0");
        return;
    }
    if (eng::Prefs::HasKey("_isNextPlayRecords")) next->nextPath_Coll(dir, gameObject());
    else next->nextPath(dir, gameObject());
}

// ---- Speed popup ----

void EventPanelBase::OnOpenPlaySpeed() {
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
    currentSpeed = std::clamp(currentSpeed + step, kMinSpeed, kMaxSpeed);
    WriteSpeedText();
    Player(s)->SetPlaybackRate(currentSpeed);
}

// ---- Per frame ----

void EventPanelBase::Update() {
    if (eng::Input::GetKeyUp(eng::KeyCode::Escape))
        if (CanvasScene* hub = canSceScr.live()) hub->gameObject()->SendMessage("OnQuit");
    if (UIShowCount > 0) return;

    float h = eng::Input::GetAxis("Horizontal");
    float v = eng::Input::GetAxis("Vertical") + 10.f * eng::Input::GetAxis("Mouse ScrollWheel");
    float dt = eng::Time::deltaTime();

    if (v != 0 && std::abs(v) > kZoomDeadZone) {
        if (eng::Camera* cam = worldCamera.live()) {
            scaleV[0] = std::clamp(scaleV[0] + v * dt * 20.f, kMinFov, kMaxFov);
            cam->fieldOfView = scaleV[0];
            if (eng::Object* c0 = cam->gameObject()->child(0))
                if (auto* eye = c0->GetComponent<eng::Camera>()) eye->fieldOfView = scaleV[0];
        } else if (doubleType != 0) {
            if (CanvasScene* hub = canSceScr.live()) hub->SetCurrScreenForWorld();
            int s = Slot();
            scaleV[s] = std::clamp(scaleV[s] - v * dt, MinImageSize, kMaxImageSize);
            ApplySlotSize(s);
            DoubleZoom();
        } else if (!TempPath[Slot()].empty()) {
            scaleV[0] = std::clamp(scaleV[0] - v * dt, MinImageSize, kMaxImageSize);
            ApplySlotSize(0);
        }
    }
    ControllerAxes(h);
}

void EventPanelBase::ControllerAxes(float h) {
    int s = Slot();
    if (h != 0 && std::abs(h) > kHoldThreshold) {
        if (TempPath[s].empty()) return;
        if (!isSettingJX) {
            isSettingJX = true;
            fastSeeking_ = false;
            if (!SlotHasVideo(s) || getVfc() < kLongVideo) {
                OnNextPlay(h > 0 ? 1 : -1);  // one file per hold
                return;
            }
            if (fastForwardPre.empty()) fastForwardPre = eng::Resources::Load("Prefabs/fastForward");
            if (!fastForwardClone) fastForwardClone = eng::Resources::Instantiate(fastForwardPre, CanvasCameraT.live());
            if (eng::Object* overlay = fastForwardClone.live()) {
                auto* img = overlay->GetComponent<eng::UiImage>();
                eng::Object* src = overlay->child(h > 0 ? 0 : 1);
                auto* srcImg = src ? src->GetComponent<eng::UiImage>() : nullptr;
                if (img && srcImg) img->sprite = srcImg->sprite;
            }
            fastSpeed = h > 0 ? kFastSeekStep : -kFastSeekStep;
            fastSeeking_ = true;
            ShowBar(true);
        }
        eng::VideoPlayer* p = Player(s);
        if (fastSeeking_ && p && isVideoPath[s] && IsBarShown() && eng::Time::time() >= nextFast) {
            nextFast = eng::Time::time() + kFastSeekPeriod;
            fra = std::max(0.0, p->GetCurrentTime() + fastSpeed);
            p->Seek(fra);
            SetBarValue(Fraction(fra, getVfc()));
        }
    } else if (isSettingJX) {
        isSettingJX = false;
        fastSeeking_ = false;
        if (!SlotHasVideo(s)) return;
        if (fastSpeed != currentSpeed) {
            fastSpeed = currentSpeed;
            Player(s)->SetPlaybackRate(currentSpeed);
        }
        if (fastForwardClone) eng::Destroy(fastForwardClone);
        progressBarFalse();
    }
}


// ---- Helpers the panels' loads share ----

void EventPanelBase::DropPendingVideo(int slot) {
    PendingVideo& pv = pending_[slot];
    if (pv.listener != 0)
        if (eng::VideoPlayer* p = Player(slot)) p->RemoveListener(pv.listener);
    const unsigned serial = pv.serial + 1;
    pv = {};
    pv.serial = serial;
}

void EventPanelBase::NoteShownVideo(int slot) {
    PendingVideo& pv = pending_[slot];
    eng::VideoPlayer* p = Player(slot);
    const bool shows = SlotHasVideo(slot) && !TempPath[slot].empty();
    pv.shownPath = shows ? TempPath[slot] : "";
    pv.shownAt = shows && p->mediaPath() == TempPath[slot] ? p->GetCurrentTime() : 0.0;
}

void EventPanelBase::ReopenShownVideo(int slot, const PendingVideo& failed) {
    eng::VideoPlayer* p = Player(slot);
    // The same file again would only fail again; a slot that showed a picture still shows it.
    if (!p || failed.shownPath.empty() || failed.shownPath == failed.path) return;
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(true);
    if (!p->OpenMedia(failed.shownPath, false)) return;
    StartCoroutine(SeekReopened(slot, failed.shownPath, failed.shownAt, pending_[slot].serial));
}

eng::Routine EventPanelBase::SeekReopened(int slot, std::string path, double at, unsigned serial) {
    eng::Ref<eng::VideoPlayer> p = Player(slot);
    auto current = [&] { return p && pending_[slot].serial == serial && p->mediaPath() == path; };
    while (current() && p->state() == eng::VideoPlayer::State::Opening) co_await eng::NextFrame();
    if (!current()) co_return;  // a newer load has the slot
    if (p->HasMedia()) p->Seek(at);
    else eng::Log::Warning("ddd SeekReopened(): the previous video no longer opens: " + path);
}

namespace {
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }
}  // namespace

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

void EventPanelBase::ShowLoadError(const std::string& path) {
    if (CanvasScene* hub = canSceScr.live())
        hub->LoadingVoideoShow(false, true, "Loading Error!\n<color=#CACACA>" + FileName(path) + "</color>");
}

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

}  // namespace qm
