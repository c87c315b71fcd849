/*
 * Fits, turns, zooms and drags the files shown in three slots: 0 is the single screen, 1 and 2 are
 * A and B of the double layout. PrepareVideo and VideoStarted serve videos, PictureRead and
 * ShowPicture serve pictures, and both kinds reach Fit, which sets a slot's angle and base size.
 * Angle index, base size and zoom are kept per slot and shared by the loads, the buttons and the
 * pinch gesture. In the double layout a size change is followed by DoubleZoom, which moves the two
 * screens so that they touch again.
 */
#include "media/playback/EventPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "media/playback/DoubleZoom.h"
#include "online/gyroscope_Y.h"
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
#include "shell/MenuWorld.h"

namespace qm {

namespace {

constexpr float kStep = 0.02f;         // between the steps of a load
constexpr float kFitToPlay = 0.04f;    // between the fit and the start of playback
// Upper limit of the zoom factor; the clamps pair it with MinImageSize, which must not be larger,
// as std::clamp requires.
constexpr float kMaxImageSize = 20.f;
constexpr float kDoubleZoom = 0.5f;    // zoom of A and B after a reset
constexpr float kDoubleSide = 1000.f;  // side of A and B after a reset
constexpr float kSettle = 0.04f;       // after a layout's screens were swapped
constexpr float kOverlayPoll = 0.02f;  // between the checks that A's loading overlay is gone
constexpr float kZoomStep = 0.01f;
constexpr float kPinchGain = 0.15f;    // zoom per pixel of finger spread per second of frame time
constexpr float kGestureEnd = 0.3f;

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
    b.Method("ShowRImageRTextureAdjustment", &EventPanel::ShowRImageRTextureAdjustment)
        .Method("RotateShowRawImage", &EventPanel::RotateShowRawImage)
        .Method("OnGyroscopeSwitch", &EventPanel::OnGyroscopeSwitch)
        .Method("SwitchGreenMR", &EventPanel::SwitchGreenMR)
        .Method("setGMRButActive", &EventPanel::setGMRButActive)
        .Method("SwitchScreenMode", &EventPanel::SwitchScreenMode)
        .Method("Zooming", &EventPanel::Zooming);
}

// ---- Helpers ----

bool EventPanel::RemoveHints(int slot) {
    // Runs before the StartTextG check, so the hint of A or B goes even when the start text went
    // earlier.
    if (slot != 0)
        if (eng::VideoPlayer* p = Player(slot); p && p->gameObject()->childCount() > 0)
            eng::Destroy(p->gameObject()->child(0));  // the empty-screen hint of A or B
    if (!StartTextG) return false;
    eng::Destroy(StartTextG);
    CanvasScene* hub = canSceScr.live();
    // True only if the start text was still there, the scene is "General" and the slot is 0; the
    // callers take this as the first file and choose its zoom from its shape.
    return hub && hub->SceneName == "General" && slot == 0;
}

float EventPanel::FirstFileZoom(eng::Vector2 size) {
    float shorter = std::min(size.x, size.y), longer = std::max(size.x, size.y);
    // Catches zero, negative and NaN sizes. The callers take the 0 as "keep the present zoom".
    if (!(shorter > 0) || !std::isfinite(longer)) return 0.f;
    // The squarer the file, the larger the zoom: 1920 x 1080 gives 0.5625 / 4.5 + 1 = 1.125, a
    // square about 1.22, and a very long strip barely more than 1.
    return shorter / longer / 4.5f + 1.f;
}

// ---- How a load shows its file ----

eng::Routine EventPanel::PrepareVideo(int slot, eng::Vector2 size) {
    OriTexSize = size;
    const bool firstFile = RemoveHints(slot);
    co_await eng::WaitForSeconds(kStep);

    if (firstFile) {
        // Has to come before Fit, which clamps this zoom and applies it with the new base size.
        if (float z = FirstFileZoom(size); z > 0) scaleV[slot] = z;
        co_await eng::WaitForSeconds(kStep);
    }
    Fit(slot, size);
    co_await eng::WaitForSeconds(kFitToPlay);
}

eng::Routine EventPanel::VideoStarted(int slot) {
    // The picture stays until the video plays in its place.
    ShowVideoDisplay(slot);
    co_await eng::WaitForSeconds(kStep);
}

void EventPanel::PictureRead(int slot) {
    if (eng::DisplayUGUI* d = displayUGUI[slot].live()) d->SetEnabled(false);
}

eng::Routine EventPanel::ShowPicture(int slot, eng::TextureRef<eng::Texture2D> tex, bool) {
    co_await eng::NextFrame();
    // The texture may have gone during the frame's wait; the start text and the fit are then left
    // as they were. The same check is repeated before the picture is set.
    if (!tex) co_return;
    const eng::Vector2 size(static_cast<float>(tex->width()), static_cast<float>(tex->height()));
    OriTexSize = size;
    // RemoveHints returns true only for slot 0, hence the fixed zoom index below.
    if (RemoveHints(slot))
        if (float z = FirstFileZoom(size); z > 0) scaleV[0] = z;
    co_await eng::NextFrame();

    Fit(slot, size);
    co_await eng::WaitForSeconds(kStep);
    // The picture is set after the fit, so it first appears at its final size.
    if (tex) SetPicture(slot, tex.get());
}

// ---- Fit and rotation ----

void EventPanel::ShowRImageRTextureAdjustment() { Fit(Slot(), OriTexSize); }

void EventPanel::Fit(int slot, eng::Vector2 size) {
    if (slot < 0 || slot >= kSlotCount) return;
    // Also guards the divisions below. Being negated, the tests reject NaN as well as zero and
    // negative sizes.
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
    // Opposite sign to the screen's own turn: at 90 the screen gets -90 and the menu 90.
    if (MenuWorld* menu = MenuWorldClone.live()) TurnZ(menu->transform(), angle);

    // Zero means not measured yet. The height of slot 0's parent is taken once and then serves as
    // the base length for all three slots, so a later change of that parent's height has no effect
    // here.
    if (LensSize == 0)
        if (eng::RectTransform* r0 = ShowRawImageRecT[0].live()) LensSize = r0->parentRect().height;

    const float r = size.y / size.x;
    // The shorter side becomes LensSize and the longer one follows the file's proportions. With
    // LensSize 1000, 1080 x 1920 gives 1000 x 1778 and 1920 x 1080 gives 1778 x 1000.
    SetShowRawImageSize[slot] = r > 1 ? eng::Vector2(LensSize, r * LensSize)
                                      : eng::Vector2(LensSize * size.x / size.y, LensSize);
    scaleV[slot] = std::clamp(scaleV[slot], MinImageSize, kMaxImageSize);

    if (doubleType != 0) {
        // Applied before the size is read back, because an empty neighbour is to receive the new
        // size, not the old one.
        ApplySlotSize(slot);
        const eng::Vector2 shown = SizeOf(rt);
        // An empty A or B takes the size of the one just fitted.
        if (TempPath[1].empty()) {
            SetSize(ShowRawImageRecT[1].live(), shown);
            // The base size is copied too, so that a later zoom of the empty screen keeps these
            // proportions.
            SetShowRawImageSize[1] = SetShowRawImageSize[2];
        }
        if (TempPath[2].empty()) {
            SetSize(ShowRawImageRecT[2].live(), shown);
            SetShowRawImageSize[2] = SetShowRawImageSize[1];
        }
        // Comes last because it reads the rectangles' current sizes, including the one an empty
        // screen was just given.
        DoubleZoom();
    } else {
        ApplySlotSize(0);
    }
}

void EventPanel::RotateShowRawImage() {
    int s = Slot();
    if (TempPath[s].empty()) return;
    // Steps through the angle table and wraps from the last entry to the first.
    selfAngInx[s] = (selfAngInx[s] + 1) % Angs.size();
    ShowRImageRTextureAdjustment();
}

void EventPanel::OnGyroscopeSwitch() {
    if (TempPath[0].empty()) return;
    if (doubleType != 0) {
        scaleV[1] = scaleV[2] = kDoubleZoom;
        SetSize(ShowRawImageRecT[1].live(), {kDoubleSide, kDoubleSide});
        SetSize(ShowRawImageRecT[2].live(), {kDoubleSide, kDoubleSide});
        // Positions the two equal squares: side by side, unturned or at right angles, the
        // container becomes 2000 x 1000 with A at -500 and B at 500.
        DoubleZoom();
        return;
    }
    if (float z = FirstFileZoom(OriTexSize); z > 0) scaleV[0] = z;
    ShowRImageRTextureAdjustment();
}

// ---- Green screen ----

void EventPanel::SwitchGreenMR(eng::Object* indicator) {
    // The start text is removed by the first load, so until then the switch has no effect.
    if (StartTextG) return;
    int s = Slot();
    isGreenMR[s] = !isGreenMR[s];
    // The same material goes to the picture and the video display, so the effect holds whichever
    // of them shows the file. Null takes it off both.
    std::shared_ptr<eng::Material> mat = isGreenMR[s] ? ChromaKeyMat : nullptr;
    if (eng::RawImage* picture = PictureImage(s)) picture->material = mat;
    if (eng::DisplayUGUI* d = displayUGUI[s].live()) d->material = mat;
    // The indicator is inverted: it is active while the green-screen mode is off. setGMRButActive
    // follows the same rule.
    if (indicator) indicator->SetActive(!isGreenMR[s]);
    // The report below is made only when the mode is switched on.
    if (!isGreenMR[s]) return;
    eng::Object* c0 = gameObject()->child(0);
    if (auto* report = c0 ? c0->GetComponent<gyroscope_Y>() : nullptr) report->CalibrateY("MRGreenmr");
}

void EventPanel::setGMRButActive(eng::Object* indicator) {
    if (StartTextG || !indicator) return;
    indicator->SetActive(!isGreenMR[Slot()]);
}

// ---- Scene ----

eng::Routine EventPanel::StartRoutine() {
    Init();
    co_await RestoreLastMedia(false);
}

// ---- Layout ----

eng::Routine EventPanel::SwitchScreenMode(int type) {
    if (type != 0) {
        // The outgoing screen is stopped and emptied first, because UnloadUnusedAssets can free
        // only textures that nothing refers to any more. The branch for the single layout keeps
        // the same order with slots 1 and 2.
        co_await StopSlotVideo(0);
        DestroyPicture(0);
        if (SingleScreenRecT) SingleScreenRecT->gameObject()->SetActive(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kSettle);

        if (DoubleScreenRecT) DoubleScreenRecT->gameObject()->SetActive(true);
        eng::RectTransform* a = ShowRawImageRecT[1].live();
        eng::RectTransform* b = ShowRawImageRecT[2].live();
        if (TempPath[0].empty() && TempPath[1].empty() && TempPath[2].empty()) {
            // Nothing to show: two empty screens of A's width, side by side or one above the other.
            if (a && b) {
                // With s = 500, side by side gives a container of 1000 x 500 with A at -250 and B
                // at 250; one above the other gives 500 x 1000 with A at 250 and B at -250
                // vertically.
                const float s = a->rect().width;
                const bool side = type == static_cast<int>(ScreenLayout::SideBySide);
                SetSize(DoubleScreenRecT.live(), side ? eng::Vector2(2 * s, s) : eng::Vector2(s, 2 * s));
                a->SetAnchoredPosition(side ? eng::Vector2(-s / 2, 0) : eng::Vector2(0, s / 2));
                b->SetAnchoredPosition(side ? eng::Vector2(s / 2, 0) : eng::Vector2(0, -s / 2));
            }
            DoubleZoom();
        }
        co_await OpenDoubleScreens(kOverlayPoll);
        // The scroll view is handed the new container only after the screens have been opened.
        if (eng::ScrollRect* sr = ScrollRectCom.live()) sr->content = DoubleScreenRecT;
    } else {
        co_await StopSlotVideo(1);
        co_await StopSlotVideo(2);
        DestroyPicture(1);
        DestroyPicture(2);
        if (DoubleScreenRecT) DoubleScreenRecT->gameObject()->SetActive(false);
        eng::Resources::UnloadUnusedAssets();
        co_await eng::WaitForSeconds(kSettle);

        currScreen = 0;
        if (SingleScreenRecT) SingleScreenRecT->gameObject()->SetActive(true);
        co_await OpenSingleScreen();
        if (eng::ScrollRect* sr = ScrollRectCom.live()) sr->content = SingleScreenRecT;
    }
    FinishLayoutSwitch();
}

void EventPanel::DoubleZoom() {
    auto angle = [this](int slot) { return Angs[selfAngInx[slot] % Angs.size()]; };
    // The qm:: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    qm::DoubleZoom(doubleType, DoubleScreenRecT.live(), ShowRawImageRecT[1].live(), angle(1),
                   ShowRawImageRecT[2].live(), angle(2));
}

