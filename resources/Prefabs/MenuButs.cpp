// "Prefabs/MenuButs": the screen menu, laid out for a 1920 x 1080 reference canvas. A dimmed
// full-screen layer (a tap on it closes the menu), the A/B slot selector at the top (hidden until the
// menu shows it), and a bar at the bottom with the ten optional buttons, the file buttons and the
// fixed buttons.
//
// Optional buttons, in the order of the hub's enableButs: 0 scene list (with its badge), 1 favourites,
// 2 import, 3 screen layouts (single, side by side, top and bottom), 4 rotate, 5 recentre, 6 head-tracking
// switch, 7 lens separation, 8 colours, 9 green screen (child 0: its on/off indicator).
// File buttons (Buttons4): heart, previous, play/pause, next. Fixed: settings (with its badge),
// instructions, store page, close.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/Menu.h"

namespace qm {
namespace {

using eng::Object;

// A switch: a rounded track with the knob right (on) or left (off).
std::shared_ptr<eng::Sprite> SwitchSprite(bool on) {
    const Style& s = Style::Get();
    const eng::Color track = on ? s.ok : s.off;
    const eng::Color knob = s.glyph, clear = eng::Color::clear();
    return kit::DrawnSprite(on ? "SwitchOn" : "SwitchOff", 96, 48, [=](float x, float y) {
        float kx = on ? 0.5f : -0.5f;  // knob centre, in track units (the track is twice as wide as high)
        float dx = (x - kx) * 2, ky = y;
        if (dx * dx + ky * ky <= 0.6f) return knob;
        float ex = std::max(0.f, std::abs(x * 2) - 1);  // distance past the straight part
        return ex * ex + y * y <= 1 ? track : clear;
    });
}

// A frame: the border of the rect, so a tint colours the outline and leaves the caption readable.
std::shared_ptr<eng::Sprite> FrameSprite() {
    const eng::Color edge = Style::Get().glyph, inside = Style::Get().frameFill;
    return kit::DrawnSprite("SlotFrame", 40, 20, [=](float x, float y) {
        return std::abs(x) > 0.9f || std::abs(y) > 0.8f ? edge : inside;
    });
}

Object* BuildMenuButs() {
    const Style& s = Style::Get();
    const eng::Vector2 cell{300, 110};
    const int font = s.fontControl;

    Object* root = kit::FullScreen("MenuButs");
    auto* menu = root->AddComponent<Menu>();
    menu->LoadScenePanelUIPre = eng::TemplateRef{"Prefabs/LoadScenePanelUI"};
    menu->InsidePanelPre = eng::TemplateRef{"Prefabs/InsidePanel"};
    menu->heartASpr = kit::HeartSprite("HeartEmpty", 64, false);
    menu->heartBSpr = kit::HeartSprite("HeartFull", 64, true);
    menu->gyrASpr = SwitchSprite(true);
    menu->gyrBSpr = SwitchSprite(false);

    // The dimmed layer: it keeps taps off the panel, and a tap on it closes the menu.
    kit::MakeButton(kit::FullScreen("Mask", root), s.scrimLight)->onClick.AddPersistentListener(menu, "OnClose");

    // The slot selector of the A/B layouts.
    Object* select = kit::Element("ABSelect", root, {0, 460}, {460, 100});
    const auto frame = FrameSprite();
    const char* slotNames[] = {"A", "B"};
    const char* slotTexts[] = {"A屏", "B屏"};
    for (int i = 0; i < 2; ++i) {
        eng::Button* b = kit::PushButton(slotNames[i], select, slotTexts[i], {i == 0 ? -115.f : 115.f, 0}, {210, 90}, font);
        auto* image = b->gameObject()->GetComponent<eng::UiImage>();
        image->sprite = frame;
        image->color = s.slotRest;
        kit::CaptionOf(b)->color = s.slotRest;
        b->onClick.AddPersistentListener(menu, "SwitchABScreen", i + 1);
    }
    select->SetActive(false);
    menu->ABSelectT = select->transform();

    kit::PushButton("Close", root, "关闭", {860, 480}, {160, 90}, font)->onClick.AddPersistentListener(menu, "OnClose");

    // The bar spans the screen's lower half, edge to edge, and is opaque: the playing screen's own
    // buttons in that corner stay under it, not beside or through it.
    Object* bar = kit::Element("Bar", root, {0, -270}, {1920, 540});
    kit::Fill(bar, s.bar);

    // ---- Optional buttons: two rows of five ----
    auto cellPos = [](int i) { return eng::Vector2{-720.f + 360.f * (i % 5), i < 5 ? 170.f : 40.f}; };
    std::vector<eng::Ref<Object>> entries;

    eng::Button* scenes = kit::PushButton("Scenes", bar, "场景", cellPos(0), cell, font);
    scenes->onClick.AddPersistentListener(menu, "OnOpen3DScenes");
    Object* scenesBadge = kit::Badge(scenes->gameObject());
    scenesBadge->SetActive(false);  // the menu decides
    menu->redDotG = scenesBadge;
    entries.emplace_back(scenes->gameObject());

    eng::Button* collect = kit::PushButton("Collect", bar, "收藏夹", cellPos(1), cell, font);
    collect->onClick.AddPersistentListener(menu, "OnOpenCollect", eng::TemplateRef{"Prefabs/CollectPanel"});
    entries.emplace_back(collect->gameObject());

    eng::Button* import = kit::PushButton("Import", bar, "导入", cellPos(2), cell, font);
    import->onClick.AddPersistentListener(menu, "OnImport");
    entries.emplace_back(import->gameObject());

    Object* layouts = kit::Element("Layouts", bar, cellPos(3), cell);
    const char* layoutNames[] = {"Single", "SideBySide", "TopBottom"};
    const char* layoutTexts[] = {"单屏", "左右", "上下"};
    for (int i = 0; i < 3; ++i)
        kit::PushButton(layoutNames[i], layouts, layoutTexts[i], {-100.f + 100.f * i, 0}, {94, 110}, s.fontSmall)
            ->onClick.AddPersistentListener(menu, "SwitchToDouble", i);
    entries.emplace_back(layouts);

    eng::Button* rotate = kit::PushButton("Rotate", bar, "旋转", cellPos(4), cell, font);
    rotate->onClick.AddPersistentListener(menu, "OnButtonClick_EventPanel", std::string("RotateShowRawImage"));
    entries.emplace_back(rotate->gameObject());

    eng::Button* recentre = kit::PushButton("Recentre", bar, "回正", cellPos(5), cell, font);
    recentre->onClick.AddPersistentListener(menu, "OnCamPoint", false);
    entries.emplace_back(recentre->gameObject());

    eng::Button* gyro = kit::PushButton("Gyroscope", bar, "陀螺仪", cellPos(6), cell, font);
    gyro->gameObject()->child(0)->rectTransform()->SetSizeDelta({-110, 0});
    gyro->gameObject()->child(0)->rectTransform()->SetAnchoredPosition({-50, 0});
    Object* knob = kit::Element("Switch", gyro->gameObject(), {95, 0}, {84, 42});
    auto* knobImage = knob->AddComponent<eng::UiImage>();
    knobImage->sprite = menu->gyrASpr;
    knobImage->raycastTarget = false;
    gyro->onClick.AddPersistentListener(menu, "OnGyroscopeSwitch");
    menu->gyrSwiBut = knobImage;
    entries.emplace_back(gyro->gameObject());

    eng::Button* lens = kit::PushButton("AdjustLens", bar, "瞳距调节", cellPos(7), cell, font);
    lens->onClick.AddPersistentListener(menu, "OnButtonClick_CanvasScene", std::string("OnOpenAdjustLens"));
    entries.emplace_back(lens->gameObject());

    eng::Button* colours = kit::PushButton("ColorAdjust", bar, "色彩调节", cellPos(8), cell, font);
    colours->onClick.AddPersistentListener(menu, "OnButtonClick_CanvasScene", std::string("OnOpenColorAdjust"));
    entries.emplace_back(colours->gameObject());

    // The green-screen button: its indicator must be child 0, ahead of the caption.
    Object* green = kit::Element("GreenScreen", bar, cellPos(9), cell);
    eng::Button* greenButton = kit::MakeButton(green);
    kit::Mark(green)->SetName("Indicator");
    eng::Text* greenText = kit::Label("Text", green, "绿幕抠像", {0, 0}, {0, 0}, font);
    greenText->rectTransform()->SetAnchors({0, 0}, {1, 1});
    greenButton->onClick.AddPersistentListener(menu, "SwitchGreenMR");
    entries.emplace_back(green);

    for (auto& e : entries) e.live()->SetActive(false);  // the hub's flags decide
    menu->enableButtonGs = std::move(entries);

    // ---- File buttons ----
    Object* file = kit::Element("Buttons4", bar, {-450, -130}, {880, 130});
    Object* heart = kit::Element("Collect", file, {-330, 0}, {110, 110});
    auto* heartImage = heart->AddComponent<eng::UiImage>();
    heartImage->sprite = menu->heartASpr;
    heartImage->preserveAspect = true;
    auto* heartButton = heart->AddComponent<eng::Button>();
    heartButton->targetGraphic = heartImage;
    heartButton->onClick.AddPersistentListener(menu, "OnCollect");
    menu->collButImage = heartImage;
    kit::PushButton("Previous", file, "上一个", {-150, 0}, {200, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnNextPlay", -1);
    kit::PushButton("PlayPause", file, "播放/暂停", {80, 0}, {220, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnButtonClick_EventPanel", std::string("PlayAndPause"));
    kit::PushButton("Next", file, "下一个", {310, 0}, {200, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnNextPlay", 1);
    menu->Buttons4G = file;

    // ---- Fixed buttons ----
    eng::Button* settings = kit::PushButton("Settings", bar, "设置", {240, -130}, {220, 110}, font);
    settings->onClick.AddPersistentListener(menu, "OnOpenSetting");
    Object* settingsBadge = kit::Badge(settings->gameObject());
    settingsBadge->SetActive(false);
    menu->redDot2G = settingsBadge;
    kit::PushButton("Instructions", bar, "使用说明", {480, -130}, {220, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnOpenInstructions");
    kit::PushButton("Store", bar, "评分", {720, -130}, {220, 110}, font)->onClick.AddPersistentListener(menu, "OtherLink");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuButs", &BuildMenuButs);
}  // namespace qm
