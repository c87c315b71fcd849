/*
 * Coordinates a scene's overlays, screen slots, head tracking and eye cameras.
 * PlaybackState::currScreen links several parts: the menu and the gaze test set it, while the
 * loading overlay and the tracking toggle read it. Opened panels go on tmpObjs; the back key asks
 * the top one to close, and that panel takes itself off through PanelClose. Start waits briefly,
 * restores the lens separation and hands it to OnAdjustLens, the one place that computes the
 * camera rectangles.
 */
#include "shell/CanvasScene.h"

#include <algorithm>

#include "media/playback/PlaybackState.h"
#include "media/scenes/MiniCamCustom.h"
#include "platform/device/Application.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/net/Base64.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AdjustLensUI.h"
#include "shell/BrightnessAdjUI.h"
#include "shell/Menu.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "vrview/CanvasWorld.h"
#include "vrview/ColorAdjustEffect.h"
#include "vrview/gyroscope.h"
#include "vrview/gyroscope3D.h"

namespace qm {

namespace {

// Written by the first OnOpenMenu that finds the badge; from then on Awake removes the badge at
// scene start.
constexpr const char* kMenuBadgeKey = "Menu_RedDot_04";

void SetText(eng::Object* o, const std::string& text) {
    if (!o) return;
    if (eng::Text* t = o->GetComponent<eng::Text>()) t->text = text;
}

}  // namespace

void CanvasScene::Bind(eng::ClassBinder<CanvasScene>& b) {
    // These strings are what messages, timers and template bindings refer to: the lens panel sends
    // "OnAdjustLens" and OnQuit schedules "Quit2". Renaming one here breaks its callers at run
    // time, not at compile time.
    b.Method("OnQuit", &CanvasScene::OnQuit)
        .Method("Quit2", &CanvasScene::Quit2)
        .Method("OnLoadScenes", &CanvasScene::OnLoadScenes)
        .Method("OnLoadScenes2", &CanvasScene::OnLoadScenes2)
        .Method("OnCamPoint", &CanvasScene::OnCamPoint)
        .Method("OnGyrPause", &CanvasScene::OnGyrPause)
        .Method("OnAdjustLens", &CanvasScene::OnAdjustLens)
        .Method("OnOpenMenu", &CanvasScene::OnOpenMenu)
        .Method("OnPromptMsgButton", &CanvasScene::OnPromptMsgButton)
        .Method("SetCurrScreenForWorld", &CanvasScene::SetCurrScreenForWorld)
        .Method("OnOpenAdjustLens", &CanvasScene::OnOpenAdjustLens)
        .Method("OnOpenColorAdjust", &CanvasScene::OnOpenColorAdjust);
}

CanvasScene::CanvasScene() : enableButs(8, false), MenuWorldParentTs(3) {}

void CanvasScene::Awake() {
    if (eng::Prefs::HasKey(kMenuBadgeKey)) eng::Destroy(redDotG);
}

eng::Object* CanvasScene::Panel() const { return gameObject()->child(0); }

eng::Transform* CanvasScene::SlotAnchor() const {
    std::size_t slot = PlaybackState::currScreen;
    // The bound is the vector's real size, since a scene can replace the three slots made by the
    // constructor. Callers must handle null, which also stands for an anchor that is gone.
    if (slot >= MenuWorldParentTs.size()) return nullptr;
    return MenuWorldParentTs[slot].live();
}

// ---- Open-panel stack and back key ----

bool CanvasScene::IsOnStack(const eng::Object* g) const {
    return g && std::any_of(tmpObjs.begin(), tmpObjs.end(), [g](const eng::Ref<eng::Object>& e) { return e.get() == g; });
}

void CanvasScene::LeaveStack(eng::Object* g) {
    // Testing first keeps a repeated close quiet, because ObjsManage(false) logs a warning for a
    // panel that is not on the stack.
    if (IsOnStack(g)) ObjsManage(false, g);
}

CanvasScene* CanvasScene::Of(const eng::Component* c, Reach reach) {
    // The named lookup does not use the component, so it works with a null one; the null test
    // comes after it for that reason.
    if (reach == Reach::Named) {
        eng::Object* named = eng::Object::Find("CanvasScene");
        return named ? named->GetComponent<CanvasScene>() : nullptr;
    }
    if (!c) return nullptr;
    eng::Object* root = c->transform()->root()->gameObject();
    if (CanvasScene* hub = root->GetComponent<CanvasScene>()) return hub;
    if (reach == Reach::World)
        if (CanvasWorld* w = root->GetComponent<CanvasWorld>()) return w->canSceneScr.live();
    return nullptr;
}

// ---- PanelClose ----

void PanelClose::Cover(eng::Object* receiver) {
    if (!receiver) return;
    // Covering again after a lift works because lifted_ is cleared here. closed_ and left_ are not
    // reset anywhere, so one PanelClose serves one close.
    receiver_ = receiver;
    covered_ = true;
    lifted_ = false;
    receiver->SendMessage("OnSysUIShow", true);
}

bool PanelClose::Close() {
    if (closed_) return false;
    closed_ = true;
    return true;
}

void PanelClose::Leave(CanvasScene* hub, eng::Object* panel) {
    if (left_ || !hub) return;
    // The step counts as done even if the panel was not on the stack, so an entry pushed after
    // this is not removed by a later Leave.
    left_ = true;
    hub->LeaveStack(panel);
}

void PanelClose::Lift() {
    if (!covered_ || lifted_) return;
    lifted_ = true;
    if (eng::Object* r = receiver_.live()) r->SendMessage("OnSysUIShow", false);
}

void PanelClose::Lift(eng::Object* receiver) {
    // Unlike the overload without a parameter, this one does not ask for an earlier Cover. It uses
    // up the lift even for a null receiver, and a following Lift() then does nothing.
    if (lifted_) return;
    lifted_ = true;
    if (receiver) receiver->SendMessage("OnSysUIShow", false);
}

bool PanelClose::CloseAll(CanvasScene* hub, eng::Object* panel) {
    // Close is the gate for the other two steps. With a null hub the result is still true, but a
    // stacked panel keeps its entry until Leave is called with a hub.
    if (!Close()) return false;
    Leave(hub, panel);
    Lift();
    return true;
}

void CanvasScene::ObjsManage(bool isOpen, eng::Object* g) {
    if (isOpen) {
        if (g)
            tmpObjs.emplace_back(g);
        else
            eng::Log::Warning("ObjsManage(): null obj not pushed");
        return;
    }
    eng::Ref<eng::Object> r(g);
    // The search runs from the bottom, so with A, B, A on the stack, removing A leaves B, A.
    auto it = std::find(tmpObjs.begin(), tmpObjs.end(), r);
    if (!g || it == tmpObjs.end()) {
        eng::Log::Warning(std::string("ObjsManage(): 不存在的obj: ") + (g ? g->ToString() : "null"));
        return;
    }
    tmpObjs.erase(it);
}

void CanvasScene::OnQuit() {
    if (ShowingMsgClone || ShowingMsgClone2) return;  // the back key never closes a prompt
    if (!tmpObjs.empty()) {
        if (eng::Object* top = tmpObjs.back().live()) {
            // The entry is not popped here. The panel's own OnClose has to leave the stack,
            // otherwise further back presses keep going to the same panel.
            top->SendMessage("OnClose");
        } else {
            // A destroyed panel on top empties the whole stack. This press is used up by that, and
            // the next one with an empty stack starts the exit sequence.
            tmpObjs.clear();
            eng::Log::Error("ddd Error: OnQuit(): tmpObjs[^1] = null");
        }
        return;
    }
    // Every press opens a new 2-s window, so only a second press within 2 s of the previous quits.
    CancelInvoke("Quit2");
    Invoke("Quit2", 2.f);
    // Presses at 0 s and 1.5 s quit. With presses at 0 s and 2.5 s, Quit2 has set the count back
    // to 0 at 2 s, so the second counts as a first press again.
    if (quitCount == 1) {
        eng::Application::Quit();
        eng::Log::Info("已退出软件");
        return;
    }
    // Set before the toast is made, so the double press still works when the toast template is
    // missing.
    quitCount = 1;
    eng::Object* toast = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PromptBlackBox"), transform());
    if (!toast) return;
    SetText(toast->child(0), StartScene::isSelectLanCN ? "再按一次返回键退出" : "Press the back button again to exit.");
    eng::Destroy(toast, 3.f);
}

void CanvasScene::Quit2() { quitCount = 0; }

// ---- Prompt dialogs ----

void CanvasScene::OnPromptMsgButton(std::string str) {
    eng::Object* o = eng::Resources::Instantiate(PromptMsgButtonPre, transform());
    // OnQuit tests this handle to ignore the back key while the prompt is up. A newer prompt takes
    // over the handle without destroying the earlier one.
    ShowingMsgClone = o;
    if (!o) return;
    if (PromptMsgButton* p = o->GetComponent<PromptMsgButton>()) p->SetString(str, "", "");
}

eng::Button* CanvasScene::OnPromptMsgButton2(std::string str, std::string butStr, std::string butStr2) {
    eng::Object* o = eng::Resources::Instantiate(PromptMsgButton2Pre, transform());
    ShowingMsgClone2 = o;
    if (!o) return nullptr;
    PromptMsgButton* p = o->GetComponent<PromptMsgButton>();
    // Null also comes back when the clone has no PromptMsgButton or its action button is gone, so
    // callers must test the result before attaching anything.
    if (!p) return nullptr;
    p->SetString(str, butStr, butStr2);
    return p->FuncButton.live();
}

// ---- Loading and error overlays ----

void CanvasScene::LoadingVoideoShow(bool isShow, bool isError, std::string msg) {
    if (isShow) {
        // Repeated shows reuse the overlay and at most change its text. The view part therefore
        // stays under the anchor of the slot that was current when the overlay was made.
        if (!LoadingVoideoClone) {
            eng::Object* o = eng::Resources::Instantiate(LoadingVoideoPre, transform());
            LoadingVoideoClone = o;
            LoadingVoideoCameraClone = o ? o->child(0) : nullptr;
            if (eng::Object* cam = LoadingVoideoCameraClone.live()) {
                if (eng::Transform* anchor = SlotAnchor())
                    cam->transform()->SetParent(anchor, false);  // keeps its local placement under the anchor
                else
                    eng::Log::Warning("ddd LoadingVoideoShow(): no anchor for slot " +
                                      std::to_string(PlaybackState::currScreen));
            }
        }
        // Loading and error overlays exclude each other: showing one destroys the other.
        eng::Destroy(FormatErrorClone);
        if (!msg.empty())
            if (eng::Object* cam = LoadingVoideoCameraClone.live()) SetText(cam->child(0), msg);
        return;
    }
    if (isError) {
        // An error overlay that is already up is reused where it is, even if the current slot has
        // changed since; an empty message leaves its text alone.
        if (!FormatErrorClone) {
            eng::Transform* anchor = SlotAnchor();
            if (!anchor) {
                eng::Log::Warning("ddd LoadingVoideoShow(): no anchor for slot " +
                                  std::to_string(PlaybackState::currScreen));
                anchor = transform();
            }
            FormatErrorClone = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/FormatError"), anchor);
        }
        if (!msg.empty()) SetText(FormatErrorClone.live(), msg);
    }
    // The view part was moved out of the overlay to the slot anchor, so destroying the overlay
    // alone would leave it in the view.
    eng::Destroy(LoadingVoideoClone);
    eng::Destroy(LoadingVoideoCameraClone);
}

// ---- Scene switch ----

void CanvasScene::OnLoadScenes(std::string str) { StartCoroutine(OnLoadScenes2(str)); }

// The scene name is taken by value because the coroutine suspends before using it, and a reference
// could dangle by then. The message goes out first, so the receiver has 0.2 s (camera) or 0.1 s
// (panel) to react before assets are unloaded and the scene is replaced.
eng::Routine CanvasScene::OnLoadScenes2(std::string str) {
    if (MiniCamCustom* cam = mcc.live()) {
        cam->SendMessage("OnLoadScenes");
        co_await eng::WaitForSeconds(0.2f);
    } else {
        if (eng::Object* panel = Panel()) panel->SendMessage("OnLoadScenes");
        co_await eng::WaitForSeconds(0.1f);
    }
    eng::Resources::UnloadUnusedAssets();
    co_await eng::WaitForEndOfFrame();
    eng::SceneManager::LoadScene(str);
}

// ---- Screen menu ----

void CanvasScene::OnOpenMenu(int inx) {
    if (redDotG) {
        eng::Destroy(redDotG);
        eng::Prefs::SetInt(kMenuBadgeKey, 1);
    }
    // An index outside 0 to 2 keeps the previous slot, and the menu still opens. Without the test
    // the cast to a byte would turn -1 into 255, a slot with no anchor.
    if (inx >= 0 && inx < 3)
        PlaybackState::currScreen = static_cast<std::uint8_t>(inx);
    else
        eng::Log::Warning("ddd OnOpenMenu(): no screen slot " + std::to_string(inx));
    if (CanvasWorld* w = canWorldScr.live()) w->OnMenuWorldClose();
    eng::Object* o = eng::Resources::Instantiate(MenuButsPre, transform());
    menuScrClone = o ? o->GetComponent<Menu>() : nullptr;
    // The menu receives the hub, the panel and the button switches here; menuScrClone follows the
    // newest menu and does not close an older one.
    if (Menu* m = menuScrClone.live()) m->OnInit(this, Panel(), enableButs, SceneName == "MR_PS");
}

// ---- Gaze slot ----

void CanvasScene::SetCurrScreenForWorld() {
    eng::Transform* pos = CameraRayPosT.live();
    eng::Transform* ray = CameraRayT.live();
    if (!pos || !ray) return;
    // The world position is copied so that localPosition() below gives the gaze point in the
    // border markers' own frame. The comparison then holds however the canvas is turned, provided
    // the markers share one parent.
    pos->SetPosition(ray->position());
    switch (PlaybackState::doubleType) {
        // With the side-by-side border at x = 0, a gaze at -0.3 picks slot 1, and 0 or more picks
        // slot 2. For top and bottom, a gaze below the border picks slot 2, and one on it or above
        // picks slot 1. Other layouts leave the slot unchanged.
        case 1:
            if (eng::Transform* lr = ABPosLRT.live())
                PlaybackState::currScreen = pos->localPosition().x < lr->localPosition().x ? 1 : 2;
            break;
        case 2:
            if (eng::Transform* ud = ABPosUDT.live())
                PlaybackState::currScreen = pos->localPosition().y < ud->localPosition().y ? 2 : 1;
            break;
        default:
            break;
    }
}

// ---- Relays ----

void CanvasScene::OnCamPoint(bool isLockRotateX) {
    // The active scene's name decides here, not the SceneName field. In the flat scene the panel
    // is sent the current tracking state, so the call re-centres without toggling anything.
    if (eng::SceneManager::ActiveSceneName() != "SceneGeneral") {
        if (eng::Object* g = gyroscopeG.live())
            if (gyroscope3D* g3 = g->GetComponent<gyroscope3D>()) g3->OnCamPoint(false, isLockRotateX);
        return;
    }
    // The flat scene has no tracking to re-centre: the panel resets its zoom instead.
    if (eng::Object* panel = Panel()) panel->SendMessage("OnGyroscopeSwitch", isGyroscopeOn);
}

void CanvasScene::OnGyrPause(bool isPause) {
    eng::Object* g = gyroscopeG.live();
    if (!g) return;
    // The 3D tracker handles the pause itself, while the flat one is switched off as a component.
    // isGyroscopeOn stays as it is, so the user's choice outlasts the pause.
    if (gyroscope3D* g3 = g->GetComponent<gyroscope3D>())
        g3->OnPause(isPause);
    else if (gyroscope* g2 = g->GetComponent<gyroscope>())
        g2->SetEnabled(!isPause);
}

bool CanvasScene::OnGyroscopeSwitch(bool isGet) {
    if (isGet) return isGyroscopeOn;
    std::size_t slot = PlaybackState::currScreen;
    // With no file in the current slot the toggle is refused, and the caller gets the old state
    // back.
    if (slot >= PlaybackState::TempPath.size() || PlaybackState::TempPath[slot].empty()) return isGyroscopeOn;
    isGyroscopeOn = !isGyroscopeOn;
    if (eng::Object* g = gyroscopeG.live()) {
        // The 3D tracker is told directly. With the flat one the message goes to the playback
        // panel instead.
        if (g->GetComponent<gyroscope3D>())
            g->SendMessage("OnGyroscopeSwitch", isGyroscopeOn);
        else if (g->GetComponent<gyroscope>())
            if (eng::Object* panel = Panel()) panel->SendMessage("OnGyroscopeSwitch", isGyroscopeOn);
    }
    return isGyroscopeOn;
}

// ---- Eye viewports ----

void CanvasScene::Start() { StartCoroutine(Start2()); }

eng::Routine CanvasScene::Start2() {
    co_await eng::WaitForSeconds(0.02f);
    if (eng::RectTransform* self = gameObject()->rectTransform()) {
        float half = self->rect().width * 0.5f;
        // The masks split the hub's width in canvas units, whereas screenRect below is in pixels;
        // the two must not be mixed.
        for (eng::RectTransform* mask : {LensRMask.live(), LensLMask.live()})
            if (mask) mask->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, half);
    }
    screenRect = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    const char* key = AdjustLensKey(SceneName == "GeneralLR");
    // A saved separation wins. Otherwise a screen narrower than 2:1 starts with two squares that
    // fill its width: 1920 x 1080 gives 960 / 1080, about 0.89. On wider screens the field keeps
    // its value.
    if (eng::Prefs::HasKey(key))
        AdjustLensV = eng::Prefs::GetFloat(key, AdjustLensV);
    else if (screenRect.x / screenRect.y < 2)
        AdjustLensV = screenRect.x * 0.5f / screenRect.y;
    OnAdjustLens(AdjustLensV);
}

