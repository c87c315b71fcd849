// "Prefabs/PrivacyPolicy_zq": the privacy-policy panel. A full-screen dimmed layer with a box: the
// title, a short summary, the links to the full user agreement and privacy policy (addresses from the
// configuration, "privacyPolicy.userAgreementUrl" and "privacyPolicy.privacyPolicyUrl"), agree,
// decline and close, and the channel mark in the corner.
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/PrivacyPolicy.h"

namespace qm {
namespace {

using eng::Object;

constexpr const char* kSummary =
    "感谢您使用本软件！我们非常重视您的个人信息和隐私保护。本软件只在您选择时读取手机上的视频和图片，用于播放；"
    "登录时只使用您提供的手机号、邮箱或微信账号；使用情况和问题记录只用于改进服务，不会提供给第三方。\n\n"
    "请阅读《用户协议》和《隐私政策》全文。点击“同意”即表示您已阅读并同意全部条款。";

eng::Button* Light(eng::Button* b) {
    if (Object* caption = b->gameObject()->child(0))
        if (auto* t = caption->GetComponent<eng::Text>()) t->color = eng::Color::white();
    return b;
}

Object* BuildPrivacyPolicy() {
    Object* root = Object::CreateUI("PrivacyPolicy_zq");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.7f);
    auto* policy = root->AddComponent<PrivacyPolicy>();

    Object* box = parts::Element("Box", root, {0, 0}, {1400, 900});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.13f, 0.13f, 0.15f, 0.98f);
    parts::Label("Title", box, "隐私政策", {0, 370}, {1200, 90}, 50)->color = eng::Color::white();
    eng::Text* body = parts::Label("Summary", box, kSummary, {0, 80}, {1240, 420}, 36);
    body->color = eng::Color::white();
    body->alignment = eng::TextAnchor::UpperLeft;

    Light(parts::PushButton("UserAgreement", box, "《用户协议》", {-260, -190}, {420, 90}, 36))
        ->onClick.AddPersistentListener(policy, "OnLink",
                                        eng::AppConfig::GetString("privacyPolicy.userAgreementUrl"));
    Light(parts::PushButton("PrivacyLink", box, "《隐私政策》", {260, -190}, {420, 90}, 36))
        ->onClick.AddPersistentListener(policy, "OnLink",
                                        eng::AppConfig::GetString("privacyPolicy.privacyPolicyUrl"));
    Light(parts::PushButton("Decline", box, "不同意", {-260, -340}, {420, 110}, 40))
        ->onClick.AddPersistentListener(policy, "OnAgree", false);
    eng::Button* agree = Light(parts::PushButton("Agree", box, "同意", {260, -340}, {420, 110}, 40));
    agree->onClick.AddPersistentListener(policy, "OnAgree", true);
    if (auto* image = agree->gameObject()->GetComponent<eng::UiImage>()) image->color = eng::Color(0.12f, 0.52f, 0.95f, 1);
    Light(parts::PushButton("Close", box, "关闭", {610, 390}, {150, 80}, 32))->onClick.AddPersistentListener(policy, "OnClose");

    Object* mark = parts::Element("pmm", box, {-660, -420}, {60, 50});
    auto* pmm = mark->AddComponent<eng::Text>();
    pmm->fontSize = 26;
    pmm->color = eng::Color(1, 1, 1, 0.4f);
    pmm->raycastTarget = false;
    policy->pmm = pmm;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PrivacyPolicy_zq", &BuildPrivacyPolicy);
}  // namespace qm
