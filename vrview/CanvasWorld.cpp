/*
 * Turns button edges, head swings and messages into three actions: opening or closing one world
 * menu, sliding it between screen slots, and recentring the view. Update feeds OnVRBoxClick, which
 * leaves the decision to two named timers, OnCamPoint for a hold and _OnDoubleClick for a burst of
 * clicks. MenuWorldClone is the state that most paths branch on: OpenAt sets it, OnMenuWorldClose
 * clears it, and while it is set presses go to the object under the camera ray. The enabled flag
 * of the panel image also records that a press is still being handled.
 */
#include "vrview/CanvasWorld.h"

#include <cmath>

#include "media/playback/PlaybackState.h"
#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "vrview/WorldCursor.h"
#include "vrview/gyroscope3D.h"

namespace qm {

bool CanvasWorld::EPanelButToOcc = false;
std::string CanvasWorld::NewFolderPath;
std::string CanvasWorld::OldFolderPath = "1";

namespace {

const bool kReset = eng::Statics::Register([] {
    CanvasWorld::EPanelButToOcc = false;
    CanvasWorld::NewFolderPath.clear();
    CanvasWorld::OldFolderPath = "1";
});

// Frame length at which a yaw rate counts at face value: a frame of 0.032 s doubles it, so
// kShakeStep compares turning per frame, not the plain rate.
constexpr float kFrameFactorSeconds = 0.016f;
const eng::Vector3 kCursorPos{0, 0, -90};

void SetActive(const eng::Ref<eng::Object>& g, bool on) {
    if (eng::Object* o = g.live()) o->SetActive(on);
}

}  // namespace

// Timers and messages find methods by these strings, so renaming one means changing each call that
// spells it.
void CanvasWorld::Bind(eng::ClassBinder<CanvasWorld>& b) {
    b.Method("OnVRBoxClick", &CanvasWorld::OnVRBoxClick)
        .Method("MenuWorldOX", &CanvasWorld::MenuWorldOX)
        .Method("MenuWorldOXInx", &CanvasWorld::MenuWorldOXInx)
        .Method("OnMenuWorldClose", &CanvasWorld::OnMenuWorldClose)
        .Method("SwitchABScreenForMenuWorld", &CanvasWorld::SwitchABScreenForMenuWorld)
        .Method("OnCamPoint", &CanvasWorld::OnCamPoint)
        .Method("_OnDoubleClick", &CanvasWorld::_OnDoubleClick)
        .Method("moveMenuing", &CanvasWorld::moveMenuing)
        .Method("collect", &CanvasWorld::collect);
}

void CanvasWorld::Start() {
    // Both start equal, so the first ShakeTest compares against a real rate rather than zero.
    gyrA = gyrB = eng::Input::gyro.rotationRate().y * (eng::Time::deltaTime() / kFrameFactorSeconds);
}

void CanvasWorld::Update() {
    // Down first: a press and a release seen in one frame count as the press only.
    if (eng::Input::GetButtonDown("Fire1"))
        OnVRBoxClick(true);
    else if (eng::Input::GetButtonUp("Fire1"))
        OnVRBoxClick(false);
    if (!InitSet::isVRBoxBut && InitSet::isShakeMenu) ShakeTest();
}

// ---- Button decoding ----

void CanvasWorld::OnVRBoxClick(bool isDown) {
    if (isDown) {
        // Stays disabled until the press is resolved; the release branch reads this flag together
        // with the pending timer to recognise a finished hold.
        SetPanelButEnabled(false);
        if (MenuWorldClone) {
            if (!InitSet::isVRBoxBut)
                if (eng::Transform* c = CursorT.live())
                    if (WorldCursor* wc = c->gameObject()->GetComponent<WorldCursor>()) wc->OnClicked();
            eng::RaycastHit hit;
            if (CastRay(hit)) hit.gameObject->SendMessage("OnRayDown");
            return;
        }
        Invoke("OnCamPoint", kLongPressSeconds);
        return;
    }

    if (MenuWorldClone) {
        eng::RaycastHit hit;
        // The result outlives this call: MenuWorldOX reads isHited and leaves the menu open after
        // a release on an object.
        isHited = CastRay(hit);
        if (isHited) {
            hit.gameObject->SendMessage("OnRayUp", hit);
            SetPanelButEnabled(true);
            return;
        }
    } else if (PanelButDisabled() && !IsInvoking("OnCamPoint")) {
        // The long press has fired while the button was down: its release is no click.
        SetPanelButEnabled(true);
        return;
    }
    CancelInvoke("OnCamPoint");
    ++clickCount;
    // Restarting the window makes it run from the last release: releases at 0 s and 0.3 s give one
    // call at 0.75 s, with clickCount at 2.
    CancelInvoke("_OnDoubleClick");
    Invoke("_OnDoubleClick", kClickWindowSeconds);
}

// Runs once per burst of clicks, single ones included. It must zero clickCount, or the next single
// click would count as a double.
void CanvasWorld::_OnDoubleClick() {
    if (clickCount < 2) {
        MenuWorldOX();
    } else {
        eng::RaycastHit hit;
        if (!CastRay(hit) || hit.gameObject->name() == "Panel") OnCamPoint();
    }
    clickCount = 0;
    SetPanelButEnabled(true);
}

bool CanvasWorld::CastRay(eng::RaycastHit& hit) const {
    hit = {};
    eng::Transform* cam = cameraT.live();
    if (!cam) return false;
    return eng::Physics::Raycast(eng::Ray(cam->position(), cam->forward()), hit, kRayLength, kRayLayerMask) &&
           hit.gameObject.live();
}

void CanvasWorld::SetPanelButEnabled(bool on) const {
    if (eng::UiImage* img = _EventPanelBut.live()) img->SetEnabled(on);
}

bool CanvasWorld::PanelButDisabled() const {
    eng::UiImage* img = _EventPanelBut.live();
    return img && !img->enabled();
}

// ---- Head shake ----

void CanvasWorld::ShakeTest() {
    const float dt = eng::Time::unscaledDeltaTime();
    gyrA = eng::Input::gyro.rotationRate().y * (dt / kFrameFactorSeconds);
    if (Countdown >= 0) {
        // Once below zero it stays there until the next reversal re-arms it, so an expired window
        // clears the count just once.
        Countdown -= dt;
        if (Countdown < 0) shakeCount = 0;
    }
    if (std::fabs(gyrA - gyrB) <= kShakeStep) return;
    isPositive = gyrA > gyrB;
    gyrB = gyrA;
    // A change in the direction of the last counted reversal only moves the reference.
    if (isPositive == _isPositive) return;
    ++shakeCount;
    if (shakeCount >= 3 && Countdown > 0) {
        // Drops an earlier hit, which would otherwise stop MenuWorldOX from closing the menu.
        isHited = false;
        if (!NewFolderPath.empty()) MenuWorldOX();
        shakeCount = 0;
    }
    Countdown = kShakeWindowSeconds;
    _isPositive = isPositive;
}

// ---- World menu ----

eng::Transform* CanvasWorld::Anchor(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(MenuWorldParentTs.size())) return nullptr;
    return MenuWorldParentTs[static_cast<std::size_t>(slot)].live();
}

