#include "media/playback/EventPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/playback/DoubleZoom.h"
#include "media/playback/SystemVolumePanel.h"
#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/CanvasScene.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace qm {

namespace {

constexpr float kStep = 0.02f;         // between the steps of a load
constexpr float kFitToPlay = 0.04f;    // between the fit and the start of playback
constexpr float kStartDelay = 0.5f;    // before the start routine reopens the last media
constexpr float kMaxImageSize = 20.f;
constexpr float kDoubleZoom = 0.5f;    // zoom of A and B after a reset
constexpr float kDoubleSide = 1000.f;  // side of A and B after a reset
constexpr float kStopPoll = 0.04f;     // between the checks that a stopped player no longer plays
constexpr float kSettle = 0.04f;       // after a layout's screens were swapped
constexpr float kOverlayPoll = 0.02f;  // between the checks that A's loading overlay is gone
constexpr float kToSingleWait = 0.1f;  // after A's or B's file was opened in slot 0
constexpr float kZoomPeriod = 0.02f;
constexpr float kZoomStep = 0.01f;
constexpr float kPinchGain = 0.15f;    // zoom per pixel of finger spread per second of frame time
constexpr float kAxisLock = 5.f;       // pixels one axis must lead the other by in one step
constexpr float kScrubGain = 0.1f;     // seconds per pixel
constexpr float kSeekHold = 2.f;       // a drag right after a seek keeps the sought position
constexpr float kGestureEnd = 0.3f;
constexpr float kBarHideDelay = 3.f;

void SetSize(eng::RectTransform* rt, eng::Vector2 size) {
    if (!rt) return;
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, size.y);
}

eng::Vector2 SizeOf(const eng::RectTransform* rt) {
    if (!rt) return {};
    eng::Rect r = rt->rect();
    return {r.width, r.height};
}

// position / duration, 0 when the duration is unknown.
float Fraction(double position, double duration) {
    if (!(duration > 0) || !std::isfinite(position) || !std::isfinite(duration)) return 0.f;
    return static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
}

void SetActive(eng::Object* o, bool active) {
    if (o) o->SetActive(active);
}

// Local rotation about the viewing axis, keeping the other two angles.
void TurnZ(eng::Transform* t, float degrees) {
    if (!t) return;
    eng::Vector3 e = t->localEulerAngles();
    e.z = degrees;
    t->SetLocalEulerAngles(e);
}

}  // namespace

void EventPanel::Bind(eng::ClassBinder<EventPanel>& b) {
    b.Method("LoadMovie", &EventPanel::LoadMovie)
        .Method("LoadMovie2", &EventPanel::LoadMovie2)
        .Method("GotVideo2", &EventPanel::GotVideo2)
        .Method("GetTexture2D", &EventPanel::GetTexture2D)
        .Method("GetTexture2D2", &EventPanel::GetTexture2D2)
        .Method("WaitNextPlay", &EventPanel::WaitNextPlay)
        .Method("ShowRImageRTextureAdjustment", &EventPanel::ShowRImageRTextureAdjustment)
        .Method("RotateShowRawImage", &EventPanel::RotateShowRawImage)
        .Method("OnGyroscopeSwitch", &EventPanel::OnGyroscopeSwitch)
        .Method("SwitchGreenMR", &EventPanel::SwitchGreenMR)
        .Method("setGMRButActive", &EventPanel::setGMRButActive)
        .Method("OnLoadScenes", &EventPanel::OnLoadScenes)
        .Method("StartRoutine", &EventPanel::StartRoutine)
        .Method("SwitchToDouble", &EventPanel::SwitchToDouble)
        .Method("SwitchScreenMode", &EventPanel::SwitchScreenMode)
        .Method("OnZoomIn", &EventPanel::OnZoomIn)
        .Method("OnZoomOut", &EventPanel::OnZoomOut)
        .Method("Zooming", &EventPanel::Zooming)
        .Method("OnEndDrag2", &EventPanel::OnEndDrag2);
}

