#include "media/playback/EventPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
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

std::string FileName(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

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
        .Method("StartRoutine", &EventPanel::StartRoutine);
}

// ---- Helpers ----

int EventPanel::SlotOf(const eng::VideoPlayer* mp) const {
    for (int i = 0; i < kSlotCount; ++i)
        if (mp && mediaPlayer[i].get() == mp) return i;
    return -1;
}

eng::RawImage* EventPanel::PictureImage(int slot) const {
    eng::VideoPlayer* p = Player(slot);
    if (!p) return nullptr;
    // The picture image is the plain raw image beside the player, never a video display.
    for (eng::RawImage* r : p->gameObject()->GetComponents<eng::RawImage>())
        if (!dynamic_cast<eng::DisplayUGUI*>(r)) return r;
    return nullptr;
}

void EventPanel::DropPendingVideo(int slot) {
    PendingVideo& pv = pending_[slot];
    if (pv.listener != 0)
        if (eng::VideoPlayer* p = Player(slot)) p->RemoveListener(pv.listener);
    pv = {};
}

void EventPanel::ClearCoverMark(int slot) {
    isSysUIToPause[slot] = false;
    if (UIShowCount > 0) --UIShowCount;
}

void EventPanel::ShowLoading() {
    if (CanvasScene* hub = canSceScr.live()) hub->LoadingVoideoShow(true, false, "");
}

void EventPanel::HideLoading() {
    if (CanvasScene* hub = canSceScr.live()) hub->LoadingVoideoShow(false, false, "");
}

void EventPanel::ShowLoadError(const std::string& path) {
    if (CanvasScene* hub = canSceScr.live())
        hub->LoadingVoideoShow(false, true, "Loading Error!\n<color=#CACACA>" + FileName(path) + "</color>");
}

bool EventPanel::RemoveHints(int slot) {
    if (slot != 0)
        if (eng::VideoPlayer* p = Player(slot); p && p->gameObject()->childCount() > 0)
            eng::Destroy(p->gameObject()->child(0));  // the empty-screen hint of A or B
    if (!StartTextG) return false;
    eng::Destroy(StartTextG);
    CanvasScene* hub = canSceScr.live();
    return hub && hub->SceneName == "General" && slot == 0;
}

void EventPanel::ShowFileInMenus(const std::string& path, bool isVideo) {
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
    eng::VideoPlayer* p = Player(slot);
    if (!p || !p->OpenMedia(path, false)) {
        eng::Log::Warning("ddd LoadMovie2(): the player refused " + path);
        ShowLoadError(path);
        co_return;
    }
    pending_[slot].path = path;
    pending_[slot].listener = p->AddListener(this, [this](eng::VideoPlayer* mp, eng::VideoEventType et,
                                                          eng::VideoErrorCode code) { HandleEvent(mp, et, code); });
}

void EventPanel::HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code) {
    if (et != eng::VideoEventType::Error && et != eng::VideoEventType::FirstFrameReady) return;
    int slot = SlotOf(mp);
    if (slot < 0) return;
    std::string path = pending_[slot].path;
    DropPendingVideo(slot);  // one answer per load
    if (et == eng::VideoEventType::Error) {
        eng::Log::Warning(std::string("ddd HandleEvent() Error: ") + eng::VideoErrorCodeName(code) + "  " + path);
        ShowLoadError(path);
        return;
    }
    if (mp->GetVideoWidth() <= 0 || mp->GetVideoHeight() <= 0) {
        // Sound only: nothing to show in the slot.
        eng::Log::Warning("ddd HandleEvent(): no video stream in " + path);
        mp->Close();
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
        StartCoroutine("SwitchScreenMode", static_cast<int>(doubleType));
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

// ---- Drags (the gestures come with the double screen) ----

void EventPanel::OnBeginDrag(float, float) {}
void EventPanel::OnDrag(float, float) {}
void EventPanel::OnEndDrag(float, float) {}

}  // namespace qm
