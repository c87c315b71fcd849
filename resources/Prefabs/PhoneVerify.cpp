// "Prefabs/PhoneVerify": the sign-in panel. A dimmed full-screen layer with a box: the phone number and
// its send button, the SMS code field (hidden until a code went out) with its sign-in button, the same
// for the mail address, the WeChat button and close; over all, the loading layer (hidden).
#include "online/PhoneVerify.h"
#include "online/PhoneVerify2.h"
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

// A code field, hidden, with its sign-in button beside it (shown with it).
InputField* CodeRow(const std::string& name, Object* box, float y, PhoneVerify* pv, const char* commit) {
    InputField* code = kit::InputBox(name, box, "请输入验证码", {-170, y}, {760, 100}, false, InputField::ContentType::IntegerNumber);
    kit::PushButton("Commit", code->gameObject(), "登录", {560, 0}, {300, 100}, Style::Get().fontLarge)->onClick.AddPersistentListener(pv, commit);
    code->gameObject()->SetActive(false);
    return code;
}

Object* BuildPhoneVerify() {
    Object* root = ap::Root("PhoneVerify");
    auto* pv = root->AddComponent<PhoneVerify>();
    auto* chat = root->AddComponent<PhoneVerify2>();
    Object* box = ap::Box(root, {1300, 980});
    kit::Label("Title", box, "登录", {0, 420}, {1100, 90}, Style::Get().fontTitle);

    InputField* phone = kit::InputBox("PhoneNumber", box, "请输入手机号", {-170, 290}, {760, 100}, false, InputField::ContentType::Standard);
    eng::Button* sendSms = kit::PushButton("SendCode", box, "获取验证码", {390, 290}, {300, 100}, Style::Get().fontLarge);
    sendSms->onClick.AddPersistentListener(pv, "OnSendPhoneCode", phone);
    pv->SendVerifyCodeText = kit::CaptionOf(sendSms);
    pv->verifyCodeIF = CodeRow("VerifyCode", box, 170, pv, "OnCommitCode");

    InputField* mail = kit::InputBox("Email", box, "请输入邮箱", {-170, 10}, {760, 100}, false, InputField::ContentType::Standard);
    eng::Button* sendMail = kit::PushButton("SendCodeMail", box, "获取验证码", {390, 10}, {300, 100}, Style::Get().fontLarge);
    sendMail->onClick.AddPersistentListener(pv, "OnSendEmailCode", mail);
    pv->SendVerifyCodeMailText = kit::CaptionOf(sendMail);
    pv->verifyCodeMailIF = CodeRow("VerifyCodeMail", box, -110, pv, "OnCommitCodeMail");

    kit::PushButton("Wechat", box, "微信登录", {-250, -350}, {400, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(chat, "Onbutton_login");
    kit::PushButton("Close", box, "关闭", {250, -350}, {400, 110}, Style::Get().fontLarge)->onClick.AddPersistentListener(pv, "OnClose");

    Object* loading = ap::Loading(root);
    pv->LoadingG = loading;
    chat->LoadingG = loading;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PhoneVerify", &BuildPhoneVerify);
}  // namespace qm
