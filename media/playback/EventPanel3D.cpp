/*
 * Shows videos and pictures on UI displays, mesh screens or a pair of eye meshes, and handles the
 * green-screen, eye-mesh and layout switches and the field-of-view zoom. The base runs each load
 * and calls in here at its steps: VideoLoadStarts, VideoRecorded and PrepareVideo for a video,
 * PictureLoadStarts and ShowPicture for a picture. Those steps remove the hints, choose between
 * video display and picture, and set the tiling or the eye meshes from the file's size. scaleV[0]
 * is the field of view in degrees, shared by the zoom buttons, the pinch and the base's axis zoom.
 * A layout switch stops the slots it leaves before it swaps the screens and opens files in the new
 * ones.
 */
#include "media/playback/EventPanel3D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "online/gyroscope_Y.h"
#include "platform/device/Input.h"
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qm {

namespace {

constexpr float kStep = 0.02f;          // between the steps of a load
constexpr float kPoll = 0.04f;          // the layout switch polls players and the overlay this often
constexpr float kGreenDebounce = 0.5f;
// The base's axis zoom clamps the same scaleV[0] with limits of its own; keep the two ranges
// equal, or the reachable zoom depends on the input used.
constexpr float kMinFov = 10.f, kMaxFov = 130.f;
// The base's timer ticks every 0.02 s, so a held button moves the view by about 10 degrees per
// second.
constexpr float kZoomTick = 0.2f;       // degrees per "Zooming" tick
constexpr float kPinchRate = 0.5f;      // degrees per pixel of finger distance
constexpr float kGestureEnd = 0.3f;
constexpr float kLabelAfterButton = 2.f;
constexpr float kLabelAfterDrag = 3.f;
constexpr double kSideBySideBelow = 0.6667;
constexpr double kSquareBelow = 1.3333;
constexpr double kSingleTiling = 1.8, kDoubleTiling = 1.0;

eng::MeshFilter* FilterOf(eng::MeshRenderer* r) { return r ? r->gameObject()->GetComponent<eng::MeshFilter>() : nullptr; }

void SetActive(eng::Transform* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

}  // namespace

void EventPanel3D::Bind(eng::ClassBinder<EventPanel3D>& b) {
    b.Method("OnHalfScreenSwitch", &EventPanel3D::OnHalfScreenSwitch)
        .Method("OnUDLRScreenSwitch", &EventPanel3D::OnUDLRScreenSwitch)
        .Method("SwitchGreenMR", &EventPanel3D::SwitchGreenMR)
        .Method("setGMRButActive", &EventPanel3D::setGMRButActive)
        .Method("SwitchScreenMode", &EventPanel3D::SwitchScreenMode)
        .Method("Zooming", &EventPanel3D::Zooming);
}

// ---- Helpers ----

bool EventPanel3D::UiScreens() const {
    // One display that is set sends every slot down the UI path; a slot whose own display is
    // missing is then skipped by the null checks there.
    return std::any_of(displayUGUI.begin(), displayUGUI.end(), [](const auto& d) { return static_cast<bool>(d); });
}

// Climbs from the player to its parent object. The result is null when the player, the parent or
// the display is missing, so callers test it.
eng::ApplyToMaterial* EventPanel3D::MaterialDisplay(int slot) const {
    eng::VideoPlayer* p = Player(slot);
    eng::Transform* parent = p ? p->transform()->parent() : nullptr;
    return parent ? parent->gameObject()->GetComponent<eng::ApplyToMaterial>() : nullptr;
}

std::shared_ptr<eng::Material> EventPanel3D::PictureMaterial(int slot) const {
    // Keying belongs to the eye screens, which show slot 0.
    if (slot == 0 && isGreenMR && ChromaKeyMat) return ChromaKeyMat;
    // Keyed slot 0 lands here too when ChromaKeyMat is not set. The result can be null, which
    // ShowPicture treats as nothing to draw on.
    return slot >= 0 && slot < kSlotCount ? Screen3DMats[slot] : nullptr;
}

void EventPanel3D::RemoveStartHint() {
    // The hint is also a flag: the two eye-mesh switches and the base's OnNextPlay do nothing
    // while it exists.
    if (StartTextG) eng::Destroy(StartTextG);
}

void EventPanel3D::RemoveSlotHint(int slot) {
    // Slot 0 has no hint of its own; the start hint is removed by RemoveStartHint.
    if (slot == 0) return;
    if (UiScreens()) {
        if (eng::VideoPlayer* p = Player(slot); p && p->gameObject()->childCount() > 0)
            eng::Destroy(p->gameObject()->child(0));
        return;
    }
    eng::Transform* holders = ScreenABUIT.live();
    // Slot 1 (A) maps to child 0 and slot 2 (B) to child 1.
    eng::Object* holder = holders ? holders->gameObject()->child(slot - 1) : nullptr;
    eng::Object* hint = holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
    // The name check keeps a later load from destroying whatever else has become the holder's
    // first child.
    if (hint && hint->name() == "Text") eng::Destroy(hint);
}

double EventPanel3D::TilingX(double w, double h, bool single) {
    // Written as a negated comparison so that NaN is caught as well. The 0 tells callers to leave
    // the tiling alone.
    if (!(w > 0) || !(h > 0)) return 0;
    // A 1440 x 1080 file gets 1.8 * 0.75 = 1.35 in the single layout. At 1920 x 1080 the result is
    // 1.0125, which the next line snaps to 1; on A or B the same file gets 0.5625.
    double x = (single ? kSingleTiling : kDoubleTiling) * h / w;
    return x > 0.9 && x < 1.1 ? 1.0 : x;
}

std::string EventPanel3D::FovText(float fov) {
    const double v = fov, lo = std::floor(v), frac = v - lo;
    // Traced: 90.5 has the even floor 90 and stays 90, 91.5 has the odd floor 91 and becomes 92,
    // and 90.6 becomes 91.
    double r = frac > 0.5 ? lo + 1 : frac < 0.5 ? lo : (std::fmod(lo, 2.0) == 0 ? lo : lo + 1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

// ---- Eye meshes ----

void EventPanel3D::SetEyeMeshes(eng::Mesh* left, eng::Mesh* right) {
    // Each eye is set on its own, so a missing renderer or filter skips that eye and leaves the
    // other working.
    if (eng::MeshFilter* f = FilterOf(ScreenMeshRender.live())) f->sharedMesh = left;
    if (eng::MeshFilter* f = FilterOf(ScreenMeshRenderR.live())) f->sharedMesh = right;
}

void EventPanel3D::ChooseEyeMeshes(int w, int h) {
    // The half-screen view outlives a load: neither the meshes nor isLToR change until it is
    // switched off.
    if (isHalfScreen) return;
    if (w <= 0 || h <= 0) {
        eng::Log::Warning("ddd ChooseEyeMeshes(): no file size, the eye meshes stay");
        return;
    }
    // The cast keeps the fraction, since 1080 / 1920 in integers would be 0. A 3840 x 1080 frame
    // gives 0.28 (side by side), 2880 x 2880 gives 1 (near square) and 1920 x 2880 gives 1.5
    // (tall).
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
        // The left renderer also carries the video display, which must follow to the new material
        // or it would go on filling the old one. The right eye needs no display, because it shares
        // the material.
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
    // Overrides the pair picked from the file's size. The choice lasts until a load picks again,
    // which it does not do while isHalfScreen is set.
    isLToR = !isLToR;
    if (isLToR) SetEyeMeshes(PanoramicL.live(), PanoramicR.live());
    else SetEyeMeshes(PanoramicU_Square.live(), PanoramicD_Square.live());
}

// ---- Green screen ----

void EventPanel3D::SwitchGreenMR(eng::Object* indicator) {
    const float now = eng::Time::time();
    // After a switch at 10.0 s, a call at 10.3 s is dropped and does not lengthen the wait; from
    // 10.5 s on the next one counts.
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
            // Copy before `from` is emptied below; the other way round the picture would be lost.
            to->SetMainTexture(from->mainTexture());
            to->SetMainTextureScale(from->mainTextureScale());
        }
        // The material that is no longer shown must not keep the texture in use when unused assets
        // are unloaded.
        from->SetMainTexture(nullptr);
    }

    eng::Resources::UnloadUnusedAssets();
    if (eng::Object* cam = WebCamTextureG.live()) cam->SetActive(isGreenMR);
    if (indicator) indicator->SetActive(!isGreenMR);
    // The calibration below runs only when keying is switched on.
    if (!isGreenMR) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("GeneralLRGreenmr");
}

void EventPanel3D::setGMRButActive(eng::Object* indicator) {
    if (indicator) indicator->SetActive(!isGreenMR);
}

// ---- How a load shows its file ----

std::string EventPanel3D::VideoErrorLine(eng::VideoErrorCode code, const std::string&) const {
    return std::string("ddd Error: ") + eng::VideoErrorCodeName(code);
}

void EventPanel3D::VideoLoadStarts(int slot) {
    // PrepareVideo switches the display on again once the file has opened. If the load fails,
    // FailVideoLoad does so when it reopens the previous video.
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);
}

// A load that fails never gets this far, so the start hint stays up after it.
void EventPanel3D::VideoRecorded(int) { RemoveStartHint(); }

// The base awaits this before it calls Play, so the display, tiling and eye meshes are in place
// when playback starts.
eng::Routine EventPanel3D::PrepareVideo(int slot, eng::Vector2 size) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    RemoveSlotHint(slot);
    if (UiScreens()) {
        ShowVideoDisplay(slot);
    } else if (eng::ApplyToMaterial* display = MaterialDisplay(slot)) {
        if (!isGeneralLR)
            if (double x = TilingX(w, h, doubleType == 0); x > 0)
                display->scale = {static_cast<float>(x), 1.f};
        // Enabled only after the scale is set, so the video does not come up with the previous
        // file's tiling.
        display->SetEnabled(true);
    }
    co_await eng::WaitForSeconds(kStep);

    if (isGeneralLR) {
        ChooseEyeMeshes(w, h);
        co_await eng::WaitForSeconds(kStep);
    }
}

