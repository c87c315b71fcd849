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
#include "resources/Prefabs/Kit.h"
#include "shell/ObjsManageNull.h"
#include "shell/SettingsScr.h"

namespace qm {
namespace {

using eng::Object;

// A popup template placed hidden under the screen, under its own name.
Object* HiddenPopup(const char* path, const char* name, Object* parent) {
    if (!eng::Resources::HasTemplate(path)) {
        eng::Log::Error(std::string("Prefabs/Settings: no template ") + path);
        return nullptr;
    }
    Object* o = eng::Resources::Instantiate(eng::TemplateRef{path}, parent->transform());
    if (!o) return nullptr;
    o->SetName(name);
    o->SetActive(false);
    return o;
}

Object* BuildSettings() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("Settings");
    kit::Fill(root, s.window);
    auto* scr = root->AddComponent<SettingsScr>();
    scr->registrationText = eng::AppConfig::GetString(SettingsScr::kRegistrationTextKey);
    scr->lookupUrl = eng::AppConfig::GetString(SettingsScr::kLookupUrlKey);

    kit::Label("Title", root, "设置", {0, 430}, {800, 100}, s.fontDisplay);

    const eng::Vector2 size{640, 120};
    const float left = -380, right = 380;
    auto row = [](int i) { return 250.f - 150.f * i; };

    // The account entry: its caption belongs to SettingsScr, which localises both labels itself.
    Object* account = kit::Element("Account", root, {left, row(0)}, size);
    kit::MakeButton(account)->onClick.AddPersistentListener(scr, "OnLogin", false);
    scr->AccountSetText = kit::Plain(kit::FullScreen("Text", account), scr->LogInStr, s.fontLarge);

    kit::PushButton("OperateSetting", root, "操控方式", {left, row(1)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "OpenOperateSetting");
    eng::Button* noButton = kit::PushButton("NoButtonOpenMenu", root, "无按键打开菜单", {left, row(2)}, size, s.fontLarge);
    Object* badge = kit::Badge(noButton->gameObject());
    badge->SetActive(false);  // shown at the start until the switches were seen
    scr->redDotG = badge;
    eng::Button* gyro = kit::PushButton("GyroscopeSet", root, "陀螺仪类型", {left, row(3)}, size, s.fontLarge);
    kit::PushButton("PrivacyPolicy", root, "隐私政策", {left, row(4)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "OnOpenUserAgreement");

    kit::PushButton("ContactUs", root, "联系我们", {right, row(0)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "OnContactUs");
    kit::PushButton("CheckUpdate", root, "检查更新", {right, row(1)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "OnCheckUpdate");
    kit::PushButton("ICPLink", root, "网站备案查询", {right, row(2)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "OnICPLink");
    kit::Plain(kit::Element("ICPText", root, {right, row(2) - 85}, {640, 50}), scr->registrationText, s.fontSmall);
    kit::PushButton("QuitApp", root, "退出软件", {right, row(4)}, size, s.fontLarge)
        ->onClick.AddPersistentListener(scr, "QuitApp");

    kit::PushButton("Close", root, "关闭", {820, 440}, {200, 100}, s.fontLarge)->onClick.AddPersistentListener(scr, "OnClose");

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