// ---- Helpers ----

bool EventPanel::RemoveHints(int slot) {
    if (slot != 0)
        if (eng::VideoPlayer* p = Player(slot); p && p->gameObject()->childCount() > 0)
            eng::Destroy(p->gameObject()->child(0));  // the empty-screen hint of A or B
    if (!StartTextG) return false;
    eng::Destroy(StartTextG);
    CanvasScene* hub = canSceScr.live();
    return hub && hub->SceneName == "General" && slot == 0;
}

float EventPanel::FirstFileZoom(eng::Vector2 size) {
    float shorter = std::min(size.x, size.y), longer = std::max(size.x, size.y);
    if (!(shorter > 0) || !std::isfinite(longer)) return 0.f;
    return shorter / longer / 4.5f + 1.f;
}

// ---- Video ----

void EventPanel::LoadMovie(std::string path) { StartCoroutine(LoadMovie2(path)); }

eng::Routine EventPanel::LoadMovie2(std::string path) {
    // The slot is the current one now: what becomes current during the load does not move it.
    const int slot = Slot();
    ShowLoading();
    co_await eng::WaitForSeconds(kStep);

    eng::Resources::UnloadUnusedAssets();
    isDragToPause = false;
    ClearCoverMark(slot);
    _tempPath = path;

    DropPendingVideo(slot);  // an earlier load of this slot that has not answered yet is superseded
    NoteShownVideo(slot);
    pending_[slot].path = path;
    eng::VideoPlayer* p = Player(slot);
    if (!p || !p->OpenMedia(path, false)) {
        eng::Log::Warning("ddd LoadMovie2(): the player refused " + path);
        const PendingVideo failed = pending_[slot];
        DropPendingVideo(slot);
        ReopenShownVideo(slot, failed);
        ShowLoadError(path);
        co_return;
    }
    pending_[slot].listener = p->AddListener(this, [this](eng::VideoPlayer* mp, eng::VideoEventType et,
                                                          eng::VideoErrorCode code) { HandleEvent(mp, et, code); });
}

void EventPanel::HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code) {
    if (et != eng::VideoEventType::Error && et != eng::VideoEventType::FirstFrameReady) return;
    int slot = SlotOf(mp);
    if (slot < 0) return;
    const PendingVideo pv = pending_[slot];
    const std::string& path = pv.path;
    DropPendingVideo(slot);  // one answer per load
    if (et == eng::VideoEventType::Error) {
        eng::Log::Warning(std::string("ddd HandleEvent() Error: ") + eng::VideoErrorCodeName(code) + "  " + path);
        ReopenShownVideo(slot, pv);
        ShowLoadError(path);
        return;
    }
    if (mp->GetVideoWidth() <= 0 || mp->GetVideoHeight() <= 0) {
        // Sound only: nothing to show in the slot.
        eng::Log::Warning("ddd HandleEvent(): no video stream in " + path);
        mp->Close();
        ReopenShownVideo(slot, pv);
        ShowLoadError(path);
        return;
    }
    StartCoroutine(GotVideo2(mp));
}

