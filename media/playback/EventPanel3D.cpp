#include "media/playback/EventPanel3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/playback/SystemVolumePanel.h"
#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/ApplyToMaterial.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace qm {

namespace {

constexpr float kStep = 0.02f;          // between the steps of a load
constexpr float kStartDelay = 0.5f;     // before the start routine reopens the last media
constexpr float kPoll = 0.04f;          // the layout switch polls players and the overlay this often
constexpr float kSingleSettle = 0.1f;   // after A's or B's file was opened in the single screen
constexpr float kGreenDebounce = 0.5f;
constexpr float kMinFov = 10.f, kMaxFov = 130.f;
constexpr float kZoomTick = 0.2f;       // degrees per "Zooming" tick
constexpr float kZoomPeriod = 0.02f;
constexpr float kPinchRate = 0.5f;      // degrees per pixel of finger distance
constexpr float kScrubRate = 0.1f;      // seconds per pixel
constexpr float kLockMargin = 5.f;      // pixels one direction must lead the other to lock a drag
constexpr float kGestureEnd = 0.3f;
constexpr float kSeekHold = 2.f;
constexpr float kBarHideDelay = 3.f;
constexpr float kLabelAfterButton = 2.f;
constexpr float kLabelAfterDrag = 3.f;
constexpr double kSideBySideBelow = 0.6667;
constexpr double kSquareBelow = 1.3333;
constexpr double kSingleTiling = 1.8, kDoubleTiling = 1.0;

eng::MeshFilter* FilterOf(eng::MeshRenderer* r) { return r ? r->gameObject()->GetComponent<eng::MeshFilter>() : nullptr; }

void SetActive(eng::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

float Fraction(double position, double duration) {
    if (!(duration > 0) || !std::isfinite(position)) return 0.f;
    return static_cast<float>(std::clamp(position / duration, 0.0, 1.0));
}

}  // namespace

void EventPanel3D::Bind(eng::ClassBinder<EventPanel3D>& b) {
    b.Method("LoadMovie", &EventPanel3D::LoadMovie)
        .Method("LoadMovie2", &EventPanel3D::LoadMovie2)
        .Method("GetTexture2D", &EventPanel3D::GetTexture2D)
        .Method("GetTexture2D2", &EventPanel3D::GetTexture2D2)
        .Method("WaitNextPlay", &EventPanel3D::WaitNextPlay)
        .Method("OnHalfScreenSwitch", &EventPanel3D::OnHalfScreenSwitch)
        .Method("OnUDLRScreenSwitch", &EventPanel3D::OnUDLRScreenSwitch)
        .Method("SwitchGreenMR", &EventPanel3D::SwitchGreenMR)
        .Method("setGMRButActive", &EventPanel3D::setGMRButActive)
        .Method("SwitchToDouble", &EventPanel3D::SwitchToDouble)
        .Method("SwitchScreenMode", &EventPanel3D::SwitchScreenMode)
        .Method("OnZoomIn", &EventPanel3D::OnZoomIn)
        .Method("OnZoomOut", &EventPanel3D::OnZoomOut)
        .Method("Zooming", &EventPanel3D::Zooming)
        .Method("OnEndDrag2", &EventPanel3D::OnEndDrag2)
        .Method("OnLoadScenes", &EventPanel3D::OnLoadScenes)
        .Method("StartRoutine", &EventPanel3D::StartRoutine);
}

// ---- Helpers ----

bool EventPanel3D::UiScreens() const {
    return std::any_of(displayUGUI.begin(), displayUGUI.end(), [](const auto& d) { return static_cast<bool>(d); });
}

eng::ApplyToMaterial* EventPanel3D::MaterialDisplay(int slot) const {
    eng::VideoPlayer* p = Player(slot);
    eng::Transform* parent = p ? p->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<eng::ApplyToMaterial>() : nullptr;
}

std::shared_ptr<eng::Material> EventPanel3D::PictureMaterial(int slot) const {
    // Keying belongs to the eye screens, which show slot 0.
    if (slot == 0 && isGreenMR && ChromaKeyMat) return ChromaKeyMat;
    return slot >= 0 && slot < kSlotCount ? Screen3DMats[slot] : nullptr;
}

void EventPanel3D::RemoveStartHint() {
    if (StartTextG) eng::Destroy(StartTextG);
}

void EventPanel3D::RemoveSlotHint(int slot) {
    if (slot == 0) return;
    if (UiScreens()) {
        if (eng::VideoPlayer* p = Player(slot); p && p->gameObject()->childCount() > 0)
            eng::Destroy(p->gameObject()->child(0));
        return;
    }
    eng::Transform* holders = ScreenABUIT.live();
    eng::Object* holder = holders ? holders->gameObject()->child(slot - 1) : nullptr;
    eng::Object* hint = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
    if (hint && hint->name() == "Text") eng::Destroy(hint);
}

double EventPanel3D::TilingX(double w, double h, bool single) {
    if (!(w > 0) || !(h > 0)) return 0;
    double x = (single ? kSingleTiling : kDoubleTiling) * h / w;
    return x > 0.9 && x < 1.1 ? 1.0 : x;
}

std::string EventPanel3D::FovText(float fov) {
    const double v = fov, lo = std::floor(v), frac = v - lo;
    double r = frac > 0.5 ? lo + 1 : frac < 0.5 ? lo : (std::fmod(lo, 2.0) == 0 ? lo : lo + 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

// ---- Eye meshes ----

void EventPanel3D::SetEyeMeshes(eng::Mesh* left, eng::Mesh* right) {
    if (eng::MeshFilter* f = FilterOf(ScreenMeshRender.live())) f->sharedMesh = left;
    if (eng::MeshFilter* f = FilterOf(ScreenMeshRenderR.live())) f->sharedMesh = right;
}

void EventPanel3D::ChooseEyeMeshes(int w, int h) {
    if (isHalfScreen) return;
    if (w <= 0 || h <= 0) {
        eng::Log::Warning("ddd ChooseEyeMeshes(): no file size, the eye meshes stay");
        return;
    }
    const double r = static_cast<double>(h) / w;
    if (r < kSideBySideBelow) {
        SetEyeMeshes(PanoramicL.live(), PanoramicR.live());
        isLToR = true;
    } else if (r < kSquareBelow) {
        SetEyeMeshes(PanoramicU_Square.live(), PanoramicD_Square.live());
        isLToR = false;
    } else {
        SetEyeMeshes(PanoramicU.live(), PanoramicD.live());
        isLToR = false;
    }
}

void EventPanel3D::SetEyeMaterial(const std::shared_ptr<eng::Material>& mat) {
    if (eng::MeshRenderer* r = ScreenMeshRender.live()) {
        r->SetSharedMaterial(mat);
        if (auto* display = r->gameObject()->GetComponent<eng::ApplyToMaterial>()) display->material = mat;
    }
    if (eng::MeshRenderer* r = ScreenMeshRenderR.live()) r->SetSharedMaterial(mat);
}

void EventPanel3D::OnHalfScreenSwitch() {
    if (StartTextG) return;
    isHalfScreen = !isHalfScreen;
    if (isHalfScreen) SetEyeMeshes(PanoramicL.live(), PanoramicL.live());
    else if (isLToR) SetEyeMeshes(PanoramicL.live(), PanoramicR.live());
    else SetEyeMeshes(PanoramicU_Square.live(), PanoramicD_Square.live());
}

void EventPanel3D::OnUDLRScreenSwitch() {
    if (StartTextG) return;
    isLToR = !isLToR;
    if (isLToR) SetEyeMeshes(PanoramicL.live(), PanoramicR.live());
    else SetEyeMeshes(PanoramicU_Square.live(), PanoramicD_Square.live());
}

// ---- Green screen ----

void EventPanel3D::SwitchGreenMR(eng::Object* indicator) {
    const float now = eng::Time::time();
    if (now < switchInter) return;
    switchInter = now + kGreenDebounce;
    isGreenMR = !isGreenMR;

    const std::shared_ptr<eng::Material>& plain = Screen3DMats[0];
    const std::shared_ptr<eng::Material>& to = isGreenMR ? ChromaKeyMat : plain;
    const std::shared_ptr<eng::Material>& from = isGreenMR ? plain : ChromaKeyMat;
    if (to && from) {
        SetEyeMaterial(to);
        // A picture moves with its tiling; a video's display fills the new material at the next frame.
        if (!TempPath[0].empty() && !isVideoPath[0]) {
            to->SetMainTexture(from->mainTexture());
            to->SetMainTextureScale(from->mainTextureScale());
        }
        from->SetMainTexture(nullptr);
    }

    eng::Resources::UnloadUnusedAssets();
    if (eng::Object* cam = WebCamTextureG.live()) cam->SetActive(isGreenMR);
    if (indicator) indicator->SetActive(!isGreenMR);
    if (!isGreenMR) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("GeneralLRGreenmr");
}

void EventPanel3D::setGMRButActive(eng::Object* indicator) {
    if (indicator) indicator->SetActive(!isGreenMR);
}

// ---- Video ----

void EventPanel3D::LoadMovie(std::string path) { StartCoroutine(LoadMovie2(path)); }

eng::Routine EventPanel3D::LoadMovie2(std::string path) {
    const int slot = Slot();
    ShowLoading();
    co_await eng::WaitForSeconds(kStep);

    eng::Resources::UnloadUnusedAssets();
    ClearCoverMark(slot);
    isDragToPause = false;
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);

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

void EventPanel3D::HandleEvent(eng::VideoPlayer* mp, eng::VideoEventType et, eng::VideoErrorCode code) {
    if (et != eng::VideoEventType::Error && et != eng::VideoEventType::FirstFrameReady) return;
    const int slot = SlotOf(mp);
    if (slot < 0) return;
    const PendingVideo pv = pending_[slot];
    const std::string path = pv.path;
    DropPendingVideo(slot);  // one answer per load
    if (et == eng::VideoEventType::Error) {
        eng::Log::Warning(std::string("ddd Error: ") + eng::VideoErrorCodeName(code));
        ReopenShownVideo(slot, pv);
        ShowLoadError(path);
        return;
    }
    StartCoroutine(GotVideo2(mp, path));
}

eng::Routine EventPanel3D::GotVideo2(eng::Ref<eng::VideoPlayer> mp, std::string path) {
    const int slot = SlotOf(mp.live());
    if (slot < 0) co_return;
    co_await eng::WaitForSeconds(kStep);

    // Another file given to this player since then answers for itself.
    if (!mp || mp->mediaPath() != path) co_return;
    fra = 0;
    vfc = {};
    TempPath[slot] = path;
    isVideoPath[slot] = true;
    RemoveStartHint();
    co_await eng::WaitForSeconds(kStep);

    ShowFileInMenus(path, true);
    co_await eng::WaitForSeconds(kStep);

    if (!mp) {
        HideLoading();
        co_return;
    }
    const int w = mp->GetVideoWidth(), h = mp->GetVideoHeight();
    RemoveSlotHint(slot);
    if (UiScreens()) {
        if (eng::RawImage* picture = PictureImage(slot); picture && picture->enabled()) {
            if (eng::Texture* t = picture->texture.live()) eng::Destroy(t);
            picture->texture = nullptr;
            picture->SetEnabled(false);
        }
        if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(true);
    } else if (eng::ApplyToMaterial* display = MaterialDisplay(slot)) {
        if (!isGeneralLR)
            if (double x = TilingX(w, h, doubleType == 0); x > 0)
                display->scale = {static_cast<float>(x), 1.f};
        display->SetEnabled(true);
    }
    co_await eng::WaitForSeconds(kStep);

    if (isGeneralLR) {
        ChooseEyeMeshes(w, h);
        co_await eng::WaitForSeconds(kStep);
    }

    if (!mp) {
        HideLoading();
        co_return;
    }
    mp->Play();
    co_await eng::WaitForSeconds(kStep);

    eng::Resources::UnloadUnusedAssets();
    co_await eng::WaitForSeconds(kStep);

    HideLoading();
}

// ---- Picture ----

void EventPanel3D::GetTexture2D(std::string path) { StartCoroutine(GetTexture2D2(path)); }

eng::Routine EventPanel3D::GetTexture2D2(std::string path) {
    const int slot = Slot();
    ShowLoading();
    co_await eng::NextFrame();

    RemoveStartHint();
    eng::TextureRef<eng::Texture2D> tex = eng::Gallery::LoadImageAtPath(path, -1, true, true, false);
    if (!tex) {
        HideLoading();
        co_return;
    }
    tex->SetUnloadable(true);  // kept only by what shows it; released once nothing holds it
    co_await eng::NextFrame();

    TempPath[slot] = path;
    ClearCoverMark(slot);
    progressBarFalse();
    DropPendingVideo(slot);  // a video still opening here is superseded
    if (isVideoPath[slot]) {
        isVideoPath[slot] = false;
        if (eng::VideoPlayer* p = Player(slot); p && p->IsPlaying()) p->Stop();
        co_await eng::NextFrame();
    }

    if (!tex) {
        HideLoading();
        co_return;
    }
    const int w = tex->width(), h = tex->height();
    RemoveSlotHint(slot);
    if (UiScreens()) {
        if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);
        if (eng::RawImage* picture = PictureImage(slot)) {
            eng::Texture* old = picture->texture.live();
            picture->texture = tex.get();
            if (old && old != tex.get()) eng::Destroy(old);  // the replaced picture is not kept
            picture->SetEnabled(true);
        }
    } else {
        if (eng::ApplyToMaterial* display = MaterialDisplay(slot)) display->SetEnabled(false);
        if (std::shared_ptr<eng::Material> mat = PictureMaterial(slot)) {
            mat->SetMainTexture(tex.get());
            if (!isGeneralLR)
                if (double x = TilingX(w, h, doubleType == 0); x > 0)
                    mat->SetMainTextureScale({static_cast<float>(x), 1.f});
        }
    }
    co_await eng::NextFrame();

    if (isGeneralLR) {
        ChooseEyeMeshes(w, h);
        co_await eng::NextFrame();
    }

    ShowFileInMenus(path, false);
    co_await eng::NextFrame();

    eng::Resources::UnloadUnusedAssets();
    HideLoading();
}

void EventPanel3D::WaitNextPlay(std::string fileName) {
    if (fileName.empty()) return;
    if (std::string(eng::GalleryMediaTypeName(eng::Gallery::GetMediaTypeOfFile(fileName))) == "Image")
        GetTexture2D(fileName);
    else
        LoadMovie(fileName);
}

// ---- Layout ----

void EventPanel3D::SwitchToDouble(int type) {
    if (type < 0 || type > 2) return;
    if (doubleType == type) return;
    doubleType = static_cast<std::uint8_t>(type);
    if ((type > 0) != isDouble) RestartSwitchScreenMode(type);
    isDouble = type > 0;
}

void EventPanel3D::RestartSwitchScreenMode(int type) {
    // Two switches at once would both move the slots' media: the newer one wins.
    StopCoroutine("SwitchScreenMode");
    StartCoroutine("SwitchScreenMode", type);
}

void EventPanel3D::ShowSingle(bool show) {
    if (eng::RectTransform* r = SingleScreenRecT.live()) r->gameObject()->SetActive(show);
    else if (eng::MeshRenderer* m = ScreenMeshRender.live()) m->gameObject()->SetActive(show);
}

void EventPanel3D::ShowDouble(bool show) {
    if (eng::RectTransform* r = DoubleScreenRecT.live()) {
        r->gameObject()->SetActive(show);
        return;
    }
    SetActive(ScreenABT.live(), show);
    SetActive(ScreenABUIT.live(), show);
}

void EventPanel3D::Open(const std::string& path, bool isVideo) {
    if (isVideo) LoadMovie(path);
    else GetTexture2D(path);
}

eng::Routine EventPanel3D::StopAndWait(int slot) {
    if (!isVideoPath[slot] || TempPath[slot].empty()) co_return;
    eng::Ref<eng::VideoPlayer> p = Player(slot);
    if (!p) co_return;
    p->Stop();
    while (p && p->IsPlaying()) co_await eng::WaitForSeconds(kPoll);
}

eng::Routine EventPanel3D::SwitchScreenMode(int type) {
    if (type != 0) {
        co_await StopAndWait(0);
        if (eng::RawImage* picture = PictureImage(0); picture && picture->texture) {
            eng::Destroy(picture->texture.live());
            picture->texture = nullptr;
        }
        ShowSingle(false);
        ShowDouble(true);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kPoll);

        currScreen = 1;
        if (TempPath[1].empty() && TempPath[2].empty()) {
            if (!TempPath[0].empty()) Open(TempPath[0], isVideoPath[0]);
        } else {
            const bool aHad = !TempPath[1].empty();
            if (aHad) Open(TempPath[1], isVideoPath[1]);
            if (!TempPath[2].empty()) {
                if (aHad) {
                    co_await eng::WaitForSeconds(kStep);
                    while (true) {
                        CanvasScene* hub = canSceScr.live();
                        if (!hub || !hub->LoadingVoideoClone) break;
                        co_await eng::WaitForSeconds(kPoll);
                    }
                }
                currScreen = 2;
                Open(TempPath[2], isVideoPath[2]);
            }
        }
    } else {
        co_await StopAndWait(1);
        co_await StopAndWait(2);
        if (eng::RawImage* p0 = PictureImage(0); p0)
            for (int s = 1; s <= 2; ++s)
                if (eng::RawImage* picture = PictureImage(s); picture && picture->texture) {
                    eng::Destroy(picture->texture.live());
                    picture->texture = nullptr;
                }
        ShowDouble(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kPoll);

        currScreen = 0;
        ShowSingle(true);
        if (!TempPath[0].empty()) {
            Open(TempPath[0], isVideoPath[0]);
        } else if (!TempPath[1].empty() || !TempPath[2].empty()) {
            const int from = TempPath[1].empty() ? 2 : 1;
            Open(TempPath[from], isVideoPath[from]);
            co_await eng::WaitForSeconds(kSingleSettle);
        }
    }
    FinishSwitch();
}

void EventPanel3D::FinishSwitch() {
    const bool dbl = doubleType != 0;
    if (eng::Object* a = OpenMenuAG.live()) a->SetActive(dbl);
    if (eng::Object* b = OpenMenuBG.live()) b->SetActive(dbl);
    if (!isDouble) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("ABScreen");
}

// ---- Zoom ----

void EventPanel3D::SetFieldOfView(float fov) {
    if (!std::isfinite(fov)) return;
    scaleV[0] = std::clamp(fov, kMinFov, kMaxFov);
    eng::Camera* cam = worldCamera.live();
    if (!cam) return;
    cam->fieldOfView = scaleV[0];
    if (eng::Object* c0 = cam->gameObject()->child(0))
        if (auto* eye = c0->GetComponent<eng::Camera>()) eye->fieldOfView = scaleV[0];
}

void EventPanel3D::ShowFovLabel() {
    if (visualFieldTextPre.empty()) visualFieldTextPre = eng::Resources::Load("Prefabs/visualFieldText");
    if (!visualFieldTextClone) visualFieldTextClone = eng::Resources::Instantiate(visualFieldTextPre, CanvasCameraT.live());
    eng::Object* label = visualFieldTextClone.live();
    eng::Object* c0 = label && label->childCount() > 0 ? label->child(0) : nullptr;
    if (auto* text = c0 ? c0->GetComponent<eng::Text>() : nullptr) text->text = FovText(scaleV[0]);
}

void EventPanel3D::OnZoomIn(bool isDown) {
    ZoomType = 1;
    CancelInvoke("Zooming");  // a second press while held does not double the speed
    if (isDown) {
        InvokeRepeating("Zooming", 0, kZoomPeriod);
        return;
    }
    if (visualFieldTextClone) eng::Destroy(visualFieldTextClone, kLabelAfterButton);
}

void EventPanel3D::OnZoomOut(bool isDown) {
    ZoomType = -1;
    CancelInvoke("Zooming");
    if (isDown) {
        InvokeRepeating("Zooming", 0, kZoomPeriod);
        return;
    }
    if (visualFieldTextClone) eng::Destroy(visualFieldTextClone, kLabelAfterButton);
}

void EventPanel3D::Zooming() {
    SetFieldOfView(scaleV[0] - kZoomTick * ZoomType);
    ShowFovLabel();
}

// ---- Gestures ----

void EventPanel3D::OnBeginDrag(float x, float y) {
    isDraging = true;
    const int touches = eng::Input::touchCount();
    eng::Log::Info("当前手指数量" + std::to_string(touches));
    if (touches == 2) {
        clickCount = -1;
        isTouchCount2 = true;
        if (IsBarShown()) progressBarFalse();
        tmpDis = eng::Vector2::Distance(eng::Input::GetTouch(0).position, eng::Input::GetTouch(1).position);
        if (eng::Camera* cam = worldCamera.live()) scaleV[0] = cam->fieldOfView;
        return;
    }
    if (isTouchCount2) return;  // the fingers of a pinch that just ended
    const int s = Slot();
    if (SlotHasVideo(s) && eng::Time::time() > nextFraSyn) fra = Player(s)->GetCurrentTime();
    tmpDataX = x;
    tmpDataY = y;
}

void EventPanel3D::OnDrag(float x, float y) {
    isDraging = true;
    if (eng::Input::touchCount() == 2) {
        clickCount = -1;
        isTouchCount2 = true;
        const float d = eng::Vector2::Distance(eng::Input::GetTouch(0).position, eng::Input::GetTouch(1).position);
        SetFieldOfView(scaleV[0] - kPinchRate * (d - tmpDis));
        tmpDis = d;
        ShowFovLabel();
        return;
    }
    if (isTouchCount2 || !eng::Input::GetMouseButton(0)) return;
    const float dx = x - tmpDataX, dy = y - tmpDataY;
    if (!isDragX && !isDragY) {
        if (std::abs(dx) > std::abs(dy) + kLockMargin) isDragX = true;
        else if (std::abs(dx) < std::abs(dy) - kLockMargin) isDragY = true;
    }
    const int s = Slot();
    if (isDragX && SlotHasVideo(s)) {
        eng::VideoPlayer* p = Player(s);
        if (p->IsPlaying()) {
            p->Pause();
            isDragToPause = true;
        }
        const double duration = getVfc();
        fra = std::clamp(fra + kScrubRate * dx, 0.0, std::max(0.0, duration));
        if (progressBar) {
            CancelInvoke("progressBarFalse");
            ShowBar(true);
            SetBarValue(Fraction(fra, duration));
        }
        clickCount = -1;
    } else if (isDragY) {
        if (SystemVolumePanelPre.empty()) SystemVolumePanelPre = eng::Resources::Load("Prefabs/SystemVolumePanel");
        if (!SystemVolumePanelClone) {
            SystemVolumePanelClone = eng::Resources::Instantiate(SystemVolumePanelPre, transform()->parent());
            if (eng::Object* popup = SystemVolumePanelClone.live()) {
                int from = 0;
                if (doubleType != 0) from = x > eng::Screen::width() / 2.f ? 2 : 1;
                if (auto* volume = popup->GetComponent<SystemVolumePanel>()) volume->Init(Player(from));
            }
        }
        clickCount = -1;
    }
    tmpDataX = x;
    tmpDataY = y;
}

void EventPanel3D::OnEndDrag(float, float) {
    CancelInvoke("OnEndDrag2");
    Invoke("OnEndDrag2", kGestureEnd);
    const int s = Slot();
    if (SlotHasVideo(s)) {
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
    if (visualFieldTextClone) eng::Destroy(visualFieldTextClone, kLabelAfterDrag);
}

void EventPanel3D::OnEndDrag2() {
    isTouchCount2 = false;
    isDraging = false;
    isDragX = false;
    isDragY = false;
}

// ---- Scene ----

void EventPanel3D::OnLoadScenes() {
    if (eng::VideoPlayer* p = Player(Slot())) p->Stop();
}

void EventPanel3D::OnEnable() {
    if (startRan_) return;
    startRan_ = true;
    StartCoroutine(StartRoutine());
}

eng::Routine EventPanel3D::StartRoutine() {
    if (isGeneralLR) {
        currScreen = 0;
        doubleType = 0;
        isDouble = false;
    } else if (doubleType != 0) {
        doubleType = 1;  // a top/bottom layout comes back side by side
    }
    if (eng::Camera* cam = worldCamera.live()) scaleV[0] = cam->fieldOfView;
    co_await eng::WaitForSeconds(kStartDelay);
    co_await eng::WaitForEndOfFrame();

    if (doubleType != 0) {
        RestartSwitchScreenMode(doubleType);
        co_return;
    }
    if (TempPath[0].size() < 2) co_return;
    if (eng::VideoPlayer* p = Player(0); isVideoPath[0] && p && p->state() != eng::VideoPlayer::State::Closed &&
                                         p->mediaPath() == TempPath[0])
        co_return;  // the player holds the file already: opening it again would only restart it
    RemoveStartHint();
    Open(TempPath[0], isVideoPath[0]);
}

}  // namespace qm
