#include "scenes/ContentScene.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "scenes/SceneParts.h"
#include "media/playback/EventPanelBase.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Screenshots.h"

namespace qm::scenes {

void AddSlotAnchors(eng::Object* world, CanvasScene* hub) {
    // Single in the middle, A left, B right.
    const eng::Vector3 anchorPos[3] = {{0, 0, 0}, {-480, 0, 0}, {480, 0, 0}};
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

InitSet* AddStartUp(eng::Object* root, CanvasScene* hub, eng::Object* startHint) {
    auto* init = root->AddComponent<InitSet>();
    init->ReadAppConfig();

    // The screen menu's opener with its new-feature badge.
    eng::Button* open = parts::PushButton("OpenMenu", root, "菜单", {-880, 460}, {140, 90}, 36);
    open->onClick.AddPersistentListener(hub, "OnOpenMenu", 0);
    eng::Object* dot = Box("RedDot", open->gameObject(), {24, 24}, {60, 35});
    dot->AddComponent<eng::UiImage>()->color = eng::Color(0.9f, 0.1f, 0.1f, 1);
    hub->redDotG = dot;

    // Ways to open the menu without a button (gaze mode): three touch areas along the edges.
    const eng::Vector2 openPos[3] = {{0, 500}, {-930, 0}, {930, 0}};
    const eng::Vector2 openSize[3] = {{1920, 80}, {60, 1080}, {60, 1080}};
    for (int i = 0; i < 3; ++i) {
        eng::Object* o = Box("OpenMenu" + std::to_string(i), root, openSize[i], openPos[i]);
        o->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0);
        o->AddComponent<eng::Button>()->onClick.AddPersistentListener(hub, "OnOpenMenu", 0);
        o->SetActive(false);
        init->OpenMenuGs[i] = o;
    }

    eng::Object* vrbox = Box("VRBoxButton", root, {200, 200}, {0, -400});
    parts::Label("Label", vrbox, "手柄模式", {0, 0}, {200, 80}, 32);
    init->VRBoxButtonG = vrbox;
    eng::Object* cursor = Box("bottomcursor", root, {40, 40}, {0, -500});
    cursor->AddComponent<eng::UiImage>()->color = eng::Color::white();
    init->bottomcursorG = cursor;

    eng::Object* startPanel = Box("StartPanel", root, {1920, 1080});
    startPanel->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 1);
    init->StartPanelG = startPanel;

    // Shown when the start-up ends, above the panel's start hint, and gone with it.
    eng::Text* startText =
        parts::Label("StartText", startHint ? startHint : root, "欢迎使用", {0, startHint ? 200.f : 300.f}, {800, 100}, 48);
    startText->color = eng::Color::white();
    startText->gameObject()->SetActive(false);
    init->StartTextT = startText->gameObject()->transform();
    // The developer screenshot tool (the Q key).
    eng::Object::Create("Screenshots")->AddComponent<Screenshots>();
    return init;
}

void AddPanelControls(eng::Object* panelObj, EventPanelBase* panel, CanvasScene* hub) {
    // The start hint: a double tap on it opens the media picker.
    eng::Object* hint = Box("StartText", panelObj, {1200, 300});
    hint->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0);
    hint->AddComponent<eng::Button>()->onClick.AddPersistentListener(panel, "OnStartDoubleClick");
    parts::Label("Hint", hint, "双击屏幕选择视频或图片", {0, 0}, {1200, 140}, 56);
    panel->StartTextG = hint;

    // Menu openers of screens A and B, shown only in the double layouts.
    for (int i = 1; i <= 2; ++i) {
        eng::Button* b = parts::PushButton(i == 1 ? "OpenMenuA" : "OpenMenuB", panelObj, "菜单",
                                           {i == 1 ? -880.f : 880.f, 460}, {140, 90}, 36);
        b->onClick.AddPersistentListener(hub, "OnOpenMenu", i);
        b->gameObject()->SetActive(false);
        (i == 1 ? panel->OpenMenuAG : panel->OpenMenuBG) = b->gameObject();
    }

    // The seek bar along the bottom: a touch on it cancels the pending hide, its release seeks.
    eng::Object* bar = Box("ProgressBar", panelObj, {1600, 40}, {0, -480});
    bar->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.25f);
    eng::Object* fillArea = eng::Object::CreateUI("Fill Area", bar);
    Stretch(fillArea);
    eng::Object* fill = eng::Object::CreateUI("Fill", fillArea);
    Stretch(fill);
    fill->AddComponent<eng::UiImage>()->color = eng::Color(0.12f, 0.52f, 0.95f, 1);
    auto* slider = bar->AddComponent<eng::Slider>();
    slider->SetFillRect(fill->rectTransform());
    auto* trigger = bar->AddComponent<eng::EventTrigger>();
    trigger->Add(eng::EventTriggerType::PointerDown).AddPersistentListener(panel, "OnProgressBarChange", 0);
    trigger->Add(eng::EventTriggerType::PointerUp).AddPersistentListener(panel, "OnProgressBarChange", 2);
    bar->SetActive(false);
    panel->progressBar = slider;

    // The speed button.
    parts::PushButton("PlaySpeed", panelObj, "倍速", {880, -460}, {140, 90}, 36)
        ->onClick.AddPersistentListener(panel, "OnOpenPlaySpeed");
}

}  // namespace qm::scenes