eng::Routine EventPanel::GotVideo2(eng::Ref<eng::VideoPlayer> mp) {
    const int slot = SlotOf(mp.live());
    if (slot < 0) co_return;
    const std::string path = mp->mediaPath();
    co_await eng::WaitForSeconds(kStep);

    // Another file given to this player since then answers for itself.
    if (!mp || mp->mediaPath() != path) co_return;
    vfc = {};
    fra = 0;
    TempPath[slot] = path;
    isVideoPath[slot] = true;
    co_await eng::WaitForSeconds(kStep);

    ShowFileInMenus(path, true);
    co_await eng::WaitForSeconds(kStep);

    if (!mp) {
        HideLoading();
        co_return;
    }
    const eng::Vector2 size(static_cast<float>(mp->GetVideoWidth()), static_cast<float>(mp->GetVideoHeight()));
    OriTexSize = size;
    const bool firstFile = RemoveHints(slot);
    co_await eng::WaitForSeconds(kStep);

    if (firstFile) {
        if (float z = FirstFileZoom(size); z > 0) scaleV[slot] = z;
        co_await eng::WaitForSeconds(kStep);
    }

    Fit(slot, size);
    co_await eng::WaitForSeconds(kFitToPlay);

    if (!mp) {
        HideLoading();
        co_return;
    }
    mp->Play();
    co_await eng::WaitForSeconds(kStep);

    if (eng::RawImage* picture = PictureImage(slot); picture && picture->enabled()) {
        if (eng::Texture* t = picture->texture.live()) eng::Destroy(t);
        picture->texture = nullptr;
        picture->SetEnabled(false);
    }
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(true);
    co_await eng::WaitForSeconds(kStep);

    eng::Resources::UnloadUnusedAssets();
    co_await eng::WaitForSeconds(kStep);

    HideLoading();
}

// ---- Picture ----

void EventPanel::GetTexture2D(std::string path) { StartCoroutine(GetTexture2D2(path)); }

eng::Routine EventPanel::GetTexture2D2(std::string path) {
    const int slot = Slot();
    ShowLoading();
    co_await eng::NextFrame();

    // Read first: a file that cannot be read leaves the slot's media as it was, shown.
    eng::TextureRef<eng::Texture2D> tex = eng::Gallery::LoadImageAtPath(path, -1, true, true, false);
    if (!tex || tex->width() <= 0 || tex->height() <= 0) {
        HideLoading();
        co_return;
    }
    tex->SetUnloadable(true);  // kept only by the picture image; released once nothing holds it
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);
    co_await eng::NextFrame();

    TempPath[slot] = path;
    ClearCoverMark(slot);
    progressBarFalse();
    DropPendingVideo(slot);  // a video still opening here is superseded
    isVideoPath[slot] = false;
    if (eng::VideoPlayer* p = Player(slot)) p->Stop();
    co_await eng::NextFrame();

    if (!tex) {
        HideLoading();
        co_return;
    }
    const eng::Vector2 size(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    OriTexSize = size;
    if (RemoveHints(slot))
        if (float z = FirstFileZoom(size); z > 0) scaleV[0] = z;
    co_await eng::NextFrame();

    Fit(slot, size);
    co_await eng::WaitForSeconds(kStep);

    ShowFileInMenus(path, false);
    if (eng::RawImage* picture = PictureImage(slot); picture && tex) {
        eng::Texture* old = picture->texture.live();
        picture->texture = tex.get();
        if (old && old != tex.get()) eng::Destroy(old);  // the replaced picture is not kept
        picture->SetEnabled(true);
    }
    co_await eng::NextFrame();

    eng::Resources::UnloadUnusedAssets();
    HideLoading();
}

void EventPanel::WaitNextPlay(std::string fileName) {
    if (fileName.empty()) return;
    if (std::string(eng::GalleryMediaTypeName(eng::Gallery::GetMediaTypeOfFile(fileName))) == "Image")
        GetTexture2D(fileName);
    else
        LoadMovie(fileName);
}

// ---- Fit and rotation ----

void EventPanel::ShowRImageRTextureAdjustment() { Fit(Slot(), OriTexSize); }