void EventPanel3D::PictureLoadStarts(int) { RemoveStartHint(); }

eng::Routine EventPanel3D::ShowPicture(int slot, eng::TextureRef<eng::Texture2D> tex, bool heldVideo) {
    // The base has stopped this slot's player just before; a frame passes before the picture takes
    // over.
    if (heldVideo) co_await eng::NextFrame();
    // The texture is held by a reference that can go empty during the wait.
    if (!tex) co_return;
    const int w = tex->width(), h = tex->height();
    RemoveSlotHint(slot);
    if (UiScreens()) {
        if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);
        SetPicture(slot, tex.get());
    } else {
        // An enabled display keeps writing video frames into the material, so it goes off before
        // the picture is put there.
        if (eng::ApplyToMaterial* display = MaterialDisplay(slot)) display->SetEnabled(false);
        if (std::shared_ptr<eng::Material> mat = PictureMaterial(slot)) {
            // The old texture is not destroyed here, only let go; the base unloads unused assets
            // after this step.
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
}

// ---- Layout ----

void EventPanel3D::ShowSingle(bool show) {
    if (eng::RectTransform* r = SingleScreenRecT.live()) r->gameObject()->SetActive(show);
    else if (eng::MeshRenderer* m = ScreenMeshRender.live()) m->gameObject()->SetActive(show);
}

void EventPanel3D::ShowDouble(bool show) {
    if (eng::RectTransform* r = DoubleScreenRecT.live()) {
        r->gameObject()->SetActive(show);
        return;
    }
    // On mesh screens the holders of the A and B hints are shown and hidden together with the
    // meshes.
    SetActive(ScreenABT.live(), show);
    SetActive(ScreenABUIT.live(), show);
}

// Only zero or non-zero matters here, so both double layouts take the same path. The base stops a
// run still in progress before it starts this one.
eng::Routine EventPanel3D::SwitchScreenMode(int type) {
    if (type != 0) {
        co_await StopSlotVideo(0);
        // Only the texture goes. TempPath[0] stays, and OpenDoubleScreens opens that file on A
        // when A and B have none.
        DestroyPicture(0);
        ShowSingle(false);
        ShowDouble(true);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kPoll);
        co_await OpenDoubleScreens(kPoll);
    } else {
        co_await StopSlotVideo(1);
        co_await StopSlotVideo(2);
        if (PictureImage(0)) {  // UI screens
            DestroyPicture(1);
            DestroyPicture(2);
        }
        ShowDouble(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kPoll);

        currScreen = 0;
        ShowSingle(true);
        co_await OpenSingleScreen();
    }
    // The opens above are started, not finished: a file may still be loading when the menus are
    // set.
    FinishLayoutSwitch();
}

