// "Prefabs/logOff": the account panel. A dimmed full-screen layer with a box: the account (with a WeChat
// mark, hidden), change account, sign out, delete account and close; the deletion sub-panel (hidden)
// with the account id field, its send button, the SMS and mail code fields (hidden until a code went
// out) and the confirm button; over all, the loading layer (hidden).
#include "online/PhoneVerify.h"
#include "online/logOff.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/AccountParts.h"

namespace qm {
namespace {

using eng::InputField;
using eng::Object;
namespace ap = account_parts;

InputField* HiddenCode(const std::string& name, Object* parent, float y) {
    InputField* f = kit::InputBox(name, parent, "请输入验证码", {-170, y}, {760, 100}, false, InputField::ContentType::IntegerNumber);
    f->gameObject()->SetActive(false);
    return f;
}

Object* BuildLogOff() {
    Object* root = ap::Root("logOff");
    auto* pv = root->AddComponent<PhoneVerify>();
    auto* panel = root->AddComponent<logOff>();
    Object* box = ap::Box(root, {1300, 900});
    kit::Label("Title", box, "账号设置", {0, 370}, {1100, 90}, Style::Get().fontTitle);

    Object* account = kit::Element("Account", box, {0, 240}, {1100, 100});
    panel->pnShow = kit::Plain(account, "", Style::Get().fontHeading);
    kit::Label("WechatMark", account, "微信", {-500, 0}, {100, 60}, Style::Get().fontSmall)->gameObject()->SetActive(false);

    kit::PushButton("ChangeAcc", box, "更换账号", {0, 90}, {500, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(panel, "ChangeAcc");
    kit::PushButton("SignOut", box, "退出登录", {0, -50}, {500, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(panel, "OnSignOut");
    kit::PushButton("LogOff", box, "注销账号", {0, -190}, {500, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(panel, "OnLogOff");
    kit::PushButton("Close", box, "关闭", {0, -340}, {500, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(pv, "OnClose");

    // The deletion sub-panel covers the box.
    Object* sub = ap::Box(root, {1300, 900}, "LogOffUI");
    kit::Label("Title", sub, "注销账号", {0, 370}, {1100, 90}, Style::Get().fontTitle);
    InputField* id = kit::InputBox("Account", sub, "请输入当前登录的账号", {-170, 230}, {760, 100}, false, InputField::ContentType::Standard);
    eng::Button* send = kit::PushButton("SendCode", sub, "获取验证码", {390, 230}, {300, 100}, Style::Get().fontLarge);
    send->onClick.AddPersistentListener(pv, "OnLogOffSendCode", id);
    // One send button for both channels: the id decides which code goes out.
    pv->SendVerifyCodeText = kit::CaptionOf(send);
    pv->SendVerifyCodeMailText = pv->SendVerifyCodeText;
    pv->verifyCodeIF = HiddenCode("VerifyCode", sub, 100);
    pv->verifyCodeMailIF = HiddenCode("VerifyCodeMail", sub, 100);
    kit::PushButton("Commit", sub, "确认注销", {0, -100}, {500, 110}, Style::Get().fontLarge)
        ->onClick.AddPersistentListener(pv, "OnLogOffCommitCode", id);
    kit::PushButton("Close", sub, "关闭", {0, -340}, {500, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(pv, "OnClose");
    sub->SetActive(false);
    panel->logOffUIG = sub;

    Object* loading = ap::Loading(root);
    pv->LoadingG = loading;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/logOff", &BuildLogOff);
}  // namespace qm