void EventPanel::Fit(int slot, eng::Vector2 size) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (!(size.x > 0) || !(size.y > 0)) {
        char line[96];
        std::snprintf(line, sizeof line, "ddd ShowRImageRTextureAdjustment(): no file size (%g x %g), not fitted",
                      size.x, size.y);
        eng::Log::Warning(line);
        return;
    }
    const float angle = static_cast<float>(Angs[selfAngInx[slot] % Angs.size()]);
    eng::RectTransform* rt = ShowRawImageRecT[slot].live();
    if (rt) TurnZ(rt, -angle);
    if (MenuWorld* menu = MenuWorldClone.live()) TurnZ(menu->transform(), angle);

    if (LensSize == 0)
        if (eng::RectTransform* r0 = ShowRawImageRecT[0].live()) LensSize = r0->parentRect().height;

    const float r = size.y / size.x;
    SetShowRawImageSize[slot] = r > 1 ? eng::Vector2(LensSize, r * LensSize)
                                      : eng::Vector2(LensSize * size.x / size.y, LensSize);
    scaleV[slot] = std::clamp(scaleV[slot], MinImageSize, kMaxImageSize);

    if (doubleType != 0) {
        ApplySlotSize(slot);
        const eng::Vector2 shown = SizeOf(rt);
        // An empty A or B takes the size of the one just fitted.
        if (TempPath[1].empty()) {
            SetSize(ShowRawImageRecT[1].live(), shown);
            SetShowRawImageSize[1] = SetShowRawImageSize[2];
        }
        if (TempPath[2].empty()) {
            SetSize(ShowRawImageRecT[2].live(), shown);
            SetShowRawImageSize[2] = SetShowRawImageSize[1];
        }
        DoubleZoom();
    } else {
        ApplySlotSize(0);
    }
}

void EventPanel::RotateShowRawImage() {
    int s = Slot();
    if (TempPath[s].empty()) return;
    selfAngInx[s] = (selfAngInx[s] + 1) % Angs.size();
    ShowRImageRTextureAdjustment();
}

void EventPanel::OnGyroscopeSwitch() {
    if (TempPath[0].empty()) return;
    if (doubleType != 0) {
        scaleV[1] = scaleV[2] = kDoubleZoom;
        SetSize(ShowRawImageRecT[1].live(), {kDoubleSide, kDoubleSide});
        SetSize(ShowRawImageRecT[2].live(), {kDoubleSide, kDoubleSide});
        DoubleZoom();
        return;
    }
    if (float z = FirstFileZoom(OriTexSize); z > 0) scaleV[0] = z;
    ShowRImageRTextureAdjustment();
}

// ---- Green screen ----

void EventPanel::SwitchGreenMR(eng::Object* indicator) {
    if (StartTextG) return;
    int s = Slot();
    isGreenMR[s] = !isGreenMR[s];
    std::shared_ptr<eng::Material> mat = isGreenMR[s] ? ChromaKeyMat : nullptr;
    if (eng::RawImage* picture = PictureImage(s)) picture->material = mat;
    if (eng::DisplayUGUI* d = displayUGUI[s].live()) d->material = mat;
    if (indicator) indicator->SetActive(!isGreenMR[s]);
    if (!isGreenMR[s]) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("MRGreenmr");
}

void EventPanel::setGMRButActive(eng::Object* indicator) {
    if (StartTextG || !indicator) return;
    indicator->SetActive(!isGreenMR[Slot()]);
}

// ---- Scene ----

void EventPanel::OnLoadScenes() {
    if (eng::VideoPlayer* p = Player(Slot())) p->Stop();
}

void EventPanel::OnEnable() {
    if (startRan_) return;
    startRan_ = true;
    StartCoroutine(StartRoutine());
}

eng::Routine EventPanel::StartRoutine() {
    Init();
    co_await eng::WaitForSeconds(kStartDelay);
    co_await eng::WaitForEndOfFrame();

    if (doubleType != 0) {
        // The layout routine reopens A and B.
        StartLayoutRoutine(static_cast<ScreenLayout>(doubleType));
        co_return;
    }
    if (TempPath[0].size() < 2) co_return;  // nothing to reopen: the start hint stays
    if (eng::VideoPlayer* p = Player(0); isVideoPath[0] && p && p->state() != eng::VideoPlayer::State::Closed &&
                                         p->mediaPath() == TempPath[0])
        co_return;  // the player holds the file already: opening it again would only restart it
    if (eng::Object* hint = StartTextG.live()) hint->SetActive(false);
    if (isVideoPath[0])
        LoadMovie(TempPath[0]);
    else
        GetTexture2D(TempPath[0]);
}

