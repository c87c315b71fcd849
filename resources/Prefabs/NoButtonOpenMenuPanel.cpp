// "Prefabs/NoButtonOpenMenuPanel": the two switches for opening the menu without a button (head shake,
// the open-menu objects of gaze mode) and Close. The settings screen keeps it as a hidden child and
// shows it.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/NoButtonOpenMenuPanel.h"

namespace qm {
namespace {

eng::Object* BuildNoButtonOpenMenuPanel() {
    const Style& s = Style::Get();
    // The layer dims the settings entries around the box and takes their taps; the box is its first
    // child, so the controls (its siblings, at the same centre) draw over it.
    eng::Object* root = kit::FullScreen("NoButtonOpenMenuPanel");
    kit::Fill(root, s.scrim);
    kit::Fill(kit::Element("Box", root, {0, 0}, {900, 600}), s.box);
    auto* panel = root->AddComponent<NoButtonOpenMenuPanel>();

    kit::Label("Title", root, "无按键打开菜单", {0, 220}, {800, 80}, s.fontHeading);
    eng::Button* shake = kit::PushButton("ShakeHead", root, "摇头打开菜单", {0, 60}, {700, 110}, s.fontControl);
    eng::Button* openers = kit::PushButton("OpenMenuPoints", root, "凝视打开菜单", {0, -90}, {700, 110}, s.fontControl);
    panel->markGs[0] = kit::Mark(shake->gameObject());
    panel->markGs[1] = kit::Mark(openers->gameObject());
    shake->onClick.AddPersistentListener(panel, "OnClick", 0);
    openers->onClick.AddPersistentListener(panel, "OnClick", 1);
    kit::PushButton("Close", root, "关闭", {0, -230}, {240, 90}, s.fontControl)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/NoButtonOpenMenuPanel", &BuildNoButtonOpenMenuPanel);
}  // namespace qm
