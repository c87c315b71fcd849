// "Prefabs/LoadScenePanelUI": the scene list on the scene canvas, as the screen menu opens it. A dimmed
// layer that swallows taps and a box with the title, "more" (the small menu), close, the new-scene
// badge, a sideways strip of scene tiles, and the contact and store buttons. Each tile is named by its
// scene's short name and asks the list to load that scene; the stereo and mixed-reality tiles carry an
// information button that opens their card, with a badge until the card was seen once.
//
// The strip is the content of a sideways scroll view and carries ScrollViewPatch; it is exactly as tall
// as the view, so the patch's own vertical range is the single position 0 and drags go to the view.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "resources/Prefabs/SceneTiles.h"
#include "shell/LoadScenes.h"
#include "shell/LocRect.h"
#include "shell/ScrollViewPatch.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

constexpr float kTileW = 380, kTileH = 500, kGap = 30;

void AddTile(Object* content, LoadScenes* list, const kit::SceneTile& t, int index) {
    const Style& s = Style::Get();
    Object* o = eng::Object::CreateUI(t.scene, content);
    auto* rt = o->rectTransform();
    rt->SetAnchors({0, 0.5f}, {0, 0.5f});
    rt->SetSizeDelta({kTileW, kTileH});
    rt->SetAnchoredPosition({kGap + index * (kTileW + kGap) + kTileW / 2, 0});
    kit::MakeButton(o, t.color)->onClick.AddPersistentListener(list, "OnLoadScenes", o->transform());
    kit::Label("Text", o, t.caption, {0, -180}, {kTileW - 20, 80}, s.fontLarge);
    if (!t.card) return;

    auto* entry = o->AddComponent<LocRect>();
    eng::Button* info = kit::PushButton("InfoButton", o, "说明", {120, 210}, {120, 64}, s.fontControl);
    info->onClick.AddPersistentListener(entry, "OnIllustrate", eng::TemplateRef{t.card});
    Object* dot = kit::Badge(o);
    dot->SetActive(false);  // shown at start until the card was seen
    entry->redDotG = dot;
}

Object* BuildLoadScenePanelUI() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("LoadScenePanelUI");
    kit::Fill(root, s.scrim);
    auto* list = root->AddComponent<LoadScenes>();

    Object* box = kit::Element("Box", root, {0, 0}, {1700, 900});
    kit::Fill(box, s.box);
    kit::Label("Title", box, "选择场景", {0, 390}, {700, 80}, s.fontTitle);
    kit::PushButton("MoreButton", box, "更多", {-700, 390}, {200, 80}, s.fontBody)->onClick.AddPersistentListener(list, "OnOpenMenu");
    kit::PushButton("CloseButton", box, "关闭", {700, 390}, {200, 80}, s.fontBody)->onClick.AddPersistentListener(list, "OnClose");

    Object* badge = kit::Element("NewG", box, {0, 305}, {900, 70});
    kit::Fill(badge, s.danger);
    kit::Label("Text", badge, "新增人像抠图场景", {-110, 0}, {640, 70}, s.fontControl);
    kit::PushButton("DisNewButton", badge, "知道了", {350, 0}, {180, 56}, s.fontControl)->onClick.AddPersistentListener(list, "DisNewG");
    list->NewG = badge;

    Object* view = kit::Element("Scroll View", box, {0, -20}, {1600, 560});
    kit::Fill(view, s.inset);
    view->AddComponent<eng::Mask>()->showMaskGraphic = true;
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;

    Object* content = eng::Object::CreateUI("Content", view);
    auto* crt = content->rectTransform();
    const int n = static_cast<int>(kit::kSceneTiles.size());
    crt->SetAnchors({0, 0}, {0, 1});
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({kGap + n * (kTileW + kGap), 0});
    crt->SetAnchoredPosition({0, 0});
    scroll->content = crt;
    scroll->viewport = view->rectTransform();
    auto* patch = content->AddComponent<ScrollViewPatch>();
    patch->scrollViewMy = scroll;
    for (int i = 0; i < n; ++i) AddTile(content, list, kit::kSceneTiles[i], i);

    kit::PushButton("ContactButton", box, "联系我们", {-300, -385}, {320, 90}, s.fontBody)->onClick.AddPersistentListener(list, "OnContactUs");
    kit::PushButton("StoreButton", box, "去应用商店", {300, -385}, {320, 90}, s.fontBody)->onClick.AddPersistentListener(patch, "OtherLink");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/LoadScenePanelUI", &BuildLoadScenePanelUI);
}  // namespace qm
