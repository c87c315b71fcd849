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
#include "resources/Prefabs/Kit.h"
#include "vrview/VRBoxButtonsU.h"

namespace qm {
namespace {

using eng::Object;

const eng::Vector2 kCell = Style::Get().gridCell;
const eng::Vector2 kView = kit::GridView(760);

// The cell's image is the thumbnail, fitted into the square; until one shows (and for good in a cell
// that never gets one: another kind of file, or one that cannot be decoded) it has the empty cell
// colour, which the cell drops when its thumbnail comes.
Object* BuildCell(const char* name, const char* tag) {
    const Style& s = Style::Get();
    Object* cell = kit::Element(name, nullptr, {0, 0}, kCell);
    cell->SetTag(tag);
    auto* image = kit::Fill(cell, s.cell);
    image->preserveAspect = true;
    auto* scr = cell->AddComponent<CollectImages>();
    auto* button = cell->AddComponent<eng::Button>();
    button->targetGraphic = image;
    button->onClick.AddPersistentListener(scr, "OnClick");
    cell->AddComponent<eng::BoxCollider>()->size = {kCell.x, kCell.y, s.cellDepth};

    // Child 0: the delete mark, hidden until manage mode.
    Object* mark = kit::Element("Delete", cell, {kCell.x / 2 - 40, kCell.y / 2 - 40}, {72, 72});
    kit::MakeButton(mark, s.danger)->onClick.AddPersistentListener(scr, "OnDelete");
    kit::Label("Text", mark, "删除", {0, 0}, {72, 72}, s.fontSmall);
    mark->SetActive(false);

    // Child 1: the video player (disabled until a video is opened) beside its text element.
    Object* playerObj = kit::Element("MediaPlayer", cell, {0, -kCell.y / 2 + 24}, {kCell.x, 40});
    auto* player = playerObj->AddComponent<eng::VideoPlayer>();
    player->SetEnabled(false);
    kit::Plain(playerObj, "", s.fontSmall);
    scr->mediaPlayer = player;
    return cell;
}

Object* BuildCollectImages() { return BuildCell("CollectImages", CollectImages::kImageTag); }
Object* BuildCollectVideos() { return BuildCell("CollectVideos", CollectImages::kVideoTag); }
Object* BuildCollectUnknown() { return BuildCell("CollectUnknown", "Untagged"); }

// The list: scroll view, viewport, grid content (its size fitter off until loading ends).
eng::RectTransform* BuildList(Object* root, eng::Vector2 pos) {
    const Style& s = Style::Get();
    eng::RectTransform* crt = kit::GridList(root, pos, kView, kCell, s.gridSpacing, s.gridColumns);
    auto* fitter = crt->gameObject()->AddComponent<eng::ContentSizeFitter>();
    fitter->verticalFit = eng::ContentSizeFitter::FitMode::PreferredSize;
    fitter->SetEnabled(false);
    return crt;
}

CollectPanel* BuildCommon(Object* root, bool world) {
    const Style& s = Style::Get();
    auto* panel = root->AddComponent<CollectPanel>();
    panel->isWorClone = world;
    panel->CollectImagesPre = eng::TemplateRef{"Prefabs/CollectImages"};
    panel->CollectVideosPre = eng::TemplateRef{"Prefabs/CollectVideos"};
    panel->CollectUnknownPre = eng::TemplateRef{"Prefabs/CollectUnknown"};
    panel->SystemAlbumPre = eng::TemplateRef{"Prefabs/SystemAlbum"};
    kit::Label("Title", root, "我的收藏", {0, 470}, {600, 80}, s.fontHeading);
    panel->ContentRecT = BuildList(root, {0, -20});

    Object* hint = kit::Element("ImportMpt", root, {0, 0}, {900, 120});
    kit::Label("Text", hint, world ? "还没有收藏，点击导入添加" : "还没有收藏，点击右上角导入添加", {0, 0},
               {900, 120}, s.fontBody);
    hint->SetActive(false);
    panel->ImportMptG = hint;

    Object* cover = kit::Element("Occlusion", root, {0, -20}, kView);
    kit::Fill(cover, s.scrimLight);
    kit::Label("Text", cover, "加载中…", {0, 0}, {400, 80}, s.fontBody);
    cover->SetActive(false);
    panel->OcclusionG = cover;

    Object* importing = kit::Element("Importing", root, {0, -20}, {300, 80});
    auto* ani = importing->AddComponent<eng::Animator>();
    ani->AddState("New State", 0.f);
    ani->AddState("Importing", 1.f, true);
    panel->ImportingAni = ani;
    return panel;
}

Object* BuildCollectPanel() {
    Object* root = kit::FullScreen("CollectPanel");
    kit::Fill(root, Style::Get().window);
    CollectPanel* panel = BuildCommon(root, false);
    panel->ManagemetText = kit::CaptionOf(kit::TopButtons(root, panel, "OnImport"));
    return root;
}

// A world-space button that calls `handler` on the panel.
Object* WorldButton(Object* root, const char* name, const char* caption, eng::Vector2 pos, const char* handler) {
    return kit::WorldButton<VRBoxButtonsU>(name, root, pos, kit::TopButtonSize(), root, handler, caption,
                                           Style::Get().fontBody)
        ->gameObject();
}

Object* BuildCollectPanelWorld() {
    const eng::Vector2 size{kView.x + 400, 1100};
    Object* root = kit::Element("CollectPanelWorld", nullptr, {0, 0}, size);
    Object* backdrop = kit::Element("Backdrop", root, {0, 0}, size);
    kit::Fill(backdrop, Style::Get().window);
    backdrop->AddComponent<eng::BoxCollider>()->size = {size.x, size.y, 1};
    CollectPanel* panel = BuildCommon(root, true);
    panel->ClosePanelG = backdrop;

    Object* manage = WorldButton(root, "Managemet", "管理", kit::TopButtonPos(1), "OnManagemet");
    panel->ManagemetText = manage->child(0)->GetComponent<eng::Text>();
    WorldButton(root, "Import", "导入", kit::TopButtonPos(2), "OnOpenSysAlbumWor");
    WorldButton(root, "Up", "上一页", {kView.x / 2 + 110, 200}, "OnScrBarUp");
    WorldButton(root, "Down", "下一页", {kView.x / 2 + 110, -200}, "OnScrBarDown");
    panel->CloseG = WorldButton(root, "Close", "关闭", kit::TopButtonPos(0), "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/CollectPanel", &BuildCollectPanel);
QM_REGISTER_TEMPLATE("Prefabs/CollectPanelWorld", &BuildCollectPanelWorld);
QM_REGISTER_TEMPLATE("Prefabs/CollectImages", &BuildCollectImages);
QM_REGISTER_TEMPLATE("Prefabs/CollectVideos", &BuildCollectVideos);
QM_REGISTER_TEMPLATE("Prefabs/CollectUnknown", &BuildCollectUnknown);
}  // namespace qm
