// "Prefabs/CollectPanel": the favourites panel the screen menu opens, full screen over the playback
// panel: a title, a grid of cells in a scroll view, the manage, import and close buttons, an empty-list
// hint, a cover while it loads or imports, and the importing indicator.
// "Prefabs/CollectPanelWorld": the copy the world menu opens in the headset view: the same grid with
// world buttons (page up and down, import from the album, manage, close in gaze mode) and a backdrop.
// "Prefabs/CollectImages", "Prefabs/CollectVideos", "Prefabs/CollectUnknown": the picture, video and
// other-file cells: the thumbnail image (a button, and a box for world clicks), the delete mark at
// child 0 and, at child 1, the cell's video player with its text element.
#include <string>

#include "media/library/CollectImages.h"
#include "media/library/CollectPanel.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "vrview/VRBoxButtonsU.h"

namespace qm {
namespace {

using eng::Object;

constexpr eng::Vector2 kCell{300, 300};
constexpr eng::Vector2 kSpacing{24, 24};
constexpr int kColumns = 5;
constexpr eng::Vector2 kView{kColumns * kCell.x + (kColumns - 1) * kSpacing.x + 40, 760};
constexpr float kDepth = 4;

Object* BuildCell(const char* name, const char* tag) {
    Object* cell = Object::CreateUI(name);
    cell->SetTag(tag);
    cell->rectTransform()->SetSizeDelta(kCell);
    auto* image = cell->AddComponent<eng::UiImage>();
    image->color = eng::Color(0.2f, 0.2f, 0.22f, 1);
    auto* scr = cell->AddComponent<CollectImages>();
    auto* button = cell->AddComponent<eng::Button>();
    button->targetGraphic = image;
    button->onClick.AddPersistentListener(scr, "OnClick");
    cell->AddComponent<eng::BoxCollider>()->size = {kCell.x, kCell.y, kDepth};

    // Child 0: the delete mark, hidden until manage mode.
    Object* mark = parts::Element("Delete", cell, {kCell.x / 2 - 40, kCell.y / 2 - 40}, {72, 72});
    auto* markImage = mark->AddComponent<eng::UiImage>();
    markImage->color = eng::Color(0.9f, 0.2f, 0.2f, 1);
    auto* del = mark->AddComponent<eng::Button>();
    del->targetGraphic = markImage;
    del->onClick.AddPersistentListener(scr, "OnDelete");
    parts::Label("Text", mark, "删除", {0, 0}, {72, 72}, 22);
    mark->SetActive(false);

    // Child 1: the video player (disabled until a video is opened) beside its text element.
    Object* playerObj = parts::Element("MediaPlayer", cell, {0, -kCell.y / 2 + 24}, {kCell.x, 40});
    auto* player = playerObj->AddComponent<eng::VideoPlayer>();
    player->SetEnabled(false);
    auto* label = playerObj->AddComponent<eng::Text>();
    label->fontSize = 20;
    label->raycastTarget = false;
    scr->mediaPlayer = player;
    return cell;
}

Object* BuildCollectImages() { return BuildCell("CollectImages", CollectImages::kImageTag); }
Object* BuildCollectVideos() { return BuildCell("CollectVideos", CollectImages::kVideoTag); }
Object* BuildCollectUnknown() { return BuildCell("CollectUnknown", "Untagged"); }

// The list: scroll view, viewport, grid content (its size fitter off until loading ends).
eng::RectTransform* BuildList(Object* root, eng::Vector2 pos) {
    eng::RectTransform* crt = parts::GridList(root, pos, kView, kCell, kSpacing, kColumns);
    auto* fitter = crt->gameObject()->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    fitter->SetEnabled(false);
    return crt;
}

CollectPanel* BuildCommon(Object* root, bool world) {
    auto* panel = root->AddComponent<CollectPanel>();
    panel->isWorClone = world;
    panel->CollectImagesPre = eng::TemplateRef{"Prefabs/CollectImages"};
    panel->CollectVideosPre = eng::TemplateRef{"Prefabs/CollectVideos"};
    panel->CollectUnknownPre = eng::TemplateRef{"Prefabs/CollectUnknown"};
    panel->SystemAlbumPre = eng::TemplateRef{"Prefabs/SystemAlbum"};
    parts::Label("Title", root, "我的收藏", {0, 470}, {600, 80}, 44)->color = eng::Color::white();
    panel->ContentRecT = BuildList(root, {0, -20});

    Object* hint = parts::Element("ImportMpt", root, {0, 0}, {900, 120});
    parts::Label("Text", hint, world ? "还没有收藏，点击导入添加" : "还没有收藏，点击右上角导入添加", {0, 0},
                 {900, 120}, 36);
    hint->SetActive(false);
    panel->ImportMptG = hint;

    Object* cover = parts::Element("Occlusion", root, {0, -20}, kView);
    cover->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.45f);
    parts::Label("Text", cover, "加载中…", {0, 0}, {400, 80}, 36);
    cover->SetActive(false);
    panel->OcclusionG = cover;

