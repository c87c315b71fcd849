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
#include "resources/Prefabs/HubParts.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/Menu.h"

namespace qm {
namespace {

using eng::Object;

// A sprite drawn pixel by pixel; `at` gets coordinates in [-1, 1] (y up) and gives the colour.
std::shared_ptr<eng::Sprite> DrawnSprite(const char* name, int w, int h,
                                         const std::function<eng::Color(float, float)>& at) {
    eng::Texture2D* tex = eng::Texture2D::Create(w, h, name);
    tex->SetUnloadable(true);  // freed with the last menu that shows it
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y, at((x + 0.5f) / w * 2 - 1, (y + 0.5f) / h * 2 - 1));
    tex->Apply();
    auto sprite = eng::Sprite::Create(tex, eng::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)}, {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

bool InHeart(float u, float v) {
    const float a = u * u + v * v - 1;
    return a * a * a - u * u * v * v * v <= 0;
}

std::shared_ptr<eng::Sprite> HeartSprite(bool filled) {
    const eng::Color red(0.95f, 0.25f, 0.35f, 1), white(1, 1, 1, 1), clear(0, 0, 0, 0);
    return DrawnSprite(filled ? "HeartFull" : "HeartEmpty", 64, 64, [=](float x, float y) {
        float u = x * 1.3f, v = y * 1.3f + 0.15f;
        if (!InHeart(u, v)) return clear;
        if (filled) return red;
        return InHeart(u / 0.78f, (v + 0.08f) / 0.78f) ? clear : white;  // the outline only
    });
}

// A switch: a rounded track with the knob right (on) or left (off).
std::shared_ptr<eng::Sprite> SwitchSprite(bool on) {
    const eng::Color track = on ? eng::Color(0.2f, 0.75f, 0.35f, 1) : eng::Color(0.45f, 0.45f, 0.48f, 1);
    const eng::Color knob(1, 1, 1, 1), clear(0, 0, 0, 0);
    return DrawnSprite(on ? "SwitchOn" : "SwitchOff", 96, 48, [=](float x, float y) {
        float kx = on ? 0.5f : -0.5f;  // knob centre, in track units (the track is twice as wide as high)
        float dx = (x - kx) * 2, ky = y;
        if (dx * dx + ky * ky <= 0.6f) return knob;
        float ex = std::max(0.f, std::abs(x * 2) - 1);  // distance past the straight part
        return ex * ex + y * y <= 1 ? track : clear;
    });
}

// A frame: the border of the rect, so a tint colours the outline and leaves the caption readable.
std::shared_ptr<eng::Sprite> FrameSprite() {
    return DrawnSprite("SlotFrame", 40, 20, [](float x, float y) {
        bool edge = std::abs(x) > 0.9f || std::abs(y) > 0.8f;
        return edge ? eng::Color(1, 1, 1, 1) : eng::Color(1, 1, 1, 0.15f);
    });
}

// A red badge in the top-right corner of `parent`, hidden until the menu decides.
Object* Badge(Object* parent) {
    Object* o = Object::CreateUI("RedDot", parent);
    auto* rt = o->rectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-12, -12});
    rt->SetSizeDelta({24, 24});
    auto* image = o->AddComponent<eng::UiImage>();
    image->color = eng::Color(0.95f, 0.15f, 0.15f, 1);
    image->raycastTarget = false;
    o->SetActive(false);
    return o;
}

