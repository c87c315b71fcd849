// "Prefabs/SystemAlbum": the folder album, in the world canvas's units (100 to a world unit), facing
// the viewer. Every control is a world-space button with a box collider, clicked by the camera ray or
// a gaze dwell; each sends its handler's name to the album on the root.
//
// The grid: a viewport 486 wide (six cells of 81) and 460 high, anchored at its top, holding the
// content; the content's top sits at the viewport's top at scroll position 0 and moves up as the grid
// scrolls down. Cells are placed from the content's top-left corner.
//
// Also the cell templates "Prefabs/PhotoAlbumImages", "Prefabs/PhotoAlbumVidos",
// "Prefabs/PhotoAlbumFolders" and the check mark "Prefabs/PhotoAlbumCheckMark".
#include <string>

#include "media/library/PhotoAlbumImages.h"
#include "media/library/SystemAlbum.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "vrview/VRBoxButtonsU.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

constexpr float kCell = 76;  // a cell inside its 81 pitch
constexpr float kViewW = 486, kViewH = 460;
constexpr float kViewTop = 230;  // the viewport's top edge in the album's frame

VRBoxButtonsU* WorldButton(const std::string& name, Object* parent, Vector2 pos, Vector2 size, Object* album,
                           const std::string& handler, const std::string& caption) {
    return kit::WorldButton<VRBoxButtonsU>(name, parent, pos, size, album, handler, caption);
}

// An arrow: the box and the button on the object, the image the album recolours at child 0.
eng::Transform* Arrow(const std::string& name, Object* parent, Vector2 pos, Object* album, const std::string& handler,
                      const std::string& caption) {
    const Style& s = Style::Get();
    Object* o = kit::Element(name, parent, pos, {60, 60});
    o->AddComponent<eng::BoxCollider>()->size = {60, 60, s.worldButtonDepth};
    auto* b = o->AddComponent<VRBoxButtonsU>();
    b->SendObj = album;
    b->voidName = handler;
    Object* img = kit::Element("Image", o, {0, 0}, {60, 60});
    kit::Fill(img, s.albumArrow);
    kit::WorldCaption(img, caption, {60, 60}, s.fontWorldTitle);
    return o->transform();
}

// A filter button with its check mark (active = that kind is shown).
Object* Filter(const std::string& name, Object* parent, Vector2 pos, Object* album, const std::string& handler,
               const std::string& caption, eng::Ref<Object>& mark) {
    VRBoxButtonsU* b = WorldButton(name, parent, pos, {100, 50}, album, handler, caption);
    Object* m = kit::Mark(b->gameObject());
    m->SetActive(true);
    mark = m;
    return b->gameObject();
}