// ---- Zoom ----

void EventPanel3D::SetFieldOfView(float fov) {
    // std::clamp lets NaN through, and a NaN in scaleV[0] would spoil each later zoom step.
    if (!std::isfinite(fov)) return;
    // Stored even without a camera, so the label and the next step still have a value to go on.
    scaleV[0] = std::clamp(fov, kMinFov, kMaxFov);
    eng::Camera* cam = worldCamera.live();
    if (!cam) return;
    cam->fieldOfView = scaleV[0];
    if (eng::Object* c0 = cam->gameObject()->child(0))
        if (auto* eye = c0->GetComponent<eng::Camera>()) eye->fieldOfView = scaleV[0];
}

void EventPanel3D::ShowFovLabel() {
    if (visualFieldTextPre.empty()) visualFieldTextPre = eng::Resources::Load("Prefabs/visualFieldText");
    // One label serves buttons and pinches; it is created anew only after the last one has been
    // destroyed.
    if (!visualFieldTextClone) visualFieldTextClone = eng::Resources::Instantiate(visualFieldTextPre, CanvasCameraT.live());
    eng::Object* label = visualFieldTextClone.live();
    eng::Object* c0 = label && label->childCount() > 0 ? label->child(0) : nullptr;
    if (auto* text = c0 ? c0->GetComponent<eng::Text>() : nullptr) text->text = FovText(scaleV[0]);
}

