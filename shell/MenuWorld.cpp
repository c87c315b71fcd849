/*
 * Runs the menu shown inside the view. OnInit must come first: it stores the world canvas, through
 * which Panel finds the playback panel anew for each message, and until then messages to the panel
 * are dropped. Buttons mostly become such messages, while favourites go to CollectPanel and new
 * panels are made under PanelT. The screen slot is shared through PlaybackState::currScreen. The
 * close target is moved out of the menu's own hierarchy, so the menu removes it explicitly when it
 * goes.
 */
#include "shell/MenuWorld.h"

#include "media/library/CollectPanel.h"
#include "media/playback/EventPanelPS.h"
#include "media/playback/PlaybackState.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"

namespace qm {

namespace {
constexpr std::size_t kAlwaysOfferedEntry = 5;
constexpr std::size_t kGreenScreenEntry = 9;
const eng::Color kSelected{0, 1, 1, 1};
const eng::Color kUnselected{0, 0.5f, 0.5f, 1};
}  // namespace

void MenuWorld::Bind(eng::ClassBinder<MenuWorld>& b) {
    b.Method("PlayAndPause", &MenuWorld::PlayAndPause)
        .Method("DetectCollect", &MenuWorld::DetectCollect)
        .Method("OnEventPanelSendMessages", &MenuWorld::OnEventPanelSendMessages)
        .Method("OnOpen3DScenes", &MenuWorld::OnOpen3DScenes)
        .Method("OnZoomIn", &MenuWorld::OnZoomIn)
        .Method("OnZoomOut", &MenuWorld::OnZoomOut)
        .Method("OnOpenSystemAlbum", &MenuWorld::OnOpenSystemAlbum)
        .Method("OnOpenCollect", &MenuWorld::OnOpenCollect)
        .Method("OnProgressBarChangeCamera", &MenuWorld::OnProgressBarChangeCamera)
        .Method("OnNextPlay", &MenuWorld::OnNextPlay)
        .Method("OnCollect", &MenuWorld::OnCollect)
        .Method("OnCamPoint", &MenuWorld::OnCamPoint)
        .Method("SwitchGreenMR", &MenuWorld::SwitchGreenMR)
        .Method("SwitchToDouble", &MenuWorld::SwitchToDouble)
        .Method("OnClose", &MenuWorld::OnClose)
        .Method("SwitchABScreen", &MenuWorld::SwitchABScreen);
}

// ---- Opening ----

void MenuWorld::OnInit(CanvasWorld* canCam, eng::Transform* closeMenuPos, std::vector<bool> enableButs) {
    const bool touchAndGaze = !InitSet::isVRBoxBut;
    if (eng::Object* close = CloseG.live()) close->SetActive(touchAndGaze);
    // Has to precede the first SendToPanel, which reaches the panel through this reference.
    canWorScr = canCam;
    SendToPanel("MenuWorldInit", eng::MakeValue(this));

    // With no flags the template's buttons stay as they are, entry 5 included.
    if (!enableButs.empty()) {
        // The template may offer fewer buttons than the hub has flags: those are skipped.
        for (std::size_t i = 0; i < enableButs.size(); ++i)
            if (eng::Object* e = Entry(i)) e->SetActive(enableButs[i]);
        // Entry 5 (recentre) is always offered with touch and gaze: there is no controller to double-click.
        if (eng::Object* e = Entry(kAlwaysOfferedEntry); e && touchAndGaze && !e->activeSelf()) e->SetActive(true);
    }

    // The template decides whether the badge shows before the key exists.
    if (redDotG && eng::Prefs::HasKey(kRedDotKey)) eng::Destroy(redDotG);

    // Without a canvas or hub the name matches neither scene tested below, so the menu is set up
    // as for an ordinary scene.
    CanvasScene* hub = canWorScr ? canWorScr->canSceneScr.live() : nullptr;
    const std::string sceneName = hub ? hub->SceneName : std::string();
    // This scene has no previous and next buttons in the menu. isPsScene must be set before
    // SlotPath is called below, since it selects the array the path is read from.
    if (sceneName == "MR_PS") {
        eng::Destroy(PlayPreviousG);
        eng::Destroy(PlayNextG);
        isPsScene = true;
    }
    const int slot = PlaybackState::currScreen;
    const std::string path = SlotPath(slot);

    // The selector has children for slots 1 and 2 only, so slot 1 colours child 0, slot 2 colours
    // child 1, and slot 0 leaves it as the template has it.
    if ((slot == 1 || slot == 2) && sceneName != "GeneralLR") {
        ColourSelector(slot - 1, kSelected);
        if (eng::Transform* sel = ABSelectT.live()) sel->gameObject()->SetActive(true);
    }
    // Comes after the flags, because GreenIndicator gives null while its button is hidden, and
    // then nothing is sent.
    if (eng::Object* indicator = GreenIndicator()) SendToPanel("setGMRButActive", eng::MakeValue(indicator));
    if (!path.empty()) DetectCollect(path);

    // From now on the close target hangs where the world canvas wants it, not on the menu.
    if (eng::Transform* t = CloseMenuWorldT.live(); t && closeMenuPos) t->SetParent(closeMenuPos, false);
}

// ---- Favourite heart ----

void MenuWorld::DetectCollect(std::string path) {
    eng::UiImage* image = collButImage.live();
    if (!image) return;
    const bool isIn = CollectPanel::IsFavourite(path);
    image->sprite = isIn == (image->sprite != nullptr) ? heartBSpr : heartASpr;
}

void MenuWorld::OnCollect() {
    eng::UiImage* image = collButImage.live();
    const std::string path = SlotPath(PlaybackState::currScreen);
    if (!image || path.empty()) return;
    // The toggle trusts the heart on show; it does not read the favourites again.
    image->sprite = image->sprite == heartASpr ? heartBSpr : heartASpr;
    // The sprite just set is the argument, so the toggle has to come first: an empty heart becomes
    // heartBSpr and adds the path, a filled one becomes heartASpr and removes it.
    CollectPanel::OnAddCollect(image->sprite == heartBSpr, path);
}

void MenuWorld::PlayAndPause(bool isPlay) {
    // The icon shows what a press would do, not the current state: pause while playing, play while
    // paused.
    if (eng::UiImage* image = PlayIma.live()) image->sprite = isPlay ? pauseSpr : playSpr;
}

// ---- Relays ----

void MenuWorld::OnEventPanelSendMessages(std::string str) { SendToPanel(str); }

void MenuWorld::OnZoomIn(bool isDown) { SendToPanel("OnZoomIn", isDown); }

void MenuWorld::OnZoomOut(bool isDown) { SendToPanel("OnZoomOut", isDown); }

void MenuWorld::OnProgressBarChangeCamera(float v) { SendToPanel("OnProgressBarChangeCamera", v); }

void MenuWorld::OnNextPlay(int dir) { SendToPanel("OnNextPlay", dir); }

void MenuWorld::OnCamPoint() {
    if (CanvasWorld* w = canWorScr.live()) w->gameObject()->SendMessage("OnCamPoint");
}

void MenuWorld::SwitchGreenMR() {
    if (eng::Object* indicator = GreenIndicator()) SendToPanel("SwitchGreenMR", eng::MakeValue(indicator));
}

void MenuWorld::SwitchToDouble(int inx) {
    SendToPanel("SwitchToDouble", inx);
    // The panel is told first, because closing may end this menu.
    OnClose();
}

void MenuWorld::OnClose() {
    // The menu does not destroy itself here; closing is left to whatever handles this message on
    // the root object.
    transform()->root()->gameObject()->SendMessage("OnMenuWorldClose");
}

// ---- Panels opened in the view ----

void MenuWorld::OnOpen3DScenes() {
    // Made directly rather than through OpenInView, so the menu's body stays shown behind the
    // scene list.
    eng::Resources::Instantiate(LoadScenesWorldPre, PanelT.live());
    if (redDotG) {
        eng::Destroy(redDotG);
        // The key makes OnInit destroy the badge the next time a menu is opened.
        eng::Prefs::SetInt(kRedDotKey, 1);
    }
}

void MenuWorld::OnOpenSystemAlbum() {
    // Without read permission the button does nothing: no prompt, no request.
    if (eng::Gallery::CheckPermission(eng::GalleryMediaType::Video) != eng::GalleryPermission::Granted &&
        eng::Gallery::CheckPermission(eng::GalleryMediaType::Image) != eng::GalleryPermission::Granted)
        return;
    // Reached when either grant is present: with images allowed and video refused, the second test
    // fails and the album opens.
    OpenInView(SystemAlbumPre);
}

void MenuWorld::OnOpenCollect() { OpenInView(CollectPanelWorldPre); }

void MenuWorld::OpenInView(const eng::TemplateRef& pre) {
    // With gaze the buttons would catch the cursor behind the panel; the panel shows them again.
    if (!InitSet::isVRBoxBut)
        if (eng::Object* body = gameObject()->child(0)) body->SetActive(false);
    eng::Resources::Instantiate(pre, PanelT.live());
}

// ---- Screen slot ----

void MenuWorld::SwitchABScreen(int inx) {
    // Choosing the current slot ends here, so neither the canvas nor the panel is messaged again.
    if (PlaybackState::currScreen == inx) return;
    if (inx != 1 && inx != 2) {
        eng::Log::Warning("ddd SwitchABScreen(): no screen " + std::to_string(inx));
        return;
    }
    // Stored ahead of the messages, so a receiver that reads currScreen finds the new slot.
    PlaybackState::currScreen = static_cast<std::uint8_t>(inx);
    // The canvas is told before the panel. Panel looks up EventPanelG for each message, so if the
    // canvas changes it while handling this one, the messages below go to the new panel.
    if (CanvasWorld* w = canWorScr.live()) w->gameObject()->SendMessage("SwitchABScreenForMenuWorld", inx);
    ColourSelector(inx - 1, kSelected);
    // The slot not chosen: for inx 1 that is child 1, for inx 2 child 0.
    ColourSelector(inx == 1 ? 1 : 0, kUnselected);
    if (eng::Object* indicator = GreenIndicator()) SendToPanel("setGMRButActive", eng::MakeValue(indicator));
    // The same message as in OnInit, sent again because the slot has changed; it hands the panel
    // this menu once more.
    SendToPanel("MenuWorldInit", eng::MakeValue(this));
    // An empty slot leaves the heart as it was.
    if (std::string path = SlotPath(inx); !path.empty()) DetectCollect(path);
}

// ---- Closing ----

void MenuWorld::OnDisable() {
    // Dying (not just hidden): the close target goes at the same moment as the menu.
    if (!IsAlive()) DropCloseTarget();
}

void MenuWorld::OnDestroy() { DropCloseTarget(); }

// Needed because OnInit may have hung the target under another parent, where it would outlive the
// menu. Both OnDisable and OnDestroy come here; once the target is gone, live gives null and the
// second call does nothing.
void MenuWorld::DropCloseTarget() {
    if (eng::Transform* t = CloseMenuWorldT.live()) eng::Destroy(t->gameObject());
}

// ---- Helpers ----

eng::Object* MenuWorld::Panel() const {
    // Null when the canvas is gone or has no panel at the moment; the result is not kept between
    // calls.
    CanvasWorld* w = canWorScr.live();
    return w ? w->EventPanelG.live() : nullptr;
}

// Returns a reference to the shared array itself, so a path changed by playback is seen at the
// next read.
const std::array<std::string, 3>& MenuWorld::Slots() const {
    return isPsScene ? EventPanelPS::TempPath : PlaybackState::TempPath;
}

std::string MenuWorld::SlotPath(int slot) const {
    const auto& slots = Slots();
    // The size is cast to int to keep the comparison signed. With three slots, 0 to 2 are valid,
    // and -1 or 3 gives an empty path, which callers take as no file.
    return slot >= 0 && slot < static_cast<int>(slots.size()) ? slots[slot] : std::string();
}

eng::Object* MenuWorld::Entry(std::size_t i) const {
    return i < enableButtonGs.size() ? enableButtonGs[i].live() : nullptr;
}

eng::Object* MenuWorld::GreenIndicator() const {
    eng::Object* e = Entry(kGreenScreenEntry);
    // A hidden button yields null even if its indicator exists, so green-screen messages are sent
    // only while the button is offered.
    return e && e->activeSelf() ? e->child(0) : nullptr;
}

void MenuWorld::SendToPanel(const std::string& method, const eng::Value& arg) const {
    // Without a panel the message is dropped and nothing is logged.
    if (eng::Object* p = Panel()) p->SendMessage(method, arg);
}

void MenuWorld::ColourSelector(int child, const eng::Color& c) const {
    eng::Transform* sel = ABSelectT.live();
    eng::Transform* t = sel ? sel->GetChild(child) : nullptr;
    // A menu without a selector, or without this child, is skipped quietly.
    if (!t) return;
    if (auto* image = t->gameObject()->GetComponent<eng::UiImage>()) image->color = c;
    if (eng::Transform* label = t->GetChild(0))
        if (auto* text = label->gameObject()->GetComponent<eng::Text>()) text->color = c;
}

}  // namespace qm