// ---- Zoom buttons ----

void EventPanel::Zooming() {
    const int s = Slot();
    // ZoomType gives direction and strength: 1 takes a zoom of 1.00 to 1.01, -1 takes it to 0.99,
    // within the limits.
    scaleV[s] = std::clamp(scaleV[s] + ZoomType * kZoomStep, MinImageSize, kMaxImageSize);
    ApplySlotSize(s);
    // One screen has changed size, so both need new positions to stay in contact.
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
    // Keeps the distance from the fingers' midpoint to the screen's position. With the midpoint at
    // x 500 and the screen at 100 it is 400; when the midpoint moves to 520, OnDrag puts the
    // screen at 120, so it follows without a jump.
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
        // Keeps the scroll view from moving its content while two fingers zoom. OnEndDrag enables
        // it again.
        SetScrollEnabled(false);
        StartPinch();
        return;
    }
    // Forces a fresh measurement if a second finger joins this drag later.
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
        // A spread that grows by 100 pixels in a 0.02 s frame adds 100 * 0.02 * 0.15 = 0.3 to the
        // zoom. Fingers closing give a negative value and shrink the picture.
        const float grow = (d - tmpDis) * eng::Time::deltaTime() * kPinchGain;
        if (doubleType != 0) {
            // The drag's x picks the screen: on a display 2400 wide, 1300 zooms B, while 1200 or
            // less zooms A.
            const int slot = x > eng::Screen::width() / 2.f ? 2 : 1;
            scaleV[slot] = std::clamp(scaleV[slot] + grow, MinImageSize, kMaxImageSize);
            ApplySlotSize(slot);
            DoubleZoom();
        } else {
            scaleV[0] = std::clamp(scaleV[0] + grow, MinImageSize, kMaxImageSize);
            ApplySlotSize(0);
            const eng::Vector2 mid = (p0 + p1) * 0.5f;
            // Only the single screen follows the fingers; in the double layout DoubleZoom sets the
            // positions.
            if (eng::RectTransform* rt = ShowRawImageRecT[0].live())
                rt->SetLocalPosition(eng::Vector3(mid.x - OffsetX, mid.y - OffsetY, 0));
        }
        // The reference moves on with each event, so the next growth counts only the change since
        // this one.
        tmpDis = d;
        return;
    }
    // With one finger lifted the old reference no longer holds; a finger put down again starts a
    // new pinch.
    pinchLive_ = false;
    DragOneFinger(x, y);
}

void EventPanel::OnEndDrag(float, float) {
    SetScrollEnabled(true);
    pinchLive_ = false;
    // Drops a call still pending from an earlier drag, so quick drags in a row lead to one call,
    // 0.3 s after the last of them.
    CancelInvoke("OnEndDrag2");
    Invoke("OnEndDrag2", kGestureEnd);
    EndScrub();
}

}  // namespace qm