void EventPanel3D::ZoomButton(float dir, bool isDown) {
    EventPanelBase::ZoomButton(dir, isDown);
    if (!isDown && visualFieldTextClone) eng::Destroy(visualFieldTextClone, kLabelAfterButton);
}

void EventPanel3D::Zooming() {
    // ZoomType 1 takes 60 to 59.8 degrees: a narrower field makes the picture larger.
    SetFieldOfView(scaleV[0] - kZoomTick * ZoomType);
    ShowFovLabel();
}

// ---- Gestures ----

void EventPanel3D::OnBeginDrag(float x, float y) {
    isDraging = true;
    const int touches = eng::Input::touchCount();
    eng::Log::Info("当前手指数量" + std::to_string(touches));
    if (touches == 2) {
        // The tap counter starts below zero, so a tap raised by this gesture brings it only to 0.
        clickCount = -1;
        isTouchCount2 = true;
        if (IsBarShown()) progressBarFalse();
        tmpDis = eng::Vector2::Distance(eng::Input::GetTouch(0).position, eng::Input::GetTouch(1).position);
        // Starts from what the camera shows now, so the first pinch step does not jump.
        if (eng::Camera* cam = worldCamera.live()) scaleV[0] = cam->fieldOfView;
        return;
    }
    if (isTouchCount2) return;  // the fingers of a pinch that just ended
    const int s = Slot();
    // For 2 s after a seek, fra keeps the sought position instead of the player's time, so a
    // second drag goes on from where the first one ended.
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
        // Fingers moving from 300 to 320 pixels apart narrow the field by 0.5 * 20 = 10 degrees.
        SetFieldOfView(scaleV[0] - kPinchRate * (d - tmpDis));
        tmpDis = d;
        ShowFovLabel();
        return;
    }
    DragOneFinger(x, y);
}

void EventPanel3D::OnEndDrag(float, float) {
    CancelInvoke("OnEndDrag2");
    Invoke("OnEndDrag2", kGestureEnd);
    // Must run before OnEndDrag2 clears isDragX, which decides whether the player is sought.
    EndScrub();
    if (visualFieldTextClone) eng::Destroy(visualFieldTextClone, kLabelAfterDrag);
}

// ---- Scene ----

eng::Routine EventPanel3D::StartRoutine() {
    if (isGeneralLR) {
        currScreen = 0;
        doubleType = 0;
        isDouble = false;
    } else if (doubleType != 0) {
        doubleType = 1;  // a top/bottom layout comes back side by side
    }
    if (eng::Camera* cam = worldCamera.live()) scaleV[0] = cam->fieldOfView;
    // This must come last, because it reads doubleType to choose between slot 0 and the layout
    // routine. The true destroys the start hint rather than hiding it.
    co_await RestoreLastMedia(true);
}

}  // namespace qm