namespace {

// A pixel rectangle of the screen (origin bottom-left) as the camera's normalised rectangle. Taken
// against the screen size the hub placed for, which is what the eye cameras draw into.
void SetEyeRect(eng::Camera* cam, const eng::Rect& px, const eng::Vector2& screen) {
    if (!cam) return;
    cam->rect = {px.x / screen.x, px.y / screen.y, px.width / screen.x, px.height / screen.y};
}

}  // namespace

void CanvasScene::OnAdjustLens(float v) {
    // Written as a negated comparison so that NaN is rejected too, along with zero and negative
    // values.
    if (!(v > 0)) {
        eng::Log::Warning("ddd OnAdjustLens(): separation " + std::to_string(v) + " ignored");
        return;
    }
    // Asked before the start placement took the screen size: take it now.
    if (!(screenRect.x > 0 && screenRect.y > 0))
        screenRect = {static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height())};
    const float w = screenRect.x, h = screenRect.y;
    // Two squares of height h * s must fit side by side. On 2400 x 1080 the cap is about 1.11, so
    // a request for 1.3 is reduced to that. On screens of 2:1 or narrower the cap is at most 1,
    // and the first branch below is not reached.
    AdjustLensV = std::min(w * 0.5f / h, v);
    centerpoint = {w * 0.5f, h * 0.5f};
    const float s = AdjustLensV;
    eng::RectTransform* markL = LensRecControlL.live();
    eng::RectTransform* markR = LensRecControlR.live();
    eng::Transform* control = LensControlT.live();
    if (s > 1) {
        // Lenses apart: full-height squares centred on the markers.
        if (markR) markR->SetAnchoredPosition({s * adjProportion, 0});
        if (markL) markL->SetAnchoredPosition({-s * adjProportion, 0});
        // The scale has to be back at 1 before the marker positions are read, because the markers
        // are children of this transform and an earlier, smaller scale would pull them inwards.
        if (control) control->SetLocalScale({1, 1, 1});
        // Marker world positions are used as screen pixels, which needs a canvas where one unit is
        // one pixel. A marker at x = 1800 on a screen 1080 high gives a square from 1260 to 2340.
        if (markL) SetEyeRect(camL.live(), {markL->position().x - h / 2, 0, h, h}, screenRect);
        if (markR) SetEyeRect(camR.live(), {markR->position().x - h / 2, 0, h, h}, screenRect);
    } else {
        // Lenses together: smaller squares that meet at the screen centre.
        if (markR) markR->SetAnchoredPosition({adjProportion, 0});
        if (markL) markL->SetAnchoredPosition({-adjProportion, 0});
        if (control) control->SetLocalScale({s, s, s});
        // For 1920 x 1080 and s = 0.5, d is 540: the left square spans x 420 to 960, the right one
        // 960 to 1500, and both span y 270 to 810.
        const float d = h * s;
        SetEyeRect(camL.live(), {w / 2 - d, h / 2 - d / 2, d, d}, screenRect);
        SetEyeRect(camR.live(), {w / 2, h / 2 - d / 2, d, d}, screenRect);
    }
    const float k = s > 1 ? 1.f : s;  // the scale LensControlT was given
    const eng::Vector3 scale(k, k, k);
    // The visible marks are placed last because both branches above move or scale the markers.
    // They get the scale explicitly so that they match LensControlT.
    if (eng::RectTransform* lens = LensRecL.live(); lens && markL) {
        lens->SetPosition(markL->position());
        lens->SetLocalScale(scale);
    }
    if (eng::RectTransform* lens = LensRecR.live(); lens && markR) {
        lens->SetPosition(markR->position());
        lens->SetLocalScale(scale);
    }
}

