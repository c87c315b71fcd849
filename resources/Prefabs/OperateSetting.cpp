// "Prefabs/OperateSetting": the control-method panel. Two mode options (touch and gaze, controller
// buttons) that each show their mark and hide the other, the bottom-cursor switch, Done and Close.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/OperateSetting.h"

namespace qm {
namespace {

eng::Object* BuildOperateSetting() {
    eng::Object* root = eng::Object::CreateUI("OperateSetting");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    auto* back = root->AddComponent<eng::UiImage>();  // covers and blocks what lies below
    back->color = eng::Color(0.f, 0.f, 0.f, 0.85f);
    auto* panel = root->AddComponent<OperateSetting>();
    panel->PromptMsgButtonPre = eng::TemplateRef{"Prefabs/PromptMsgButton"};

    parts::Label("Title", root, "请选择操控方式", {0, 320}, {900, 80}, 48);

    eng::Button* gaze = parts::PushButton("Gaze", root, "触屏和凝视操控", {-300, 100}, {500, 200}, 36);
    eng::Button* controller = parts::PushButton("Controller", root, "头戴手柄按键操控", {300, 100}, {500, 200}, 36);
    eng::Button* cursor = parts::PushButton("BottomCursor", root, "底部光标", {0, -120}, {500, 100}, 32);
    panel->cmgs[0] = parts::Mark(gaze->gameObject());
    panel->cmgs[1] = parts::Mark(controller->gameObject());
    panel->cmgs[2] = parts::Mark(cursor->gameObject());
    gaze->onClick.AddPersistentListener(panel, "OnChooseGaze");
    controller->onClick.AddPersistentListener(panel, "OnChooseController");
    cursor->onClick.AddPersistentListener(panel, "OnCM3");

    parts::PushButton("Done", root, "完成", {0, -300}, {300, 100}, 36)->onClick.AddPersistentListener(panel, "OnDone");
    parts::PushButton("Close", root, "关闭", {760, 420}, {160, 90}, 32)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/OperateSetting", &BuildOperateSetting);
}  // namespace qm