Object* BuildSystemAlbum() {
    const Style& s = Style::Get();
    Object* root = kit::Element("SystemAlbum", nullptr, {0, 0}, {640, 620});
    auto* album = root->AddComponent<SystemAlbum>();
    album->PhotoAlbumImagesPre = eng::TemplateRef{"Prefabs/PhotoAlbumImages"};
    album->PhotoAlbumVidosPre = eng::TemplateRef{"Prefabs/PhotoAlbumVidos"};
    album->PhotoAlbumFoldersPre = eng::TemplateRef{"Prefabs/PhotoAlbumFolders"};

    // The backdrop: catches the ray so a click beside the grid does not reach what lies behind.
    Object* back = kit::Element("Backdrop", root, {0, 0}, {640, 620});
    kit::Fill(back, s.worldBar);
    back->AddComponent<eng::BoxCollider>()->size = {640, 620, 1};
    back->transform()->SetLocalPosition({0, 0, 2});  // behind the buttons
    album->ClosePanelG = back;

    album->FolderClassText = kit::Label("Title", root, "", {0, 280}, {300, 40}, s.fontWorldTitle);
    album->arrBackT = Arrow("Up", root, {-280, 280}, root, "OnBack", "↑");
    album->arrForwardT = Arrow("Return", root, {-210, 280}, root, "OnForward", "↩");
    album->RefreshG = WorldButton("Refresh", root, {180, 280}, {90, 44}, root, "OnRefresh", "刷新")->gameObject();
    album->DoneG = WorldButton("Done", root, {180, 280}, {90, 44}, root, "CollectDone", "完成")->gameObject();
    album->DoneG->SetActive(false);
    album->CloseG = WorldButton("Close", root, {280, 280}, {60, 44}, root, "OnClose", "关闭")->gameObject();
    album->VidosShowG = Filter("VideoFilter", root, {-120, -285}, root, "videoShowSwitch", "视频", album->videoShowMarkG);
    album->ImagesShowG = Filter("ImageFilter", root, {0, -285}, root, "imageShowSwitch", "图片", album->imageShowMarkG);
    WorldButton("PageUp", root, {285, 120}, {50, 100}, root, "OnScrBarUp", "▲");
    WorldButton("PageDown", root, {285, -120}, {50, 100}, root, "OnScrBarDown", "▼");

    // The grid.
    Object* viewport = Object::CreateUI("Viewport", root);
    auto* vrt = viewport->rectTransform();
    vrt->SetPivot({0.5f, 1});
    vrt->SetSizeDelta({kViewW, kViewH});
    vrt->SetAnchoredPosition({-20, kViewTop});
    Object* content = Object::CreateUI("Content", viewport);
    auto* crt = content->rectTransform();
    crt->SetAnchors({0.5f, 1}, {0.5f, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({kViewW, 0});
    album->ContentRecT = crt;

    Object* barObj = kit::Element("Scrollbar", root, {250, 0}, {16, kViewH});
    kit::Fill(barObj, s.cell);
    Object* handle = kit::Element("Handle", barObj, {0, 0}, {16, 40});
    kit::Fill(handle, s.albumArrow);
    auto* bar = barObj->AddComponent<eng::Scrollbar>();
    bar->SetHandleRect(handle->rectTransform());
    bar->SetDirection(eng::Scrollbar::Direction::BottomToTop);
    bar->SetValue(1);
    album->scrBar = bar;

    auto* scroll = viewport->AddComponent<eng::ScrollRect>();
    scroll->content = crt;
    scroll->viewport = vrt;
    scroll->horizontal = false;
    // Paging may go 20 past either end, as the album asks.
    scroll->movementType = eng::ScrollRect::MovementType::Unrestricted;
    scroll->SetVerticalScrollbar(bar);

    Object* loading = kit::Element("Loading", root, {0, -250}, {200, 30});
    kit::Label("Text", loading, "加载中…", {0, 0}, {200, 30}, s.fontWorld);
    loading->SetActive(false);
    album->LoadingG = loading;
    return root;
}

// The cells: image, box, the cell component; picture and video cells carry a (disabled) player.
Object* Cell(const char* name, const char* tag, bool player) {
    Object* o = kit::Element(name, nullptr, {0, 0}, {kCell, kCell});
    o->SetTag(tag);
    auto* image = o->AddComponent<eng::UiImage>();
    o->AddComponent<eng::BoxCollider>()->size = {kCell, kCell, Style::Get().worldButtonDepth};
    auto* cell = o->AddComponent<PhotoAlbumImages>();
    cell->image = image;
    cell->checkMarkPre = eng::TemplateRef{"Prefabs/PhotoAlbumCheckMark"};
    if (player) {
        auto* p = o->AddComponent<eng::VideoPlayer>();
        p->SetEnabled(false);
        cell->mediaPlayer = p;
    }
    o->AddComponent<eng::Button>()->onClick.AddPersistentListener(cell, "OnClick");
    return o;
}

Object* BuildImagesCell() { return Cell("PhotoAlbumImages", "Images", true); }

Object* BuildVidosCell() {
    Object* o = Cell("PhotoAlbumVidos", "Vidos", true);
    // Child 0: the video badge, dimmed with the cell.
    Object* badge = kit::Element("VideoBadge", o, {-26, -26}, {20, 20});
    badge->AddComponent<eng::UiImage>()->raycastTarget = false;
    return o;
}

Object* BuildFoldersCell() {
    Object* o = Cell("PhotoAlbumFolders", "Folders", false);
    o->GetComponent<eng::UiImage>()->color = Style::Get().folder;
    // Child 0: the folder's name, dark on the light folder colour.
    kit::Label("Name", o, "", {0, -24}, {kCell, 24}, Style::Get().fontWorldTiny)->color = Style::Get().textOnLight;
    return o;
}

Object* BuildCheckMark() {
    Object* o = kit::Element("PhotoAlbumCheckMark", nullptr, {0, 0}, Style::Get().badgeSize);
    kit::Fill(o, Style::Get().ok, false);
    return o;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SystemAlbum", &BuildSystemAlbum);
QM_REGISTER_TEMPLATE("Prefabs/PhotoAlbumImages", &BuildImagesCell);
QM_REGISTER_TEMPLATE("Prefabs/PhotoAlbumVidos", &BuildVidosCell);
QM_REGISTER_TEMPLATE("Prefabs/PhotoAlbumFolders", &BuildFoldersCell);
QM_REGISTER_TEMPLATE("Prefabs/PhotoAlbumCheckMark", &BuildCheckMark);
}  // namespace qm
