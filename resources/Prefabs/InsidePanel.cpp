// "Prefabs/InsidePanel": the import panel the screen menu opens, full screen: a title, picture and
// video filter toggles, a grid of cells in a scroll view, the manage, import and close buttons, the
// import hint, the opening cover and the import indicator.
// "Prefabs/InsideImages", "Prefabs/InsideVideos": its cells: the thumbnail image, child 0 the delete
// control, child 1 the save control, child 2 a placeholder until the thumbnail is there, and the video
// player with its text element on a child.
#include <string>

#include "media/library/InsideImages.h"
#include "media/library/InsidePanel.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"

namespace qm {
namespace {

using eng::Object;

constexpr eng::Vector2 kCell{300, 300};
constexpr eng::Vector2 kSpacing{24, 24};
constexpr int kColumns = 5;
constexpr eng::Vector2 kView{kColumns * kCell.x + (kColumns - 1) * kSpacing.x + 40, 760};

eng::Button* Control(Object* cell, const char* name, const char* caption, eng::Vector2 pos, eng::Color color,
                     InsideImages* scr, const char* handler) {
    Object* o = parts::Element(name, cell, pos, {120, 64});
    auto* img = o->AddComponent<eng::UiImage>();
    img->color = color;
    auto* b = o->AddComponent<eng::Button>();
    b->targetGraphic = img;
    b->onClick.AddPersistentListener(scr, handler);
    parts::Label("Text", o, caption, {0, 0}, {120, 64}, 26)->raycastTarget = false;
    o->SetActive(false);
    return b;
}

Object* BuildCell(const char* name, const char* tag) {
    Object* cell = Object::CreateUI(name);
    cell->SetTag(tag);
    cell->rectTransform()->SetSizeDelta(kCell);
    auto* image = cell->AddComponent<eng::UiImage>();
    image->color = eng::Color(0.2f, 0.2f, 0.22f, 1);
    auto* scr = cell->AddComponent<InsideImages>();
    cell->AddComponent<eng::Button>()->onClick.AddPersistentListener(scr, "OnClick");
    cell->AddComponent<eng::BoxCollider>()->size = {kCell.x, kCell.y, 4};

    Control(cell, "Delete", "删除", {-70, -110}, eng::Color(0.9f, 0.2f, 0.2f, 1), scr, "OnDelete");
    Control(cell, "Save", "保存", {70, -110}, eng::Color(0.12f, 0.52f, 0.95f, 1), scr, "OnSave");
    parts::Label("Placeholder", cell, "…", {0, 0}, kCell, 60);

    Object* playerObj = parts::Element("MediaPlayer", cell, {0, 120}, {kCell.x, 40});
    auto* player = playerObj->AddComponent<eng::VideoPlayer>();
    player->SetEnabled(false);
    playerObj->AddComponent<eng::Text>()->raycastTarget = false;
    scr->mediaPlayer = player;
    return cell;
}

Object* BuildInsideImages() { return BuildCell("InsideImages", "Images"); }
Object* BuildInsideVideos() { return BuildCell("InsideVideos", "Vidos"); }

// A filter toggle whose check mark is handed to `handler`.
void FilterToggle(Object* root, InsidePanel* panel, const char* name, const char* caption, eng::Vector2 pos,
                  const char* handler) {
    Object* o = parts::Element(name, root, pos, {220, 80});
    auto* img = o->AddComponent<eng::UiImage>();
    img->color = eng::Color(0.25f, 0.25f, 0.28f, 1);
    auto* b = o->AddComponent<eng::Button>();
    b->targetGraphic = img;
    Object* mark = parts::Mark(o);
    mark->SetActive(true);  // both kinds show at first
    b->onClick.AddPersistentListener(panel, handler, eng::MakeValue(mark));
    parts::Label("Text", o, caption, {0, 0}, {220, 80}, 34)->raycastTarget = false;
}

Object* BuildInsidePanel() {
    Object* root = Object::CreateUI("InsidePanel");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0.08f, 0.08f, 0.1f, 0.97f);
    auto* panel = root->AddComponent<InsidePanel>();
    panel->InsideImagesPre = eng::TemplateRef{"Prefabs/InsideImages"};
    panel->InsideVideosPre = eng::TemplateRef{"Prefabs/InsideVideos"};
    parts::Label("Title", root, "导入", {0, 470}, {600, 80}, 44)->color = eng::Color::white();
    FilterToggle(root, panel, "ImageToggle", "图片", {-300, 380}, "imageShowSwitch");
    FilterToggle(root, panel, "VideoToggle", "视频", {-60, 380}, "videoShowSwitch");

    eng::RectTransform* crt = parts::GridList(root, {0, -60}, kView, kCell, kSpacing, kColumns);
    panel->ContentRecT = crt;

    Object* hint = parts::Element("ImportMpt", root, {0, -60}, {900, 120});
    parts::Label("Text", hint, "点击右上角导入图片或视频", {0, 0}, {900, 120}, 36);
    panel->ImportMptText = hint;

    Object* loading = parts::Element("Loading", root, {0, -60}, kView);
    loading->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.3f);
    loading->SetActive(false);
    panel->LoadingG = loading;

    Object* importing = parts::Element("LoadingImport", root, {0, -60}, kView);
    importing->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.45f);
    parts::Label("Text", importing, "导入中…", {0, 0}, {400, 80}, 36);
    importing->SetActive(false);
    panel->LoadingImportG = importing;
    Object* aniObj = parts::Element("ImportingAni", importing, {0, -80}, {120, 120});
    auto* ani = aniObj->AddComponent<eng::Animator>();
    ani->AddState("Importing", 1.f, true);
    ani->SetEnabled(false);
    panel->ImportingAni = ani;

    eng::Button* manage = parts::PushButton("Managemet", root, "管理", {480, 470}, {200, 90}, 38);
    manage->onClick.AddPersistentListener(panel, "OnManagemet");
    panel->ManagemetText = manage->gameObject()->child(0)->GetComponent<eng::Text>();
    parts::PushButton("Import", root, "导入", {700, 470}, {200, 90}, 38)->onClick.AddPersistentListener(panel, "OnImport");
    parts::PushButton("Close", root, "关闭", {-780, 470}, {200, 90}, 38)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/InsidePanel", &BuildInsidePanel);
QM_REGISTER_TEMPLATE("Prefabs/InsideImages", &BuildInsideImages);
QM_REGISTER_TEMPLATE("Prefabs/InsideVideos", &BuildInsideVideos);
}  // namespace qm
