// "Prefabs/OperateSetting": the control-method panel. Two mode options (touch and gaze, controller
// buttons) that each show their mark and hide the other, the bottom-cursor switch, Done and Close.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/OperateSetting.h"

namespace qm {
namespace {

eng::Object* BuildOperateSetting() {
    const Style& s = Style::Get();
    eng::Object* root = kit::FullScreen("OperateSetting");
    kit::Fill(root, s.window);  // covers and blocks what lies below
    auto* panel = root->AddComponent<OperateSetting>();
    panel->PromptMsgButtonPre = eng::TemplateRef{"Prefabs/PromptMsgButton"};

    kit::Label("Title", root, "请选择操控方式", {0, 320}, {900, 80}, s.fontTitle);

    eng::Button* gaze = kit::PushButton("Gaze", root, "触屏和凝视操控", {-300, 100}, {500, 200}, s.fontBody);
    eng::Button* controller = kit::PushButton("Controller", root, "头戴手柄按键操控", {300, 100}, {500, 200}, s.fontBody);
    eng::Button* cursor = kit::PushButton("BottomCursor", root, "底部光标", {0, -120}, {500, 100}, s.fontControl);
    panel->cmgs[0] = kit::Mark(gaze->gameObject());
    panel->cmgs[1] = kit::Mark(controller->gameObject());
    panel->cmgs[2] = kit::Mark(cursor->gameObject());
    gaze->onClick.AddPersistentListener(panel, "OnChooseGaze");
    controller->onClick.AddPersistentListener(panel, "OnChooseController");
    cursor->onClick.AddPersistentListener(panel, "OnCM3");

    kit::PushButton("Done", root, "完成", {0, -300}, {300, 100}, s.fontBody)->onClick.AddPersistentListener(panel, "OnDone");
    kit::PushButton("Close", root, "关闭", {760, 420}, {160, 90}, s.fontControl)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/OperateSetting", &BuildOperateSetting);
}  // namespace qm
