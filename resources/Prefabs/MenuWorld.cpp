// "Prefabs/MenuWorld": the in-view menu, in the world canvas's units (100 to a world unit), facing the
// viewer. Every control is a world-space button with a box collider, clicked by the camera ray or by
// a gaze dwell; each sends its handler's name to the menu on the root.
//
// Child 0 holds every button (the menu hides it while a panel it opened covers it in gaze mode); child
// 1 is the parent of those panels, a little nearer the viewer.
//
// Optional buttons, in the order of the hub's enableButs (as the screen menu has them where the view
// has the same command): 0 scene list (with its badge), 1 favourites, 2 folder album, 3 screen layouts
// (single, side by side, top and bottom), 4 rotate, 5 recentre, 6 zoom (hold buttons), 7 brightness bar,
// 8 none (the view has no colour panel), 9 green screen (child 0: its on/off indicator).
// Always there: the seek bar and the volume bar (shown by the playback panel), heart, previous,
// play/pause, next, the A/B selector (hidden until the menu shows it), the close button (gaze only),
// and the close target that the menu moves to the world canvas's close position.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/playback/SystemVolume.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/MenuWorld.h"
#include "vrview/VRBoxButtonsDUSendStr.h"
#include "vrview/VRBoxButtonsProgressBar.h"
#include "vrview/VRBoxButtonsU.h"
#include "vrview/VRBoxButtonsUSendInt.h"
#include "vrview/VRBoxButtonsUSendString.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

constexpr float kBarW = 435;     // the bars' width, as the bar buttons assume
constexpr float kPanelsZ = -20;  // the panels the menu opens float in front of its buttons
const Vector2 kCell{140, 70};

// Play: a triangle pointing right; pause: two bars.
std::shared_ptr<eng::Sprite> PlayPause(bool play) {
    const eng::Color glyph = Style::Get().glyph;
    return kit::DrawnSprite(play ? "WorldPlay" : "WorldPause", 48, 48, [=](float x, float y) {
        bool on = play ? (x > -0.5f && x < 0.7f && std::abs(y) < (0.7f - x) * 0.58f)
                       : (std::abs(y) < 0.7f && std::abs(x) > 0.15f && std::abs(x) < 0.55f);
        return on ? glyph : eng::Color::clear();
    });
}

VRBoxButtonsUSendString* PanelButton(const std::string& name, Object* parent, Vector2 pos, Object* menu,
                                     const std::string& message, const std::string& caption) {
    auto* b = kit::WorldButton<VRBoxButtonsUSendString>(name, parent, pos, kCell, menu, "OnEventPanelSendMessages", caption);
    b->strValue = message;
    return b;
}

VRBoxButtonsUSendInt* IntButton(const std::string& name, Object* parent, Vector2 pos, Vector2 size, Object* menu,
                                const std::string& handler, int value, const std::string& caption) {
    auto* b = kit::WorldButton<VRBoxButtonsUSendInt>(name, parent, pos, size, menu, handler, caption);
    b->intValue = value;
    return b;
}

// A horizontal bar laid out from its left edge: the fill and the hit marker are anchored there, so the
// marker's anchored x is the filled width.
VRBoxButtonsProgressBar* Bar(const std::string& name, Object* parent, Vector2 pos, Object* sendObj,
                             const std::string& voidName, const std::string& caption) {
    auto* bar = kit::WorldButton<VRBoxButtonsProgressBar>(name, parent, pos, {kBarW, 24}, sendObj, voidName);
    bar->selfW = kBarW;
    Object* fill = Object::CreateUI("Fill", bar->gameObject());
    auto* frt = fill->rectTransform();
    frt->SetAnchors({0, 0.5f}, {0, 0.5f});
    frt->SetPivot({0, 0.5f});
    frt->SetSizeDelta({0, 24});
    kit::Fill(fill, Style::Get().glyphSoft, false);
    bar->FillRect = frt;
    Object* marker = Object::CreateUI("HitPoint", bar->gameObject());
    auto* mrt = marker->rectTransform();
    mrt->SetAnchors({0, 0.5f}, {0, 0.5f});
    mrt->SetSizeDelta({4, 36});
    bar->HitPointT = mrt;
    kit::Label("Label", bar->gameObject(), caption, {-kBarW / 2 - 60, 0}, {110, 40}, Style::Get().fontWorld);
    return bar;
}