Object* BuildMenuButs() {
    const eng::Vector2 cell{300, 110};
    const int font = 32;

    Object* root = Object::CreateUI("MenuButs");
    prefabs::Stretch(root);
    auto* menu = root->AddComponent<Menu>();
    menu->LoadScenePanelUIPre = eng::TemplateRef{"Prefabs/LoadScenePanelUI"};
    menu->InsidePanelPre = eng::TemplateRef{"Prefabs/InsidePanel"};
    menu->heartASpr = HeartSprite(false);
    menu->heartBSpr = HeartSprite(true);
    menu->gyrASpr = SwitchSprite(true);
    menu->gyrBSpr = SwitchSprite(false);

    // The dimmed layer: it keeps taps off the panel, and a tap on it closes the menu.
    Object* mask = Object::CreateUI("Mask", root);
    prefabs::Stretch(mask);
    auto* dim = mask->AddComponent<eng::UiImage>();
    dim->color = eng::Color(0, 0, 0, 0.45f);
    auto* maskButton = mask->AddComponent<eng::Button>();
    maskButton->targetGraphic = dim;
    maskButton->onClick.AddPersistentListener(menu, "OnClose");

    // The slot selector of the A/B layouts.
    Object* select = parts::Element("ABSelect", root, {0, 460}, {460, 100});
    const auto frame = FrameSprite();
    const char* slotNames[] = {"A", "B"};
    const char* slotTexts[] = {"A屏", "B屏"};
    for (int i = 0; i < 2; ++i) {
        eng::Button* b = parts::PushButton(slotNames[i], select, slotTexts[i], {i == 0 ? -115.f : 115.f, 0}, {210, 90}, font);
        auto* image = b->gameObject()->GetComponent<eng::UiImage>();
        image->sprite = frame;
        image->color = eng::Color(0, 0.5f, 0.5f, 1);
        b->gameObject()->child(0)->GetComponent<eng::Text>()->color = eng::Color(0, 0.5f, 0.5f, 1);
        b->onClick.AddPersistentListener(menu, "SwitchABScreen", i + 1);
    }
    select->SetActive(false);
    menu->ABSelectT = select->transform();

    parts::PushButton("Close", root, "关闭", {860, 480}, {160, 90}, font)->onClick.AddPersistentListener(menu, "OnClose");

    Object* bar = parts::Element("Bar", root, {0, -270}, {1840, 500});
    bar->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.12f, 0.92f);

    // ---- Optional buttons: two rows of five ----
    auto cellPos = [](int i) { return eng::Vector2{-720.f + 360.f * (i % 5), i < 5 ? 170.f : 40.f}; };
    std::vector<eng::Ref<Object>> entries;

    eng::Button* scenes = parts::PushButton("Scenes", bar, "场景", cellPos(0), cell, font);
    scenes->onClick.AddPersistentListener(menu, "OnOpen3DScenes");
    menu->redDotG = Badge(scenes->gameObject());
    entries.emplace_back(scenes->gameObject());

    eng::Button* collect = parts::PushButton("Collect", bar, "收藏夹", cellPos(1), cell, font);
    collect->onClick.AddPersistentListener(menu, "OnOpenCollect", eng::TemplateRef{"Prefabs/CollectPanel"});
    entries.emplace_back(collect->gameObject());

    eng::Button* import = parts::PushButton("Import", bar, "导入", cellPos(2), cell, font);
    import->onClick.AddPersistentListener(menu, "OnImport");
    entries.emplace_back(import->gameObject());

    Object* layouts = parts::Element("Layouts", bar, cellPos(3), cell);
    const char* layoutNames[] = {"Single", "SideBySide", "TopBottom"};
    const char* layoutTexts[] = {"单屏", "左右", "上下"};
    for (int i = 0; i < 3; ++i)
        parts::PushButton(layoutNames[i], layouts, layoutTexts[i], {-100.f + 100.f * i, 0}, {94, 110}, 28)
            ->onClick.AddPersistentListener(menu, "SwitchToDouble", i);
    entries.emplace_back(layouts);

    eng::Button* rotate = parts::PushButton("Rotate", bar, "旋转", cellPos(4), cell, font);
    rotate->onClick.AddPersistentListener(menu, "OnButtonClick_EventPanel", std::string("RotateShowRawImage"));
    entries.emplace_back(rotate->gameObject());

    eng::Button* recentre = parts::PushButton("Recentre", bar, "回正", cellPos(5), cell, font);
    recentre->onClick.AddPersistentListener(menu, "OnCamPoint", false);
    entries.emplace_back(recentre->gameObject());

    eng::Button* gyro = parts::PushButton("Gyroscope", bar, "陀螺仪", cellPos(6), cell, font);
    gyro->gameObject()->child(0)->rectTransform()->SetSizeDelta({-110, 0});
    gyro->gameObject()->child(0)->rectTransform()->SetAnchoredPosition({-50, 0});
    Object* knob = parts::Element("Switch", gyro->gameObject(), {95, 0}, {84, 42});
    auto* knobImage = knob->AddComponent<eng::UiImage>();
    knobImage->sprite = menu->gyrASpr;
    knobImage->raycastTarget = false;
    gyro->onClick.AddPersistentListener(menu, "OnGyroscopeSwitch");
    menu->gyrSwiBut = knobImage;
    entries.emplace_back(gyro->gameObject());

    eng::Button* lens = parts::PushButton("AdjustLens", bar, "瞳距调节", cellPos(7), cell, font);
    lens->onClick.AddPersistentListener(menu, "OnButtonClick_CanvasScene", std::string("OnOpenAdjustLens"));
    entries.emplace_back(lens->gameObject());

    eng::Button* colours = parts::PushButton("ColorAdjust", bar, "色彩调节", cellPos(8), cell, font);
    colours->onClick.AddPersistentListener(menu, "OnButtonClick_CanvasScene", std::string("OnOpenColorAdjust"));
    entries.emplace_back(colours->gameObject());

    // The green-screen button: its indicator must be child 0, ahead of the caption.
    Object* green = parts::Element("GreenScreen", bar, cellPos(9), cell);
    auto* greenImage = green->AddComponent<eng::UiImage>();
    greenImage->color = eng::Color(0.2f, 0.2f, 0.2f, 0.9f);
    auto* greenButton = green->AddComponent<eng::Button>();
    greenButton->targetGraphic = greenImage;
    parts::Mark(green)->SetName("Indicator");
    eng::Text* greenText = parts::Label("Text", green, "绿幕抠像", {0, 0}, {0, 0}, font);
    greenText->rectTransform()->SetAnchors({0, 0}, {1, 1});
    greenButton->onClick.AddPersistentListener(menu, "SwitchGreenMR");
    entries.emplace_back(green);

    for (auto& e : entries) e.live()->SetActive(false);  // the hub's flags decide
    menu->enableButtonGs = std::move(entries);

    // ---- File buttons ----
    Object* file = parts::Element("Buttons4", bar, {-450, -130}, {880, 130});
    Object* heart = parts::Element("Collect", file, {-330, 0}, {110, 110});
    auto* heartImage = heart->AddComponent<eng::UiImage>();
    heartImage->sprite = menu->heartASpr;
    heartImage->preserveAspect = true;
    auto* heartButton = heart->AddComponent<eng::Button>();
    heartButton->targetGraphic = heartImage;
    heartButton->onClick.AddPersistentListener(menu, "OnCollect");
    menu->collButImage = heartImage;
    parts::PushButton("Previous", file, "上一个", {-150, 0}, {200, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnNextPlay", -1);
    parts::PushButton("PlayPause", file, "播放/暂停", {80, 0}, {220, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnButtonClick_EventPanel", std::string("PlayAndPause"));
    parts::PushButton("Next", file, "下一个", {310, 0}, {200, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnNextPlay", 1);
    menu->Buttons4G = file;

    // ---- Fixed buttons ----
    eng::Button* settings = parts::PushButton("Settings", bar, "设置", {300, -130}, {220, 110}, font);
    settings->onClick.AddPersistentListener(menu, "OnOpenSetting");
    menu->redDot2G = Badge(settings->gameObject());
    parts::PushButton("Instructions", bar, "使用说明", {540, -130}, {220, 110}, font)
        ->onClick.AddPersistentListener(menu, "OnOpenInstructions");
    parts::PushButton("Store", bar, "评分", {780, -130}, {220, 110}, font)->onClick.AddPersistentListener(menu, "OtherLink");

    // Light captions on the dark buttons; the slot selector keeps its own colours.
    for (eng::Text* t : root->GetComponentsInChildren<eng::Text>(true))
        if (!t->transform()->IsChildOf(select->transform())) t->color = eng::Color::white();
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuButs", &BuildMenuButs);
}  // namespace qm