    Object* importing = parts::Element("Importing", root, {0, -20}, {300, 80});
    auto* ani = importing->AddComponent<eng::Animator>();
    ani->AddState("New State", 0.f);
    ani->AddState("Importing", 1.f, true);
    panel->ImportingAni = ani;
    return panel;
}

Object* BuildCollectPanel() {
    Object* root = Object::CreateUI("CollectPanel");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0.08f, 0.08f, 0.1f, 0.97f);
    CollectPanel* panel = BuildCommon(root, false);

    eng::Button* manage = parts::PushButton("Managemet", root, "管理", {480, 470}, {200, 90}, 38);
    manage->onClick.AddPersistentListener(panel, "OnManagemet");
    panel->ManagemetText = manage->gameObject()->child(0)->GetComponent<eng::Text>();
    parts::PushButton("Import", root, "导入", {700, 470}, {200, 90}, 38)
        ->onClick.AddPersistentListener(panel, "OnImport");
    parts::PushButton("Close", root, "关闭", {-780, 470}, {200, 90}, 38)
        ->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

// A world-space button that calls `handler` on the panel.
void WorldButton(Object* root, const char* name, const char* caption, eng::Vector2 pos, const char* handler) {
    Object* o = parts::Element(name, root, pos, {200, 90});
    auto* image = o->AddComponent<eng::UiImage>();
    o->AddComponent<eng::BoxCollider>()->size = {200, 90, kDepth};
    auto* b = o->AddComponent<VRBoxButtonsU>();
    b->SendObj = root;
    b->voidName = handler;
    b->butImage = image;
    image->color = b->butAColor;
    parts::Label("Text", o, caption, {0, 0}, {200, 90}, 34);
}

Object* BuildCollectPanelWorld() {
    Object* root = Object::CreateUI("CollectPanelWorld");
    root->rectTransform()->SetSizeDelta({kView.x + 400, 1100});
    Object* backdrop = parts::Element("Backdrop", root, {0, 0}, {kView.x + 400, 1100});
    backdrop->AddComponent<eng::UiImage>()->color = eng::Color(0.08f, 0.08f, 0.1f, 0.92f);
    backdrop->AddComponent<eng::BoxCollider>()->size = {kView.x + 400, 1100, 1};
    CollectPanel* panel = BuildCommon(root, true);
    panel->ClosePanelG = backdrop;

    WorldButton(root, "Managemet", "管理", {480, 470}, "OnManagemet");
    panel->ManagemetText = root->child(root->childCount() - 1)->child(0)->GetComponent<eng::Text>();
    WorldButton(root, "Import", "导入", {700, 470}, "OnOpenSysAlbumWor");
    WorldButton(root, "Up", "上一页", {kView.x / 2 + 110, 200}, "OnScrBarUp");
    WorldButton(root, "Down", "下一页", {kView.x / 2 + 110, -200}, "OnScrBarDown");
    WorldButton(root, "Close", "关闭", {-780, 470}, "OnClose");
    panel->CloseG = root->child(root->childCount() - 1);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/CollectPanel", &BuildCollectPanel);
QM_REGISTER_TEMPLATE("Prefabs/CollectPanelWorld", &BuildCollectPanelWorld);
QM_REGISTER_TEMPLATE("Prefabs/CollectImages", &BuildCollectImages);
QM_REGISTER_TEMPLATE("Prefabs/CollectVideos", &BuildCollectVideos);
QM_REGISTER_TEMPLATE("Prefabs/CollectUnknown", &BuildCollectUnknown);
}  // namespace qm
