/*
 * Runs the screen menu from OnInit to OnClose. OnInit stores the hub and the panel, applies the
 * button flags and then brings badges, slot selector, heart and indicators up to date; the
 * handlers rely on what it stored. Commands leave as named messages to the panel or the hub, while
 * new screens are instantiated under the scene canvas. The current slot is not kept here: it lives
 * in PlaybackState::currScreen, and CurrentPath reads it anew on each call, so the heart and the
 * favourite toggle follow a slot change.
 */
#include "shell/Menu.h"

#include <algorithm>

#include "media/library/CollectPanel.h"
#include "media/playback/EventPanelPS.h"
#include "media/playback/PlaybackState.h"
#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"

namespace qm {

namespace {

const eng::Color kSlotChosen(0, 1, 1, 1);
const eng::Color kSlotOther(0, 0.5f, 0.5f, 1);

}  // namespace

void Menu::Bind(eng::ClassBinder<Menu>& b) {
    b.Method("DetectCollect", &Menu::DetectCollect)
        .Method("OnButtonClick_EventPanel", &Menu::OnButtonClick_EventPanel)
        .Method("OnButtonClick_CanvasScene", &Menu::OnButtonClick_CanvasScene)
        .Method("OnCamPoint", &Menu::OnCamPoint)
        .Method("OnOpen3DScenes", &Menu::OnOpen3DScenes)
        .Method("OnNextPlay", &Menu::OnNextPlay)
        .Method("OnGyroscopeSwitch", &Menu::OnGyroscopeSwitch)
        .Method("OnClose", &Menu::OnClose)
        .Method("OnOpenCollect", &Menu::OnOpenCollect)
        .Method("OnImport", &Menu::OnImport)
        .Method("OnCollect", &Menu::OnCollect)
        .Method("OnOpenInstructions", &Menu::OnOpenInstructions)
        .Method("OnOpenSetting", &Menu::OnOpenSetting)
        .Method("SwitchGreenMR", &Menu::SwitchGreenMR)
        .Method("SwitchToDouble", &Menu::SwitchToDouble)
        .Method("SwitchABScreen", &Menu::SwitchABScreen)
        .Method("OtherLink", &Menu::OtherLink);
}

// ---- Helpers ----

CanvasScene* Menu::Hub() const {
    // The hub given to OnInit comes first; the search through CanvasScene::Of serves a menu that
    // was given none or whose hub is gone.
    if (CanvasScene* hub = cSceneScr.live()) return hub;
    return CanvasScene::Of(this);
}

eng::Object* Menu::Panel() const { return EventPanelG.live(); }

eng::Transform* Menu::SceneCanvas() const {
    if (CanvasScene* hub = cSceneScr.live()) return hub->transform();
    return gameObject()->transform()->root();
}

std::string Menu::CurrentPath() const {
    // Slots 0 to 2 exist in either array. Callers take an empty result as "no file shown" and skip
    // the heart.
    const auto& slots = isPsScene ? EventPanelPS::TempPath : PlaybackState::TempPath;
    std::size_t slot = PlaybackState::currScreen;
    return slot < slots.size() ? slots[slot] : std::string();
}

eng::Object* Menu::Entry(int i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= enableButtonGs.size()) return nullptr;
    return enableButtonGs[static_cast<std::size_t>(i)].live();
}

eng::Object* Menu::GreenIndicator() const {
    eng::Object* entry = Entry(kGreenScreenEntry);
    return entry ? entry->child(0) : nullptr;
}

bool Menu::HasScreen(const eng::TemplateRef& pre, const char* who) {
    if (!pre.empty() && eng::Resources::HasTemplate(pre.path)) return true;
    eng::Log::Warning(std::string("ddd ") + who + "(): no template \"" + pre.path + "\"");
    return false;
}

eng::Object* Menu::OpenScreen(const eng::TemplateRef& pre, const char* who) {
    // The template is checked before anything is made, so a null result leaves the canvas as it
    // was.
    return HasScreen(pre, who) ? eng::Resources::Instantiate(pre, SceneCanvas()) : nullptr;
}

// Takes a child index, not a slot number: slot 1 is child 0 and slot 2 is child 1. The image and
// the label are coloured independently, so a child that lacks one of them still gets the other.
void Menu::ColourSlot(int child, const eng::Color& c) {
    eng::Transform* select = ABSelectT.live();
    eng::Object* o = select ? select->gameObject()->child(child) : nullptr;
    if (!o) {
        eng::Log::Warning("ddd Menu: no slot selector child " + std::to_string(child));
        return;
    }
    if (auto* image = o->GetComponent<eng::UiImage>()) image->color = c;
    if (eng::Object* label = o->child(0))
        if (auto* text = label->GetComponent<eng::Text>()) text->color = c;
}

void Menu::ShowTrackingState() {
    eng::UiImage* button = gyrSwiBut.live();
    if (!button) return;
    CanvasScene* hub = Hub();
    // The argument is true here and false in the button handler; here the answer only picks the
    // sprite. Without a hub the switch is drawn as on.
    bool on = hub ? hub->OnGyroscopeSwitch(true) : true;
    button->sprite = on ? gyrASpr : gyrBSpr;
}

