// "Prefabs/Settings": the settings screen, laid out for a 1920 x 1080 reference canvas. A full-screen
// dark layer (it swallows taps meant for the playback panel) with the title, two columns of entries
// and Close:
//   left:  account (its label set by SettingsScr), control method, open-menu switches (with its badge),
//          tracking type, privacy policy;
//   right: contact us, check for updates, the site-registration link with the registration number,
//          quit.
// Two popups sit hidden on top, shown by their entries: the open-menu switches ("Prefabs/
// NoButtonOpenMenuPanel", with ObjsManageNull so it is stacked while shown; its Close sends "OnClose"
// to its object, so both the panel and the stack entry hear it, as the back key does) and the
// tracking-type popup ("Prefabs/GyroscopeSetPanel", not stacked).
#include <string>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/TemplateText.h"
#include "shell/ObjsManageNull.h"
#include "shell/SettingsScr.h"

namespace qm {
namespace {

using eng::Object;

eng::Button* Light(eng::Button* b) {
    if (Object* caption = b->gameObject()->child(0))
        if (auto* t = caption->GetComponent<eng::Text>()) t->color = eng::Color::white();
    return b;
}

eng::Text* PlainLabel(const std::string& name, Object* parent, eng::Vector2 pos, eng::Vector2 size, int fontSize) {
    Object* o = parts::Element(name, parent, pos, size);
    auto* t = o->AddComponent<eng::Text>();
    t->fontSize = fontSize;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->color = eng::Color::white();
    t->raycastTarget = false;
    return t;
}

// A popup template placed hidden under the screen, under its own name.
Object* HiddenPopup(const char* path, const char* name, Object* parent) {
    if (!eng::Resources::HasTemplate(path)) {
        eng::Log::Error(std::string("Prefabs/Settings: no template ") + path);
        return nullptr;
    }
    Object* o = eng::Resources::Instantiate(eng::TemplateRef{path}, parent->transform());
    if (!o) return nullptr;
    o->SetName(name);
    // Light texts on an opaque box, so the entries below do not show through.
    for (eng::Text* t : o->GetComponentsInChildren<eng::Text>(true)) t->color = eng::Color::white();
    if (auto* back = o->GetComponent<eng::UiImage>()) back->color = eng::Color(0.12f, 0.12f, 0.15f, 1.f);
    o->SetActive(false);
    return o;
}

Object* BuildSettings() {
    Object* root = Object::CreateUI("Settings");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0.08f, 0.08f, 0.1f, 0.97f);
    auto* scr = root->AddComponent<SettingsScr>();
    scr->registrationText = eng::AppConfig::GetString(SettingsScr::kRegistrationTextKey);
    scr->lookupUrl = eng::AppConfig::GetString(SettingsScr::kLookupUrlKey);

    parts::Label("Title", root, "设置", {0, 430}, {800, 100}, 56)->color = eng::Color::white();

    const eng::Vector2 size{640, 120};
    const float left = -380, right = 380;
    auto row = [](int i) { return 250.f - 150.f * i; };

    // The account entry: its caption belongs to SettingsScr, which localises both labels itself.
    Object* account = parts::Element("Account", root, {left, row(0)}, size);
    auto* accountImage = account->AddComponent<eng::UiImage>();
    accountImage->color = eng::Color(0.2f, 0.2f, 0.2f, 0.9f);
    auto* accountButton = account->AddComponent<eng::Button>();
    accountButton->targetGraphic = accountImage;
    accountButton->onClick.AddPersistentListener(scr, "OnLogin", false);
    eng::Text* accountLabel = PlainLabel("Text", account, {0, 0}, {0, 0}, 40);
    accountLabel->rectTransform()->SetAnchors({0, 0}, {1, 1});
    accountLabel->text = scr->LogInStr;
    scr->AccountSetText = accountLabel;

    Light(parts::PushButton("OperateSetting", root, "操控方式", {left, row(1)}, size, 40))
        ->onClick.AddPersistentListener(scr, "OpenOperateSetting");
    eng::Button* noButton = Light(parts::PushButton("NoButtonOpenMenu", root, "无按键打开菜单", {left, row(2)}, size, 40));
    Object* badge = parts::Element("RedDot", noButton->gameObject(), {290, 30}, {28, 28});
    auto* badgeImage = badge->AddComponent<eng::UiImage>();
    badgeImage->color = eng::Color(0.9f, 0.1f, 0.1f, 1);
    badgeImage->raycastTarget = false;
    badge->SetActive(false);  // shown at the start until the switches were seen
    scr->redDotG = badge;
    eng::Button* gyro = Light(parts::PushButton("GyroscopeSet", root, "陀螺仪类型", {left, row(3)}, size, 40));
    Light(parts::PushButton("PrivacyPolicy", root, "隐私政策", {left, row(4)}, size, 40))
        ->onClick.AddPersistentListener(scr, "OnOpenUserAgreement");

    Light(parts::PushButton("ContactUs", root, "联系我们", {right, row(0)}, size, 40))
        ->onClick.AddPersistentListener(scr, "OnContactUs");
    Light(parts::PushButton("CheckUpdate", root, "检查更新", {right, row(1)}, size, 40))
        ->onClick.AddPersistentListener(scr, "OnCheckUpdate");
    Light(parts::PushButton("ICPLink", root, "网站备案查询", {right, row(2)}, size, 40))
        ->onClick.AddPersistentListener(scr, "OnICPLink");
    PlainLabel("ICPText", root, {right, row(2) - 85}, {640, 50}, 28)->text = scr->registrationText;
    Light(parts::PushButton("QuitApp", root, "退出软件", {right, row(4)}, size, 40))
        ->onClick.AddPersistentListener(scr, "QuitApp");

    Light(parts::PushButton("Close", root, "关闭", {820, 440}, {200, 100}, 40))->onClick.AddPersistentListener(scr, "OnClose");

    // The popups last, so they lie over the entries.
    if (Object* panel = HiddenPopup("Prefabs/NoButtonOpenMenuPanel", "NoButtonOpenMenuPanel", root)) {
        panel->AddComponent<ObjsManageNull>();
        if (eng::Transform* close = panel->transform()->Find("Close"))
            if (auto* b = close->gameObject()->GetComponent<eng::Button>()) {
                b->onClick.RemovePersistentListeners();
                b->onClick.AddPersistentListener(panel, "OnClose");
            }
        noButton->onClick.AddPersistentListener(scr, "NoButtonOpenMenu");
        noButton->onClick.AddPersistentListener(panel, "SetActive", true);
    }
    if (Object* popup = HiddenPopup("Prefabs/GyroscopeSetPanel", "GyroscopeSetPanel", root))
        gyro->onClick.AddPersistentListener(popup, "SetActive", true);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/Settings", &BuildSettings);
}  // namespace qm
