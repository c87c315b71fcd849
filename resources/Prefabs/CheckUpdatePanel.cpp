// "Prefabs/CheckUpdatePanel": the update panel. A dimmed full-screen layer with a box: title, the
// newest and the own version lines, the store list (hidden until the panel shows it; its own text is
// what channels without a list see), the store and close buttons. The version lines are filled at run
// time, so they are plain texts, not template texts; so is the store list.
#include "online/CheckUpdatePanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;

eng::Text* Line(const std::string& name, Object* parent, eng::Vector2 pos, eng::Vector2 size, int fontSize) {
    return kit::Plain(kit::Element(name, parent, pos, size), "", fontSize);
}

Object* BuildCheckUpdatePanel() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("CheckUpdatePanel");
    kit::Fill(root, s.window);  // covers the settings screen: nothing of it shows around the box
    auto* panel = root->AddComponent<CheckUpdatePanel>();

    Object* box = kit::Element("Box", root, {0, 0}, {1300, 860});
    // Dark like every box: the titles, the version lines and the store list's light grey and blue read
    // on it. No one backdrop lets the list's light and dark greys both reach 4.5:1 (they are only
    // 7.4:1 apart); the dark grey marks the store that old versions cannot update from.
    kit::Fill(box, s.box);
    kit::Label("Title", box, "检查更新", {0, 350}, {1100, 90}, s.fontTitle);
    panel->newVer = Line("NewVer", box, {0, 230}, {1200, 80}, s.fontHeading);
    panel->currentVer = Line("CurrentVer", box, {0, 150}, {1200, 70}, s.fontBody);

    // The panel localises this text itself when it shows it: a template text would refill it on its
    // first activation, over the store list.
    eng::Text* list = Line("Description", box, {0, -60}, {1200, 320}, s.fontControl);
    list->text = "您可以通过我们的官网或网页搜索下载最新版本。";
    list->alignment = eng::TextAnchor::UpperCenter;
    panel->description = list;
    list->gameObject()->SetActive(false);

    kit::PushButton("LinkStore", box, "前往应用商店", {-240, -340}, {400, 110}, s.fontLarge)
        ->onClick.AddPersistentListener(panel, "OnLinkStore");
    kit::PushButton("Close", box, "关闭", {240, -340}, {400, 110}, s.fontLarge)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/CheckUpdatePanel", &BuildCheckUpdatePanel);
}  // namespace qm
