/*
 * Builds the pieces of a content scene: the panel layer with its tap area and controls, the world
 * anchors of the menu slots, and the start-up objects. The helpers share the scene root, the panel
 * object, the EventPanelBase and the CanvasScene hub, and hand their results on by writing them
 * into fields of the panel, the hub or InitSet. Buttons reach their handlers by method name, so
 * renaming a handler means changing its string here too.
 */
#include "scenes/ContentScene.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "media/library/NextPathScr.h"
#include "media/playback/EventPanelBase.h"
#include "online/gyroscope_Y.h"
#include "platform/engine/Resources.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Screenshots.h"

namespace qm::scenes {

// The object returned is the parent that AddTapImage and AddPanelControls build under.
eng::Object* AddPanelObject(eng::Object* root) {
    eng::Object* panelObj = kit::FullScreen("EventPanel", root);
    eng::Object* keeper = eng::Object::CreateUI("NextPath", panelObj);
    keeper->AddComponent<NextPathScr>();
    keeper->AddComponent<gyroscope_Y>()->isStratC = true;  // the scene itself is a reported feature
    return panelObj;
}

// Stores what the panel needs from outside. The two prefabs are only loaded as templates here; no
// instance is made. None of the pointers is checked, so all three must be valid.
void SetPanelBase(EventPanelBase* panel, eng::Object* root, CanvasScene* hub) {
    panel->canSceScr = hub;
    panel->CanvasCameraT = root->transform();
    panel->SelectingAlbumTypePre = eng::Resources::Load("Prefabs/SelectingAlbumType");
    panel->fastForwardPre = eng::Resources::Load("Prefabs/fastForward");
}

// The full-screen clear image is the button's tap surface. The button reports each click, so
// telling a double tap from a single one is left to the panel's handler.
eng::Object* AddTapImage(eng::Object* panelObj, EventPanelBase* panel) {
    eng::Object* tap = kit::FullScreen("EventPanelBut", panelObj);
    auto* image = kit::Fill(tap, eng::Color::clear());
    tap->AddComponent<eng::Button>()->onClick.AddPersistentListener(panel, "OnDoubleClick");
    panel->_EventPanelBut = image;
    return tap;
}

void AddSlotAnchors(eng::Object* world, CanvasScene* hub) {
    // Single in the middle, A left, B right.
    const eng::Vector3 anchorPos[3] = {{0, 0, 0}, {-480, 0, 0}, {480, 0, 0}};
    // Sized before the loop, since the slots are then written by index; a repeated call replaces
    // the old entries.
    hub->MenuWorldParentTs.assign(3, {});
    for (int i = 0; i < 3; ++i) {
        eng::Object* a = eng::Object::CreateUI("SlotAnchor" + std::to_string(i), world);
        a->transform()->SetLocalPosition(anchorPos[i]);
        hub->MenuWorldParentTs[i] = a->transform();
    }
    hub->ABPosLRT = eng::Object::CreateUI("ABPosLR", world)->transform();
    hub->ABPosUDT = eng::Object::CreateUI("ABPosUD", world)->transform();
    hub->CameraRayPosT = eng::Object::CreateUI("CameraRayPos", world)->transform();
}

// Pass the hint that AddPanelControls stores in StartTextG to tie the greeting to it, which means
// running AddPanelControls first. With a null startHint the greeting hangs from the root instead.
InitSet* AddStartUp(eng::Object* root, CanvasScene* hub, eng::Object* startHint) {
    const Style& s = Style::Get();
    auto* init = root->AddComponent<InitSet>();
    init->ReadAppConfig();

    // The screen menu's opener with its new-feature badge.
    eng::Button* open = kit::PushButton("OpenMenu", root, "菜单", {-880, 460}, {140, 90}, s.fontBody);
    // The argument selects the screen: 0 for the single view here, 1 and 2 for A and B in
    // AddPanelControls.
    open->onClick.AddPersistentListener(hub, "OnOpenMenu", 0);
    hub->redDotG = kit::Badge(open->gameObject());

    // Ways to open the menu without a button (gaze mode): three touch areas along the edges.
    const eng::Vector2 openPos[3] = {{0, 500}, {-930, 0}, {930, 0}};
    // On a 1920 by 1080 canvas centred on 0, the top strip spans y 460 to 540 and the side strips
    // x 900 to 960 on either side, so each ends exactly at the canvas edge.
    const eng::Vector2 openSize[3] = {{1920, 80}, {60, 1080}, {60, 1080}};
    for (int i = 0; i < 3; ++i) {
        eng::Object* o = kit::Element("OpenMenu" + std::to_string(i), root, openPos[i], openSize[i]);
        kit::MakeButton(o, eng::Color::clear())->onClick.AddPersistentListener(hub, "OnOpenMenu", 0);
        o->SetActive(false);
        init->OpenMenuGs[i] = o;
    }

    eng::Object* vrbox = kit::Element("VRBoxButton", root, {0, -400}, {200, 200});
    kit::Label("Label", vrbox, "手柄模式", {0, 0}, {200, 80}, s.fontControl);
    init->VRBoxButtonG = vrbox;
    eng::Object* cursor = kit::Element("bottomcursor", root, {0, -500}, {40, 40});
    kit::Fill(cursor, s.glyph);
    init->bottomcursorG = cursor;

    eng::Object* startPanel = kit::Element("StartPanel", root, {0, 0}, {1920, 1080});
    kit::Fill(startPanel, eng::Color::black());
    init->StartPanelG = startPanel;

    // Shown when the start-up ends, above the panel's start hint, and gone with it.
    eng::Text* startText =
        kit::Label("StartText", startHint ? startHint : root, "欢迎使用", {0, startHint ? 200.f : 300.f}, {800, 100}, s.fontTitle);
    startText->gameObject()->SetActive(false);
    init->StartTextT = startText->gameObject()->transform();
    // The developer screenshot tool (the Q key).
    eng::Object::Create("Screenshots")->AddComponent<Screenshots>();
    return init;
}

void AddPanelControls(eng::Object* panelObj, EventPanelBase* panel, CanvasScene* hub) {
    const Style& s = Style::Get();
    // The start hint: a double tap on it opens the media picker.
    eng::Object* hint = kit::Element("StartText", panelObj, {0, 0}, {1200, 300});
    kit::MakeButton(hint, eng::Color::clear())->onClick.AddPersistentListener(panel, "OnStartDoubleClick");
    kit::Label("Hint", hint, "双击屏幕选择视频或图片", {0, 0}, {1200, 140}, s.fontDisplay);
    panel->StartTextG = hint;

    // Menu openers of screens A and B, shown only in the double layouts.
    for (int i = 1; i <= 2; ++i) {
        // For i = 1 this is A at x -880, for i = 2 B at x 880. A has the same position and size as
        // the OpenMenu button of AddStartUp, so the two would overlap if shown together.
        eng::Button* b = kit::PushButton(i == 1 ? "OpenMenuA" : "OpenMenuB", panelObj, "菜单",
                                           {i == 1 ? -880.f : 880.f, 460}, {140, 90}, s.fontBody);
        b->onClick.AddPersistentListener(hub, "OnOpenMenu", i);
        b->gameObject()->SetActive(false);
        (i == 1 ? panel->OpenMenuAG : panel->OpenMenuBG) = b->gameObject();
    }

    // The seek bar along the bottom: a touch on it cancels the pending hide, its release seeks.
    eng::Object* bar = kit::Element("ProgressBar", panelObj, {0, -480}, {1600, 40});
    kit::Fill(bar, s.track);
    // The fill sits in its own full-size area because the slider drives the fill's rect; with no
    // handle set, the fill alone shows the position.
    eng::Object* fill = kit::FullScreen("Fill", kit::FullScreen("Fill Area", bar));
    kit::Fill(fill, s.accent);
    auto* slider = bar->AddComponent<eng::Slider>();
    slider->SetFillRect(fill->rectTransform());
    auto* trigger = bar->AddComponent<eng::EventTrigger>();
    // The number tells the handler which phase it gets: 0 for the press, 2 for the release.
    trigger->Add(eng::EventTriggerType::PointerDown).AddPersistentListener(panel, "OnProgressBarChange", 0);
    trigger->Add(eng::EventTriggerType::PointerUp).AddPersistentListener(panel, "OnProgressBarChange", 2);
    bar->SetActive(false);
    panel->progressBar = slider;

    // The speed button.
    kit::PushButton("PlaySpeed", panelObj, "倍速", {880, -460}, {140, 90}, s.fontBody)
        ->onClick.AddPersistentListener(panel, "OnOpenPlaySpeed");
}

}  // namespace qm::scenes
