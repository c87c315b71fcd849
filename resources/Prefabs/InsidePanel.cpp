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
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;

const eng::Vector2 kCell = Style::Get().gridCell;
const eng::Vector2 kView = kit::GridView(760);

eng::Button* Control(Object* cell, const char* name, const char* caption, eng::Vector2 pos, eng::Color color,
                     InsideImages* scr, const char* handler) {
    Object* o = kit::Element(name, cell, pos, {120, 64});
    eng::Button* b = kit::MakeButton(o, color);
    b->onClick.AddPersistentListener(scr, handler);
    kit::Label("Text", o, caption, {0, 0}, {120, 64}, Style::Get().fontSmall);
    o->SetActive(false);
    return b;
}

Object* BuildCell(const char* name, const char* tag) {
    const Style& s = Style::Get();
    Object* cell = kit::Element(name, nullptr, {0, 0}, kCell);
    cell->SetTag(tag);
    kit::Fill(cell, eng::Color::white())->preserveAspect = true;  // the thumbnail, untinted and fitted
    auto* scr = cell->AddComponent<InsideImages>();
    cell->AddComponent<eng::Button>()->onClick.AddPersistentListener(scr, "OnClick");
    cell->AddComponent<eng::BoxCollider>()->size = {kCell.x, kCell.y, s.cellDepth};

    Control(cell, "Delete", "删除", {-70, -110}, s.danger, scr, "OnDelete");
    Control(cell, "Save", "保存", {70, -110}, s.action, scr, "OnSave");
    // The empty look over the white image until the thumbnail comes (the cell drops it then).
    Object* placeholder = kit::Element("Placeholder", cell, {0, 0}, kCell);
    kit::Fill(placeholder, s.cell, false);
    kit::Label("Text", placeholder, "…", {0, 0}, kCell, s.fontReadout);

    Object* playerObj = kit::Element("MediaPlayer", cell, {0, 120}, {kCell.x, 40});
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
    Object* o = kit::Element(name, root, pos, {220, 80});
    eng::Button* b = kit::MakeButton(o);
    Object* mark = kit::Mark(o);
    mark->SetActive(true);  // both kinds show at first
    b->onClick.AddPersistentListener(panel, handler, eng::MakeValue(mark));
    kit::Label("Text", o, caption, {0, 0}, {220, 80}, Style::Get().fontControl);
}

Object* BuildInsidePanel() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("InsidePanel");
    kit::Fill(root, s.window);
    auto* panel = root->AddComponent<InsidePanel>();
    panel->InsideImagesPre = eng::TemplateRef{"Prefabs/InsideImages"};
    panel->InsideVideosPre = eng::TemplateRef{"Prefabs/InsideVideos"};
    kit::Label("Title", root, "导入", {0, 470}, {600, 80}, s.fontHeading);
    FilterToggle(root, panel, "ImageToggle", "图片", {-300, 380}, "imageShowSwitch");
    FilterToggle(root, panel, "VideoToggle", "视频", {-60, 380}, "videoShowSwitch");

    eng::RectTransform* crt = kit::GridList(root, {0, -60}, kView, kCell, s.gridSpacing, s.gridColumns);
    panel->ContentRecT = crt;

    Object* hint = kit::Element("ImportMpt", root, {0, -60}, {900, 120});
    kit::Label("Text", hint, "点击右上角导入图片或视频", {0, 0}, {900, 120}, s.fontBody);
    panel->ImportMptText = hint;

    Object* loading = kit::Element("Loading", root, {0, -60}, kView);
    kit::Fill(loading, s.scrimLight);
    loading->SetActive(false);
    panel->LoadingG = loading;

    Object* importing = kit::Element("LoadingImport", root, {0, -60}, kView);
    kit::Fill(importing, s.scrimLight);
    kit::Label("Text", importing, "导入中…", {0, 0}, {400, 80}, s.fontBody);
    importing->SetActive(false);
    panel->LoadingImportG = importing;
    Object* aniObj = kit::Element("ImportingAni", importing, {0, -80}, {120, 120});
    auto* ani = aniObj->AddComponent<eng::Animator>();
    ani->AddState("Importing", 1.f, true);
    ani->SetEnabled(false);
    panel->ImportingAni = ani;

    panel->ManagemetText = kit::CaptionOf(kit::TopButtons(root, panel, "OnImport"));
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/InsidePanel", &BuildInsidePanel);
QM_REGISTER_TEMPLATE("Prefabs/InsideImages", &BuildInsideImages);
QM_REGISTER_TEMPLATE("Prefabs/InsideVideos", &BuildInsideVideos);
}  // namespace qm