void Menu::ShowGreenIndicator() {
    eng::Object* entry = Entry(kGreenScreenEntry);
    // A hidden button means that green screen is not offered, so the panel gets no message about
    // its indicator.
    if (!entry || !entry->activeSelf()) return;
    eng::Object* indicator = entry->child(0);
    if (!indicator) {
        eng::Log::Warning("ddd Menu: the green-screen button has no indicator");
        return;
    }
    eng::SendMessage(EventPanelG, "setGMRButActive", eng::MakeValue(indicator));
}

bool Menu::HeartFilled() const {
    eng::UiImage* image = collButImage.live();
    // The test that heartBSpr is set matters: without it, an image with no sprite would equal an
    // unset heartBSpr and count as filled.
    return image && heartBSpr && image->sprite == heartBSpr;
}

// ---- Opening ----

void Menu::OnInit(CanvasScene* cScene, eng::Object* ep, std::vector<bool> enableButs, bool isPs) {
    cSceneScr = cScene;
    EventPanelG = ep ? ep : gameObject()->transform()->root()->gameObject()->child(0);
    // Pushes the menu on the hub's open-panel stack; OnClose undoes this with LeaveStack on the
    // same hub.
    if (cScene) cScene->ObjsManage(true, gameObject());
    isPsScene = isPs;

    // An empty list means no flags were given: the optional buttons keep their template state and
    // the heart is not looked up here. With flags, entry i follows flag i, so {true, false} shows
    // entry 0, hides entry 1 and leaves the rest alone.
    if (!enableButs.empty()) {
        for (std::size_t i = 0; i < enableButs.size(); ++i) {
            if (eng::Object* entry = Entry(static_cast<int>(i)))
                entry->SetActive(enableButs[i]);
            else if (i >= enableButtonGs.size())
                eng::Log::Warning("ddd Menu.OnInit(): no optional button " + std::to_string(i));
        }
        // Must follow the loop, which may just have hidden this entry through its flag.
        if (!InitSet::isVRBoxBut)
            if (eng::Object* recentre = Entry(kRecentreEntry); recentre && !recentre->activeSelf())
                recentre->SetActive(true);
        if (std::string path = CurrentPath(); !path.empty()) DetectCollect(path);
    }

    // The counterpart of DetectCollect, which shows these buttons again as soon as it is given a
    // path.
    if (eng::Object* buttons = Buttons4G.live(); buttons && CurrentPath().empty()) buttons->SetActive(false);

    CanvasScene* hub = cSceneScr.live();
    int slot = PlaybackState::currScreen;
    // Only slots 1 and 2 have a selector child; slot 0 leaves the selector as the template has it.
    // A menu without a hub counts as being outside "GeneralLR". For slot 2 the chosen child is 1.
    if ((slot == 1 || slot == 2) && !(hub && hub->SceneName == "GeneralLR")) {
        ColourSlot(slot - 1, kSlotChosen);
        if (eng::Transform* select = ABSelectT.live()) select->gameObject()->SetActive(true);
    }

    const std::pair<eng::Ref<eng::Object>*, const char*> badges[] = {{&redDotG, kSceneListBadgeKey},
                                                                     {&redDot2G, kSettingsBadgeKey}};
    for (const auto& [badge, key] : badges) {
        eng::Object* o = badge->live();
        if (!o) continue;
        // The presence of the key decides, not its value. An unseen badge is switched on even if
        // the template keeps it hidden.
        if (eng::Prefs::HasKey(key))
            eng::Destroy(o);
        else
            o->SetActive(true);
    }

    // Has to run after the flags are applied, because it looks at whether the green-screen button
    // is active.
    ShowGreenIndicator();
    ShowTrackingState();
}

// ---- Favourite heart ----

void Menu::DetectCollect(std::string path) {
    lastCollectPath = path;
    // The key alone fills the heart, whatever the path; the favourites are asked only when it is
    // absent.
    bool isIn = eng::Prefs::HasKey("_isNextPlayRecords") || CollectPanel::IsFavourite(path);
    if (eng::UiImage* image = collButImage.live()) image->sprite = isIn ? heartBSpr : heartASpr;
    if (eng::Object* buttons = Buttons4G.live(); buttons && !buttons->activeSelf()) buttons->SetActive(true);
}

void Menu::OnCollect() {
    std::string path = CurrentPath();
    if (path.empty()) return;
    eng::UiImage* image = collButImage.live();
    if (!image) {
        eng::Log::Warning("ddd OnCollect(): the menu has no heart");
        return;
    }
    // The heart on show decides the direction. An empty heart gives isAdd = true and is filled at
    // once; if IsFavourite then still answers false, the two differ and the empty heart is put
    // back.
    bool isAdd = !HeartFilled();
    image->sprite = isAdd ? heartBSpr : heartASpr;
    CollectPanel::OnAddCollect(isAdd, path);
    // A change the favourites refused (unreadable file, unstorable path) must not show as done.
    if (CollectPanel::IsFavourite(path) != isAdd) {
        eng::Log::Warning("ddd OnCollect(): the favourites kept their state for \"" + path + "\"");
        image->sprite = isAdd ? heartASpr : heartBSpr;
    }
}

