// The settings screen ("Prefabs/Settings"), opened by the screen menu under the scene canvas. From it
// the user reaches the account (sign-in or account panel), the control method, the open-menu switches,
// the tracking type, the privacy policy, the contact form, the update panel, the site-registration
// link, and quitting. Its instance is named "Settings(Clone)": sub-panels test their parent's name for
// it to learn that they were opened from here.
//
// On the open-panel stack from its start to its close, and it covers the playback panel meanwhile
// ("OnSysUIShow" true at start, false at close, matched once).
//
// Template bindings: "OnLogin" (bool ischange), "OpenOperateSetting", "NoButtonOpenMenu",
// "OnOpenUserAgreement", "OnContactUs", "OnICPLink", "OnCheckUpdate", "OnClose", "QuitApp".
// Messages: "loginSucceed" (string account id, from the sign-in panel). Timer: "OpenICPLink".
// Sends: "OnSysUIShow" (bool) to the playback panel; "SetScr" (this screen) to a new sign-in or
// account panel; "Init" (false) to a new update panel; "OnLoadScenes" ("SceneMR_PS") to the hub.
// Keys: "Settings_RedDot_03" (open-menu switches badge seen, int 1); reads "phoneNumber".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "shell/CanvasScene.h"

namespace eng {
class Text;
}

namespace qm {


class SettingsScr : public eng::Component {
    QM_COMPONENT(SettingsScr, eng::Component)
public:
    static void Bind(eng::ClassBinder<SettingsScr>& b);

    // ---- Template fields ----
    eng::Ref<eng::Object> redDotG;   // new-feature badge on the open-menu switches entry
    eng::Ref<eng::Text> AccountSetText;  // the account button's label (not localised by the template)
    std::string LogInStr = "登录账号";           // label while signed out
    std::string AccountSettingsStr = "账号设置";  // label while signed in
    // The site registration number the link copies, and the public lookup page it opens; configuration
    // values ("registration.text", "registration.lookupUrl") that the template fills in.
    std::string registrationText;
    std::string lookupUrl;

    static constexpr const char* kBadgeKey = "Settings_RedDot_03";
    static constexpr const char* kRegistrationTextKey = "registration.text";
    static constexpr const char* kLookupUrlKey = "registration.lookupUrl";
    // The panels opened from here, by resource path. The later ones may be missing from a build:
    // opening one then only logs.
    eng::TemplateRef PhoneVerifyPre{"Prefabs/PhoneVerify"};  // sign-in panel
    eng::TemplateRef logOffPre{"Prefabs/logOff"};            // account panel
    eng::TemplateRef OperateSettingPre{"Prefabs/OperateSetting"};
    eng::TemplateRef PrivacyPolicyPre{"Prefabs/PrivacyPolicy_zq"};
    eng::TemplateRef ContactUsPre{"Prefabs/ContactUs"};
    eng::TemplateRef CheckUpdatePanelPre{"Prefabs/CheckUpdatePanel"};
    eng::TemplateRef PromptBlackBoxPre{"Prefabs/PromptBlackBox"};  // the toast

    // Signed out or `ischange`: a new sign-in panel. Signed in: the account panel, or, while the label
    // still reads as signed out, only the label update of loginSucceed.
    void OnLogin(bool ischange);
    // After a sign-in: account ids shorter than 7 characters are ignored; in "SceneMR_PS" the scene is
    // reloaded, elsewhere the label turns to AccountSettingsStr.
    void loginSucceed(std::string pn);
    void OpenOperateSetting();
    // Clears the badge of the open-menu switches (the template shows the switches themselves).
    void NoButtonOpenMenu();
    void OnOpenUserAgreement();
    // The contact form, pushed on the stack here (it removes itself when it closes).
    void OnContactUs();
    // Copies the registration text, shows a toast, and opens the lookup page 1 s later, once however
    // often it is tapped meanwhile.
    void OnICPLink();
    void OpenICPLink();
    // The update panel, told that no newer version was announced.
    void OnCheckUpdate();
    // Leaves the stack, uncovers the playback panel and destroys the screen; a second call does nothing.
    void OnClose();
    void QuitApp();

    // Whether the label reads AccountSettingsStr.
    bool showsAccountSettings() const { return showsAccountSettings_; }

    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void SetLabel(bool accountSettings);
    // Instantiates a template by path under `parent`, or logs and returns null when the build lacks it.
    eng::Object* Open(const eng::TemplateRef& pre, eng::Transform* parent, const char* who);

    eng::Ref<CanvasScene> hub_;
    PanelClose close_;         // on the stack, covering child 0 of the scene canvas
    bool labelReady_ = false;  // Start has set the label
    bool showsAccountSettings_ = false;
};

}  // namespace qm
