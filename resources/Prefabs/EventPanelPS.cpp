// "Prefabs/EventPanelPS": the segmentation photo panel, instantiated as child 0 of its scene's canvas.
// EventPanelPS at the root; child 0 carries the next/previous keeper and the usage report. Under the
// full-panel tap target lie the single screen and the A/B container, each screen a raw image with its
// "NoImageSelected" placeholder; over them the start hint, the failure prompt (hidden), the rotate
// button, the hold-to-zoom buttons and the A/B menu openers (the scene binds these to its hub). No seek
// or volume bar: there are no videos here.
#include "media/library/NextPathScr.h"
#include "media/playback/EventPanelPS.h"
#include "media/playback/_EventPanelPS.h"
#include "online/gyroscope_Y.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

eng::RectTransform* Screen(const std::string& name, Object* parent, Vector2 pos, Vector2 size, const char* hint) {
    const Style& s = Style::Get();
    Object* o = kit::Element(name, parent, pos, size);
    auto* pic = o->AddComponent<eng::RawImage>();
    pic->raycastTarget = false;
    pic->drawnWithoutTexture = false;
    // The placeholder is the screen's first child until a cut-out is shown.
    // Faint, so the camera picture shows through; the single screen leaves its words to the start hint.
    Object* empty = kit::FullScreen("NoImageSelected", o);
    kit::Fill(empty, s.scrimLight, false);
    if (hint) kit::Label("Hint", empty, hint, {0, 0}, {size.x, 120}, s.fontHeading);
    return o->rectTransform();
}

// A button that zooms while it is held: down and up send "OnZoomIn"/"OnZoomOut" with true and false.
void HoldButton(const std::string& name, Object* parent, const char* caption, Vector2 pos, EventPanelPS* panel,
                const char* handler) {
    eng::Button* b = kit::PushButton(name, parent, caption, pos, {140, 90}, Style::Get().fontBody);
    auto* trigger = b->gameObject()->AddComponent<eng::EventTrigger>();
    trigger->Add(eng::EventTriggerType::PointerDown).AddPersistentListener(panel, handler, true);
    trigger->Add(eng::EventTriggerType::PointerUp).AddPersistentListener(panel, handler, false);
}

Object* BuildEventPanelPS() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("EventPanelPS");
    Object* keeper = eng::Object::CreateUI("NextPath", root);
    keeper->AddComponent<NextPathScr>();
    keeper->AddComponent<gyroscope_Y>()->isStratC = true;  // the scene itself is a reported feature
    auto* panel = root->AddComponent<EventPanelPS>();

    Object* tap = kit::FullScreen("EventPanelBut", root);
    panel->_EventPanelBut = kit::Fill(tap, eng::Color::clear());
    tap->AddComponent<eng::Button>()->onClick.AddPersistentListener(panel, "OnDoubleClick");
    tap->AddComponent<_EventPanelPS>()->epps = panel;

    panel->ShowRawImageRecT[0] = Screen("SingleScreen", root, {0, 0}, {880, 880}, nullptr);
    Object* dbl = kit::Element("DoubleScreen", root, {0, 0}, {1000, 500});
    panel->DoubleScreenRecT = dbl->rectTransform();
    panel->ShowRawImageRecT[1] = Screen("ScreenA", dbl, {-250, 0}, {500, 500}, "双击选择A屏图片");
    panel->ShowRawImageRecT[2] = Screen("ScreenB", dbl, {250, 0}, {500, 500}, "双击选择B屏图片");
    dbl->SetActive(false);

    Object* hint = kit::Element("StartText", root, {0, 0}, {1200, 300});
    kit::MakeButton(hint, eng::Color::clear())->onClick.AddPersistentListener(panel, "OnStartDoubleClick");
    kit::Label("Hint", hint, "双击屏幕选择图片，云AI抠出人像", {0, 0}, {1200, 140}, s.fontDisplay);
    panel->StartTextG = hint;

    Object* prompt = kit::Element("PromptText", root, {0, -300}, {1400, 360});
    kit::Fill(prompt, s.toast, false);
    kit::Label("Text", prompt, "云AI处理失败，请换一张图片重试", {0, 0}, {1360, 340}, s.fontBody);
    prompt->SetActive(false);
    panel->PromptTextG = prompt;

    kit::PushButton("Rotate", root, "旋转", {880, -460}, {140, 90}, s.fontBody)
        ->onClick.AddPersistentListener(panel, "RotateShowRawImage");
    HoldButton("ZoomIn", root, "放大", {880, -340}, panel, "OnZoomIn");
    HoldButton("ZoomOut", root, "缩小", {880, -220}, panel, "OnZoomOut");
    for (int i = 1; i <= 2; ++i) {
        eng::Button* b = kit::PushButton(i == 1 ? "OpenMenuA" : "OpenMenuB", root, "菜单",
                                         {i == 1 ? -880.f : 880.f, 460}, {140, 90}, s.fontBody);
        b->gameObject()->SetActive(false);
        (i == 1 ? panel->OpenMenuAG : panel->OpenMenuBG) = b->gameObject();
    }
    return root;
}

}  // namespace

QM_REGISTER_TEMPLATE("Prefabs/EventPanelPS", &BuildEventPanelPS);

}  // namespace qm
