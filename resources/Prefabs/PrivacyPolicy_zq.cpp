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
#include "resources/Prefabs/Kit.h"
#include "shell/PrivacyPolicy.h"

namespace qm {
namespace {

using eng::Object;

constexpr const char* kSummary =
    "感谢您使用本软件！我们非常重视您的个人信息和隐私保护。本软件只在您选择时读取手机上的视频和图片，用于播放；"
    "登录时只使用您提供的手机号、邮箱或微信账号；使用情况和问题记录只用于改进服务，不会提供给第三方。\n\n"
    "请阅读《用户协议》和《隐私政策》全文。点击“同意”即表示您已阅读并同意全部条款。";

Object* BuildPrivacyPolicy() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("PrivacyPolicy_zq");
    kit::Fill(root, s.window);  // covers the settings screen: nothing of it shows around the box
    auto* policy = root->AddComponent<PrivacyPolicy>();

    Object* box = kit::Element("Box", root, {0, 0}, {1400, 900});
    kit::Fill(box, s.box);
    kit::Label("Title", box, "隐私政策", {0, 370}, {1200, 90}, s.fontTitle);
    eng::Text* body = kit::Label("Summary", box, kSummary, {0, 80}, {1240, 420}, s.fontBody);
    body->alignment = eng::TextAnchor::UpperLeft;

    kit::PushButton("UserAgreement", box, "《用户协议》", {-260, -190}, {420, 90}, s.fontBody)
        ->onClick.AddPersistentListener(policy, "OnLink",
                                        eng::AppConfig::GetString("privacyPolicy.userAgreementUrl"));
    kit::PushButton("PrivacyLink", box, "《隐私政策》", {260, -190}, {420, 90}, s.fontBody)
        ->onClick.AddPersistentListener(policy, "OnLink",
                                        eng::AppConfig::GetString("privacyPolicy.privacyPolicyUrl"));
    kit::PushButton("Decline", box, "不同意", {-260, -340}, {420, 110}, s.fontLarge)
        ->onClick.AddPersistentListener(policy, "OnAgree", false);
    eng::Button* agree = kit::PushButton("Agree", box, "同意", {260, -340}, {420, 110}, s.fontLarge);
    agree->onClick.AddPersistentListener(policy, "OnAgree", true);
    agree->targetGraphic->color = s.action;
    kit::PushButton("Close", box, "关闭", {610, 390}, {150, 80}, s.fontControl)->onClick.AddPersistentListener(policy, "OnClose");

    eng::Text* pmm = kit::Plain(kit::Element("pmm", box, {-660, -420}, {60, 50}), "", s.fontSmall);
    pmm->color = s.textMuted;
    policy->pmm = pmm;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PrivacyPolicy_zq", &BuildPrivacyPolicy);
}  // namespace qm