void CanvasWorld::HideOpenMenuButtons() const {
    if (!OpenMenuPanelGs[0]) return;
    if (PlaybackState::doubleType != 0) {
        SetActive(OpenMenuPanelGs[1], false);
        SetActive(OpenMenuPanelGs[2], false);
    } else {
        SetActive(OpenMenuPanelGs[0], false);
    }
}

void CanvasWorld::CloseScreenMenu() const {
    if (CanvasScene* hub = canSceneScr.live())
        if (Menu* m = hub->menuScrClone.live()) m->OnClose();
}

bool CanvasWorld::OpenAt(int slot) {
    eng::Transform* anchor = Anchor(slot);
    if (!anchor) {
        eng::Log::Warning("ddd CanvasWorld: no world-menu anchor for slot " + std::to_string(slot));
        return false;
    }
    eng::Object* o = eng::Resources::Instantiate(MenuWorldPre, anchor, false);
    if (!o) return false;
    o->transform()->SetLocalPosition(eng::Vector3::zero());
    o->transform()->SetLocalRotation(eng::Quaternion::identity());
    MenuWorldClone = o->transform();
    if (MenuWorld* m = o->GetComponent<MenuWorld>()) {
        CanvasScene* hub = canSceneScr.live();
        m->OnInit(this, CloseMenuWorldPosT.live(), hub ? hub->enableButs : std::vector<bool>{});
    }
    if (eng::Transform* c = CursorT.live()) {
        c->gameObject()->SetActive(true);
        c->SetLocalPosition(kCursorPos);
    }
    return true;
}