Object* BuildMenuWorld() {
    const Style& s = Style::Get();
    Object* root = Object::CreateUI("MenuWorld");
    root->rectTransform()->SetSizeDelta({960, 600});
    auto* menu = root->AddComponent<MenuWorld>();
    menu->LoadScenesWorldPre = eng::TemplateRef{"Prefabs/LoadScenesWorld"};
    menu->SystemAlbumPre = eng::TemplateRef{"Prefabs/SystemAlbum"};
    menu->CollectPanelWorldPre = eng::TemplateRef{"Prefabs/CollectPanelWorld"};
    menu->heartASpr = kit::HeartSprite("WorldHeartEmpty", 48, false);
    menu->heartBSpr = kit::HeartSprite("WorldHeartFull", 48, true);
    menu->playSpr = PlayPause(true);
    menu->pauseSpr = PlayPause(false);

    Object* body = kit::Element("Buttons", root, {0, 0}, {960, 600});
    kit::Fill(body, s.worldBar, false);

    Object* panels = kit::Element("Panels", root, {0, 0}, {960, 600});
    panels->transform()->SetLocalPosition({0, 0, kPanelsZ});
    menu->PanelT = panels->transform();

    // ---- Optional buttons ----
    auto cell = [](int col, float y) { return Vector2{-375.f + 150.f * col, y}; };
    constexpr float kRow0 = 240, kRow1 = 150, kRow2 = 60;
    std::vector<eng::Ref<Object>> entries(10);

    auto* scenes = kit::WorldButton<VRBoxButtonsU>("Scenes", body, cell(0, kRow0), kCell, root, "OnOpen3DScenes", "场景");
    menu->redDotG = kit::Badge(scenes->gameObject());  // shown until the key "RedDot_02" exists
    entries[0] = scenes->gameObject();
    entries[1] = kit::WorldButton<VRBoxButtonsU>("Collect", body, cell(1, kRow0), kCell, root, "OnOpenCollect", "收藏夹")->gameObject();
    entries[2] = kit::WorldButton<VRBoxButtonsU>("Album", body, cell(2, kRow0), kCell, root, "OnOpenSystemAlbum", "相册")->gameObject();

    Object* layouts = kit::Element("Layouts", body, cell(3, kRow0) + Vector2{75, 0}, {300, 70});
    const char* layoutNames[] = {"Single", "SideBySide", "TopBottom"};
    const char* layoutTexts[] = {"单屏", "左右", "上下"};
    for (int i = 0; i < 3; ++i)
        IntButton(layoutNames[i], layouts, {-100.f + 100.f * i, 0}, {94, 70}, root, "SwitchToDouble", i, layoutTexts[i]);
    entries[3] = layouts;
    entries[4] = PanelButton("Rotate", body, cell(5, kRow0), root, "RotateShowRawImage", "旋转")->gameObject();
    entries[5] = kit::WorldButton<VRBoxButtonsU>("Recentre", body, cell(0, kRow1), kCell, root, "OnCamPoint", "回正")->gameObject();

    // Hold buttons: the names carry "Zoom", so the gaze leaving them ends the zoom.
    Object* zoom = kit::Element("Zoom", body, cell(1, kRow1) + Vector2{75, 0}, {300, 70});
    kit::WorldButton<VRBoxButtonsDUSendStr>("ZoomIn", zoom, {-75, 0}, kCell, root, "OnZoomIn", "放大");
    kit::WorldButton<VRBoxButtonsDUSendStr>("ZoomOut", zoom, {75, 0}, kCell, root, "OnZoomOut", "缩小");
    entries[6] = zoom;

    auto* brightness = Bar("Brightness", body, {40, kRow2}, nullptr, "SetBrightness", "亮度");
    brightness->SendObj = brightness->gameObject();
    brightness->gameObject()->AddComponent<SystemVolume>()->isVolume = false;
    entries[7] = brightness->gameObject();

    Object* green = kit::WorldButton<VRBoxButtonsU>("GreenScreen", body, cell(3, kRow1), kCell, root, "SwitchGreenMR")->gameObject();
    // The indicator must be child 0, ahead of the caption.
    Object* indicator = kit::Mark(green);
    indicator->SetName("Indicator");
    kit::WorldCaption(green, "绿幕抠像", kCell, s.fontWorld);
    entries[9] = green;
    for (auto& e : entries)
        if (Object* o = e.live()) o->SetActive(false);  // the hub's flags decide
    menu->enableButtonGs = std::move(entries);

    // ---- Bars: shown and filled by the playback panel ----
    auto* seek = Bar("ProgressBar", body, {40, -20}, root, "OnProgressBarChangeCamera", "进度");
    seek->gameObject()->SetActive(false);
    menu->progressBarG = seek->gameObject();
    auto* volume = Bar("SoundVolume", body, {40, -90}, nullptr, "SetVolume", "音量");
    volume->SendObj = volume->gameObject();
    volume->gameObject()->AddComponent<SystemVolume>()->isVolume = true;
    volume->gameObject()->SetActive(false);
    menu->SoundVolumeG = volume->gameObject();

    // ---- File buttons ----
    auto* heart = kit::WorldButton<VRBoxButtonsU>("Heart", body, {-330, -170}, {80, 70}, root, "OnCollect");
    Object* heartIcon = kit::Element("Icon", heart->gameObject(), {0, 0}, {56, 56});
    auto* heartImage = heartIcon->AddComponent<eng::UiImage>();
    heartImage->sprite = menu->heartASpr;
    heartImage->raycastTarget = false;
    menu->collButImage = heartImage;
    menu->PlayPreviousG = IntButton("Previous", body, {-180, -170}, kCell, root, "OnNextPlay", -1, "上一个")->gameObject();
    auto* play = PanelButton("PlayPause", body, {-30, -170}, root, "PlayAndPause", "");
    Object* playIcon = kit::Element("Icon", play->gameObject(), {0, 0}, {48, 48});
    auto* playImage = playIcon->AddComponent<eng::UiImage>();
    playImage->sprite = menu->playSpr;
    playImage->raycastTarget = false;
    menu->PlayIma = playImage;
    menu->PlayNextG = IntButton("Next", body, {120, -170}, kCell, root, "OnNextPlay", 1, "下一个")->gameObject();

    // ---- Slot selector, close ----
    Object* select = kit::Element("ABSelect", body, {-255, -250}, {300, 70});
    const char* slotNames[] = {"A", "B"};
    const char* slotTexts[] = {"A屏", "B屏"};
    for (int i = 0; i < 2; ++i) {
        auto* b = IntButton(slotNames[i], select, {i == 0 ? -76.f : 76.f, 0}, kCell, root, "SwitchABScreen", i + 1, slotTexts[i]);
        // At rest both show unselected; the menu colours the current one, which a highlight must not undo.
        b->butImage->color = s.slotRest;
        b->butImage = nullptr;
        b->gameObject()->child(0)->GetComponent<eng::Text>()->color = s.slotRest;
    }
    select->SetActive(false);
    menu->ABSelectT = select->transform();

    menu->CloseG = kit::WorldButton<VRBoxButtonsU>("Close", body, {380, -250}, kCell, root, "OnClose", "关闭")->gameObject();

    // The close target: moved to the world canvas's close position when the menu opens.
    Object* closeTarget = kit::WorldButton<VRBoxButtonsU>("CloseMenuWorld", root, {0, -340}, {300, 60}, root, "OnClose", "关闭菜单")
                              ->gameObject();
    menu->CloseMenuWorldT = closeTarget->transform();
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/MenuWorld", &BuildMenuWorld);
}  // namespace qm