// ---- Layout ----

void EventPanel::SwitchToDouble(ScreenLayout type) {
    const auto t = static_cast<std::uint8_t>(type);
    if (t > static_cast<std::uint8_t>(ScreenLayout::TopBottom)) {
        eng::Log::Warning("ddd SwitchToDouble(): no layout " + std::to_string(t));
        return;
    }
    if (doubleType == t) return;
    const bool wasDouble = doubleType != 0;
    doubleType = t;
    isDouble = t > 0;
    if (wasDouble && isDouble)
        DoubleZoom();  // side by side and top/bottom: only the screens move
    else
        StartLayoutRoutine(type);
}

void EventPanel::StartLayoutRoutine(ScreenLayout type) {
    // Two routines at once would both open files into the shared slots: the newer choice wins.
    StopCoroutine("SwitchScreenMode");
    StartCoroutine("SwitchScreenMode", eng::MakeValue(type));
}

void EventPanel::OpenIn(const std::string& path, bool isVideo) {
    if (isVideo) LoadMovie(path);
    else GetTexture2D(path);
}

eng::Routine EventPanel::StopSlot(int slot) {
    eng::Ref<eng::VideoPlayer> p = Player(slot);
    if (TempPath[slot].empty() || !isVideoPath[slot] || !p || !p->IsPlaying()) co_return;
    p->Stop();
    while (p && p->IsPlaying()) co_await eng::WaitForSeconds(kStopPoll);
}

void EventPanel::DestroyPicture(int slot) {
    eng::RawImage* picture = PictureImage(slot);
    eng::Texture* t = picture ? picture->texture.live() : nullptr;
    if (!t) return;
    eng::Destroy(t);
    picture->texture = nullptr;
}

eng::Routine EventPanel::SwitchScreenMode(ScreenLayout type) {
    if (type != ScreenLayout::Single) {
        co_await StopSlot(0);
        DestroyPicture(0);
        if (SingleScreenRecT) SingleScreenRecT->gameObject()->SetActive(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kSettle);

        if (DoubleScreenRecT) DoubleScreenRecT->gameObject()->SetActive(true);
        currScreen = 1;
        if (TempPath[1].empty() && TempPath[2].empty()) {
            if (!TempPath[0].empty()) {
                OpenIn(TempPath[0], isVideoPath[0]);  // the single screen's file moves to A
            } else {
                eng::RectTransform* a = ShowRawImageRecT[1].live();
                eng::RectTransform* b = ShowRawImageRecT[2].live();
                if (a && b) {
                    const float s = a->rect().width;
                    const bool side = type == ScreenLayout::SideBySide;
                    SetSize(DoubleScreenRecT.live(), side ? eng::Vector2(2 * s, s) : eng::Vector2(s, 2 * s));
                    a->SetAnchoredPosition(side ? eng::Vector2(-s / 2, 0) : eng::Vector2(0, s / 2));
                    b->SetAnchoredPosition(side ? eng::Vector2(s / 2, 0) : eng::Vector2(0, -s / 2));
                }
                DoubleZoom();
            }
        } else {
            const bool aHolds = !TempPath[1].empty();
            if (aHolds) OpenIn(TempPath[1], isVideoPath[1]);
            if (!TempPath[2].empty()) {
                if (aHolds) {
                    // A's load reads the current slot at its steps: B becomes current only after it.
                    co_await eng::WaitForSeconds(kOverlayPoll);
                    while (Loading()) co_await eng::WaitForSeconds(kOverlayPoll);
                }
                currScreen = 2;
                OpenIn(TempPath[2], isVideoPath[2]);
            }
        }
        if (eng::ScrollRect* sr = ScrollRectCom.live()) sr->content = DoubleScreenRecT;
    } else {
        co_await StopSlot(1);
        co_await StopSlot(2);
        DestroyPicture(1);
        DestroyPicture(2);
        if (DoubleScreenRecT) DoubleScreenRecT->gameObject()->SetActive(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kSettle);

        currScreen = 0;
        if (SingleScreenRecT) SingleScreenRecT->gameObject()->SetActive(true);
        if (!TempPath[0].empty()) {
            OpenIn(TempPath[0], isVideoPath[0]);
        } else if (!TempPath[1].empty() || !TempPath[2].empty()) {
            const int from = TempPath[1].empty() ? 2 : 1;
            OpenIn(TempPath[from], isVideoPath[from]);
            co_await eng::WaitForSeconds(kToSingleWait);
        }
        if (eng::ScrollRect* sr = ScrollRectCom.live()) sr->content = SingleScreenRecT;
    }

    const bool dbl = doubleType != 0;
    SetActive(OpenMenuAG.live(), dbl);
    SetActive(OpenMenuBG.live(), dbl);
    if (!isDouble) co_return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("ABScreen");
}