// ---- Relays ----

void Menu::OnButtonClick_EventPanel(std::string msg) { eng::SendMessage(EventPanelG, msg); }

void Menu::OnButtonClick_CanvasScene(std::string msg) {
    if (CanvasScene* hub = Hub()) hub->gameObject()->SendMessage(msg);
}

void Menu::OnCamPoint(bool isLockRotateX) {
    if (CanvasScene* hub = Hub()) hub->gameObject()->SendMessage("OnCamPoint", isLockRotateX);
}

void Menu::OnNextPlay(int dir) { eng::SendMessage(EventPanelG, "OnNextPlay", eng::MakeValue(dir)); }

void Menu::OnGyroscopeSwitch() {
    CanvasScene* hub = Hub();
    if (!hub) return;
    bool on = hub->OnGyroscopeSwitch(false);
    if (eng::UiImage* button = gyrSwiBut.live()) button->sprite = on ? gyrASpr : gyrBSpr;
}

void Menu::SwitchGreenMR() {
    // Unlike ShowGreenIndicator, this does not ask whether the button is active, only whether its
    // indicator exists.
    eng::Object* indicator = GreenIndicator();
    if (!indicator) {
        eng::Log::Warning("ddd SwitchGreenMR(): no green-screen indicator");
        return;
    }
    eng::SendMessage(EventPanelG, "SwitchGreenMR", eng::MakeValue(indicator));
}

void Menu::SwitchToDouble(int type) {
    // An unknown layout ends here, before the panel is told, and the menu stays open.
    if (type < 0 || type > 2) {
        eng::Log::Warning("ddd SwitchToDouble(): no screen layout " + std::to_string(type));
        return;
    }
    // Sent before OnClose, while the menu that sends it still exists.
    eng::SendMessage(EventPanelG, "SwitchToDouble", eng::MakeValue(type));
    OnClose();
}

void Menu::SwitchABScreen(int inx) {
    if (inx != 1 && inx != 2) {
        eng::Log::Warning("ddd SwitchABScreen(): no screen slot " + std::to_string(inx));
        return;
    }
    // Choosing the slot already in use changes nothing and sends no messages.
    if (PlaybackState::currScreen == inx) return;
    // The slot is stored first because CurrentPath, used for the heart below, reads it.
    PlaybackState::currScreen = static_cast<std::uint8_t>(inx);
    ColourSlot(inx - 1, kSlotChosen);
    // The other child: choosing slot 1 dims child 1, choosing slot 2 dims child 0.
    ColourSlot(inx == 1 ? 1 : 0, kSlotOther);
    ShowGreenIndicator();
    ShowTrackingState();
    if (std::string path = CurrentPath(); !path.empty()) DetectCollect(path);
}

void Menu::OtherLink() { eng::Application::OpenURL(kStoreUrl); }

// ---- Screens ----

void Menu::OnOpen3DScenes() {
    if (!HasScreen(LoadScenePanelUIPre, "OnOpen3DScenes")) return;  // nothing paused that no list resumes
    eng::SendMessage(EventPanelG, "OnSysUIShow", eng::MakeValue(true));
    CanvasScene* hub = Hub();
    if (hub) hub->gameObject()->SendMessage("OnGyrPause", true);
    eng::Object* list = eng::Resources::Instantiate(LoadScenePanelUIPre, SceneCanvas());
    // The list goes on the stack only if it was really made, so the stack gets no null entry.
    if (hub && list) hub->ObjsManage(true, list);
    if (eng::Object* badge = redDotG.live()) {
        eng::Destroy(badge);
        // With the key present, the next menu's OnInit destroys its badge instead of showing it.
        eng::Prefs::SetInt(kSceneListBadgeKey, 1);
    }
}

void Menu::OnOpenCollect(eng::TemplateRef pre) { OpenScreen(pre, "OnOpenCollect"); }

void Menu::OnImport() { OpenScreen(InsidePanelPre, "OnImport"); }

void Menu::OnOpenInstructions() { OpenScreen(eng::TemplateRef{"Prefabs/Instructions"}, "OnOpenInstructions"); }

void Menu::OnOpenSetting() {
    const eng::TemplateRef settings{"Prefabs/Settings"};
    if (!HasScreen(settings, "OnOpenSetting")) return;
    // The badge is cleared between the check and the making of the screen, which is why
    // OpenScreen, doing both in one call, is not used here.
    if (eng::Object* badge = redDot2G.live()) {
        eng::Destroy(badge);
        eng::Prefs::SetInt(kSettingsBadgeKey, 1);
    }
    eng::Resources::Instantiate(settings, SceneCanvas());
}

// ---- Closing ----

void Menu::OnClose() {
    // Close handlers may run twice (button and back key): only an entry still stacked is removed.
    if (CanvasScene* hub = cSceneScr.live()) hub->LeaveStack(gameObject());
    eng::Destroy(gameObject());
}

}  // namespace qm