void CanvasWorld::MenuWorldOX() {
    if (MenuWorldClone) {
        if (!isHited) OnMenuWorldClose();
        return;
    }
    HideOpenMenuButtons();
    CloseScreenMenu();
    // currScreen is read as the slot just below, so the hub has to act first.
    if (PlaybackState::doubleType != 0)
        if (CanvasScene* hub = canSceneScr.live()) hub->SetCurrScreenForWorld();
    if (!OpenAt(PlaybackState::currScreen)) return;
    if (eng::ScrollRect* s = ScrollRectCom.live()) s->SetEnabled(false);
}

void CanvasWorld::MenuWorldOXInx(int inx) {
    if (MenuWorldClone) return;
    // Checked before the cast to an 8-bit value, where -1 would turn into 255.
    if (inx < 0 || inx > 2) {
        eng::Log::Warning("ddd MenuWorldOXInx(): no screen slot " + std::to_string(inx));
        return;
    }
    HideOpenMenuButtons();
    CloseScreenMenu();
    PlaybackState::currScreen = static_cast<std::uint8_t>(inx);
    OpenAt(inx);
}

void CanvasWorld::OnMenuWorldClose() {
    ++menuWorldCloseCount;
    eng::Transform* menu = MenuWorldClone.live();
    if (!menu) return;
    if (eng::Transform* c = CursorT.live()) c->gameObject()->SetActive(false);
    eng::Destroy(menu->gameObject());
    // Destruction is deferred to the end of the frame, so the reference is emptied here to make
    // the menu count as closed at once.
    MenuWorldClone = nullptr;
    if (eng::ScrollRect* s = ScrollRectCom.live()) s->SetEnabled(true);
    if (OpenMenuPanelGs[0]) {
        if (PlaybackState::currScreen != 0) {
            SetActive(OpenMenuPanelGs[1], true);
            SetActive(OpenMenuPanelGs[2], true);
        } else {
            SetActive(OpenMenuPanelGs[0], true);
        }
    }
    SetPanelButEnabled(true);
    Invoke("collect", kCollectDelaySeconds);
}

void CanvasWorld::collect() {
    eng::Resources::UnloadUnusedAssets();
    eng::Resources::CollectGarbage();
}

void CanvasWorld::SwitchABScreenForMenuWorld(int toinx) {
    eng::Transform* menu = MenuWorldClone.live();
    eng::Transform* anchor = Anchor(toinx);
    if (!menu || !anchor) return;
    // Keep the world position: the menu then glides from where it hangs to the new anchor.
    menu->SetParent(anchor, true);
    // A second switch during a glide only changes the parent; the running timer reads the local
    // position anew and heads for the new anchor.
    if (!IsInvoking("moveMenuing")) InvokeRepeating("moveMenuing", kGlidePeriodSeconds, kGlidePeriodSeconds);
}

void CanvasWorld::moveMenuing() {
    eng::Transform* menu = MenuWorldClone.live();
    if (!menu) {
        CancelInvoke("moveMenuing");
        return;
    }
    // Each tick covers a share of the remaining distance. With a 0.02-s frame t is 0.6, so 100
    // units shrink to 40, 16, 6.4, 2.56, 1.024 and 0.41, which is under 1 and snaps to zero; the
    // snap is also what ends the timer. Frames of 1/30 s or longer clamp t to 1 and arrive in one
    // tick.
    const float t = eng::Mathf::Clamp01(eng::Time::deltaTime() * kGlideRate);
    eng::Vector3 p = eng::Vector3::Lerp(menu->localPosition(), eng::Vector3::zero(), t);
    if (p.Magnitude() < 1) {
        p = eng::Vector3::zero();
        CancelInvoke("moveMenuing");
    }
    menu->SetLocalPosition(p);
}

// ---- Recentre ----

void CanvasWorld::OnCamPoint() {
    CanvasScene* hub = canSceneScr.live();
    if (!hub || hub->SceneName != "General") {
        if (eng::Transform* cam = cameraT.live())
            if (gyroscope3D* g3 = cam->gameObject()->GetComponent<gyroscope3D>())
                g3->OnCamPoint(!InitSet::isVRBoxBut, false);
        return;
    }
    // The flat scene has no tracking to recentre: the panel resets its picture, unless the menu is open.
    if (!MenuWorldClone) eng::SendMessage(EventPanelG, "OnGyroscopeSwitch");
}

}  // namespace qm