bool EventPanel::Loading() const {
    CanvasScene* hub = canSceScr.live();
    return hub && hub->LoadingVoideoClone;
}

void EventPanel::DoubleZoom() {
    auto angle = [this](int slot) { return Angs[selfAngInx[slot] % Angs.size()]; };
    qm::DoubleZoom(doubleType, DoubleScreenRecT.live(), ShowRawImageRecT[1].live(), angle(1),
                   ShowRawImageRecT[2].live(), angle(2));
}

// ---- Zoom buttons ----

void EventPanel::OnZoomIn(bool isDown) { Zoom(1.f, isDown); }
void EventPanel::OnZoomOut(bool isDown) { Zoom(-1.f, isDown); }

void EventPanel::Zoom(float dir, bool isDown) {
    ZoomType = dir;
    // A second press without a release must not run two timers.
    CancelInvoke("Zooming");
    if (isDown) InvokeRepeating("Zooming", 0.f, kZoomPeriod);
}

void EventPanel::Zooming() {
    const int s = Slot();
    scaleV[s] = std::clamp(scaleV[s] + ZoomType * kZoomStep, MinImageSize, kMaxImageSize);
    ApplySlotSize(s);
    if (doubleType != 0) DoubleZoom();
}

// ---- Drags ----

void EventPanel::SetScrollEnabled(bool enabled) {
    // With a world menu open the scroll view stays as the menu left it.
    if (MenuWorldClone) return;
    if (eng::ScrollRect* sr = ScrollRectCom.live()) sr->SetEnabled(enabled);
}

void EventPanel::StartPinch() {
    const eng::Vector2 p0 = eng::Input::GetTouch(0).position, p1 = eng::Input::GetTouch(1).position;
    tmpDis = eng::Vector2::Distance(p0, p1);
    const eng::Vector2 mid = (p0 + p1) * 0.5f;
    eng::RectTransform* rt = ShowRawImageRecT[Slot()].live();
    const eng::Vector3 at = rt ? rt->localPosition() : eng::Vector3();
    OffsetX = mid.x - at.x;
    OffsetY = mid.y - at.y;
    pinchLive_ = true;
}

void EventPanel::OnBeginDrag(float x, float y) {
    isDraging = true;
    if (eng::Input::touchCount() >= 2) {
        isTouchCount2 = true;
        clickCount = -1;
        if (IsBarShown()) progressBarFalse();
        SetScrollEnabled(false);
        StartPinch();
        return;
    }
    pinchLive_ = false;
    const int s = Slot();
    // Within 2 s of a seek the player may not report the sought position yet: keep fra.
    if (SlotHasVideo(s) && eng::Time::time() >= nextFraSyn) fra = Player(s)->GetCurrentTime();
    tmpDataX = x;
    tmpDataY = y;
}

