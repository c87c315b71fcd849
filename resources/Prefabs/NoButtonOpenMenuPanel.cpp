// "Prefabs/NoButtonOpenMenuPanel": the two switches for opening the menu without a button (head shake,
// the open-menu objects of gaze mode) and Close. The settings screen keeps it as a hidden child and
// shows it.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/NoButtonOpenMenuPanel.h"

namespace qm {
namespace {

eng::Object* BuildNoButtonOpenMenuPanel() {
    eng::Object* root = eng::Object::CreateUI("NoButtonOpenMenuPanel");
    root->rectTransform()->SetSizeDelta({900, 600});
    auto* back = root->AddComponent<eng::UiImage>();
    back->color = eng::Color(0.f, 0.f, 0.f, 0.9f);
    auto* panel = root->AddComponent<NoButtonOpenMenuPanel>();

    parts::Label("Title", root, "无按键打开菜单", {0, 220}, {800, 80}, 44);
    eng::Button* shake = parts::PushButton("ShakeHead", root, "摇头打开菜单", {0, 60}, {700, 110}, 34);
    eng::Button* openers = parts::PushButton("OpenMenuPoints", root, "凝视打开菜单", {0, -90}, {700, 110}, 34);
    panel->markGs[0] = parts::Mark(shake->gameObject());
    panel->markGs[1] = parts::Mark(openers->gameObject());
    shake->onClick.AddPersistentListener(panel, "OnClick", 0);
    openers->onClick.AddPersistentListener(panel, "OnClick", 1);
    parts::PushButton("Close", root, "关闭", {0, -230}, {240, 90}, 32)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/NoButtonOpenMenuPanel", &BuildNoButtonOpenMenuPanel);
}  // namespace qm