void CanvasScene::OnOpenAdjustLens() {
    eng::Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/AdjustLensUI"), transform());
    AdjustLensUI* panel = o ? o->GetComponent<AdjustLensUI>() : nullptr;
    if (!panel) {
        eng::Log::Error("ddd OnOpenAdjustLens(): no lens panel in Prefabs/AdjustLensUI");
        // A clone without the panel component could not answer "OnClose", so it is removed before
        // it gets on the stack.
        eng::Destroy(o);
        return;
    }
    // The push is done here because the panel does not stack itself; its OnClose removes the entry
    // through CloseAll.
    ObjsManage(true, o);
    panel->OnInit(this, AdjustLensV, SceneName == "GeneralLR");
}

void CanvasScene::OnOpenColorAdjust() {
    eng::Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/BrightnessAdjUI"), transform());
    BrightnessAdjUI* panel = o ? o->GetComponent<BrightnessAdjUI>() : nullptr;
    if (!panel) {
        eng::Log::Error("ddd OnOpenColorAdjust(): no colour panel in Prefabs/BrightnessAdjUI");
        eng::Destroy(o);
        return;
    }
    ObjsManage(true, o);
    auto effectOf = [](const eng::Ref<eng::Camera>& cam) -> ColorAdjustEffect* {
        eng::Camera* c = cam.live();
        return c ? c->gameObject()->GetComponent<ColorAdjustEffect>() : nullptr;
    };
    // Either effect may be null, when a camera is gone or carries none; the panel's OnInit accepts
    // that.
    panel->OnInit(effectOf(camL), effectOf(camR));
}

// ---- Identity text ----

std::string CanvasScene::pnname(bool ishandls, std::string sn) const {
    // Without a saved account the text starts with a comma, so the number of separators stays the
    // same. The device name comes last, where a comma inside it does not shift the fields before
    // it.
    std::string account = eng::Prefs::GetString("phoneNumber", "");
    std::string text = ishandls ? account + "," + eng::SystemInfo::deviceUniqueIdentifier()
                                : account + "," + sn + "," + eng::SystemInfo::deviceUniqueIdentifier() + "," +
                                      eng::SystemInfo::deviceName();
    return eng::base64::Encode(text);
}

}  // namespace qm