void EventPanel::OnDrag(float x, float y) {
    isDraging = true;
    if (eng::Input::touchCount() >= 2) {
        clickCount = -1;
        isTouchCount2 = true;
        if (!pinchLive_) {
            // The second finger landed after the drag began: measure from here, so nothing jumps.
            StartPinch();
            return;
        }
        const eng::Vector2 p0 = eng::Input::GetTouch(0).position, p1 = eng::Input::GetTouch(1).position;
        const float d = eng::Vector2::Distance(p0, p1);
        const float grow = (d - tmpDis) * eng::Time::deltaTime() * kPinchGain;
        if (doubleType != 0) {
            const int slot = x > eng::Screen::width() / 2.f ? 2 : 1;
            scaleV[slot] = std::clamp(scaleV[slot] + grow, MinImageSize, kMaxImageSize);
            ApplySlotSize(slot);
            DoubleZoom();
        } else {
            scaleV[0] = std::clamp(scaleV[0] + grow, MinImageSize, kMaxImageSize);
            ApplySlotSize(0);
            const eng::Vector2 mid = (p0 + p1) * 0.5f;
            if (eng::RectTransform* rt = ShowRawImageRecT[0].live())
                rt->SetLocalPosition(eng::Vector3(mid.x - OffsetX, mid.y - OffsetY, 0));
        }
        tmpDis = d;
        return;
    }
    pinchLive_ = false;
    if (isTouchCount2 || !eng::Input::GetMouseButton(0)) return;

    const float dx = x - tmpDataX, dy = y - tmpDataY;
    if (!isDragX && !isDragY) {
        if (std::abs(dx) > std::abs(dy) + kAxisLock) {
            isDragX = true;
        } else if (std::abs(dx) < std::abs(dy) - kAxisLock) {
            isDragY = true;
        } else {
            tmpDataX = x;
            tmpDataY = y;
            return;
        }
    }
    const int s = Slot();
    if (isDragX) {
        if (SlotHasVideo(s)) {
            eng::VideoPlayer* p = Player(s);
            if (p->IsPlaying()) {
                p->Pause();
                isDragToPause = true;
            }
            const double duration = getVfc();
            fra = std::max(0.0, fra + dx * kScrubGain);
            if (duration > 0) fra = std::min(fra, duration);  // an unknown length bounds only the start
            if (progressBar) {
                if (!IsBarShown()) {
                    CancelInvoke("progressBarFalse");
                    ShowBar(true);
                }
                SetBarValue(Fraction(fra, duration));
            }
            clickCount = -1;
        }
    } else {
        OpenVolumePopup(x);
        clickCount = -1;
    }
    tmpDataX = x;
    tmpDataY = y;
}

void EventPanel::OpenVolumePopup(float x) {
    if (SystemVolumePanelPre.empty()) SystemVolumePanelPre = eng::Resources::Load("Prefabs/SystemVolumePanel");
    if (SystemVolumePanelClone) return;
    eng::Object* popup = eng::Resources::Instantiate(SystemVolumePanelPre, transform()->parent());
    if (!popup) return;
    SystemVolumePanelClone = popup;
    const int slot = doubleType == 0 ? 0 : x > eng::Screen::width() / 2.f ? 2 : 1;
    if (auto* panel = popup->GetComponent<SystemVolumePanel>()) panel->Init(Player(slot));
}

void EventPanel::OnEndDrag(float, float) {
    SetScrollEnabled(true);
    pinchLive_ = false;
    CancelInvoke("OnEndDrag2");
    Invoke("OnEndDrag2", kGestureEnd);
    const int s = Slot();
    if (!SlotHasVideo(s)) return;
    eng::VideoPlayer* p = Player(s);
    nextFraSyn = eng::Time::time() + kSeekHold;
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

void EventPanel::OnEndDrag2() {
    isTouchCount2 = false;
    isDraging = false;
    isDragX = false;
    isDragY = false;
}

}  // namespace qm
