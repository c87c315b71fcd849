/*
 * Runs the settings screen: it registers with the scene's hub, keeps the account label in step
 * with the sign-in state and opens the sub-panels through one helper, Open. Awake binds the two
 * label strings to their translations and Start picks one by the saved account; labelReady_ and
 * showsAccountSettings_ let a late translation repaint the right one. OnClose and OnDisable both
 * go through close_, which undoes what Start registered.
 */
#include "shell/SettingsScr.h"

#include <algorithm>

#include "platform/device/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/l10n/TextAsKey.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/CanvasScene.h"
#include "shell/StartScene.h"

namespace qm {

namespace {

constexpr const char* kAccountKey = "phoneNumber";
// The toast template carries no text of its own; this is what the copy says then.
constexpr const char* kCopiedText = "已复制";

// The Chinese text is itself the lookup key. With the language flag on, or when there is no table,
// it comes back unchanged.
std::string Localised(const std::string& chinese) {
    if (StartScene::isSelectLanCN) return chinese;
    eng::StringTable* table = eng::LocalizationSettings::GetTable(eng::TextAsKey::kTableName);
    return table ? eng::TextAsKey::Lookup(*table, chinese) : chinese;
}

}  // namespace

void SettingsScr::Bind(eng::ClassBinder<SettingsScr>& b) {
    b.Method("OnLogin", &SettingsScr::OnLogin)
        .Method("loginSucceed", &SettingsScr::loginSucceed)
        .Method("OpenOperateSetting", &SettingsScr::OpenOperateSetting)
        .Method("NoButtonOpenMenu", &SettingsScr::NoButtonOpenMenu)
        .Method("OnOpenUserAgreement", &SettingsScr::OnOpenUserAgreement)
        .Method("OnContactUs", &SettingsScr::OnContactUs)
        .Method("OnICPLink", &SettingsScr::OnICPLink)
        .Method("OpenICPLink", &SettingsScr::OpenICPLink)
        .Method("OnCheckUpdate", &SettingsScr::OnCheckUpdate)
        .Method("OnClose", &SettingsScr::OnClose)
        .Method("QuitApp", &SettingsScr::QuitApp);
}

void SettingsScr::Awake() {
    // The two account labels are Chinese keys too; with the language flag off they take their entries,
    // and the label follows once they arrive.
    if (StartScene::isSelectLanCN) return;
    // Each binding reads and writes one label string through its pointer. The setter always stores
    // the translation but repaints only once Start has run, because before that the sign-in state
    // has not been read and showsAccountSettings_ is still false.
    auto binding = [this](std::string* s) {
        return eng::TextBinding{[s] { return *s; }, [this, s](const std::string& v) {
                                    *s = v;
                                    if (labelReady_) SetLabel(showsAccountSettings_);
                                }};
    };
    eng::TextAsKey::Apply(eng::Ref<eng::EngineObject>(this), {binding(&LogInStr), binding(&AccountSettingsStr)}, false);
}

void SettingsScr::Start() {
    // The key's presence alone marks the badge as seen; NoButtonOpenMenu writes it.
    if (eng::Object* badge = redDotG.live()) {
        if (eng::Prefs::HasKey(kBadgeKey)) eng::Destroy(badge);
        else badge->SetActive(true);
    }
    // Kept in a field so that closing addresses the same hub this screen was pushed on.
    hub_ = CanvasScene::Of(this);
    if (CanvasScene* hub = hub_.live()) {
        hub->ObjsManage(true, gameObject());
        close_.Cover(hub->gameObject()->child(0));
    } else {
        eng::Log::Warning("ddd SettingsScr: no CanvasScene at the root of " + gameObject()->ToString());
    }
    // Set together with the first painting: translations that came earlier are already in the
    // strings, later ones repaint through the setter in Awake.
    labelReady_ = true;
    SetLabel(eng::Prefs::HasKey(kAccountKey));
}

void SettingsScr::SetLabel(bool accountSettings) {
    // Recorded even when there is no label to paint, since OnLogin chooses its panel by this flag.
    showsAccountSettings_ = accountSettings;
    if (eng::Text* label = AccountSetText.live()) label->text = accountSettings ? AccountSettingsStr : LogInStr;
}

// Checks the path before instantiating, so a lacking template costs a log line and a null result,
// which callers must test before using the panel. `who` is the calling method's name, used only in
// that line.
eng::Object* SettingsScr::Open(const eng::TemplateRef& pre, eng::Transform* parent, const char* who) {
    if (pre.empty() || !eng::Resources::HasTemplate(pre.path)) {
        eng::Log::Warning(std::string("ddd SettingsScr.") + who + "(): no template \"" + pre.path + "\" in this build");
        return nullptr;
    }
    return eng::Resources::Instantiate(pre, parent);
}

// ---- Account ----

void SettingsScr::OnLogin(bool ischange) {
    const bool signedIn = eng::Prefs::HasKey(kAccountKey);
    const eng::TemplateRef* pre = nullptr;
    // Signed out, or signed in with ischange true, leads to PhoneVerifyPre. Signed in with
    // ischange false leads to logOffPre, but only if the label already shows the account settings.
    if (!signedIn || ischange) {
        pre = &PhoneVerifyPre;
    } else if (!showsAccountSettings_) {
        // Signed in meanwhile (the label was set before): catch the label up instead.
        loginSucceed(eng::Prefs::GetString(kAccountKey));
        return;
    } else {
        pre = &logOffPre;
    }
    // Beside the settings screen, not inside it: the account panels outlive nothing of it.
    eng::Object* panel = Open(*pre, transform()->parent(), "OnLogin");
    if (!panel) return;
    panel->transform()->SetLocalPosition({0, 0, 0});
    // The panel's sign-in code records this screen (its SetScr) and answers "loginSucceed" to it.
    panel->SendMessage("SetScr", this);
}

void SettingsScr::loginSucceed(std::string pn) {
    // Measured with the UTF-8 helper rather than in bytes: an id of 6 characters changes nothing,
    // one of 7 goes on.
    if (eng::utf8::Length(pn) < 7) return;
    if (eng::SceneManager::ActiveSceneName() != "SceneMR_PS") {
        SetLabel(true);
        return;
    }
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->gameObject()->SendMessage("OnLoadScenes", std::string("SceneMR_PS"));
    else eng::Log::Warning("ddd SettingsScr.loginSucceed(): no CanvasScene; SceneMR_PS not reloaded");
}

// ---- Sub-panels ----

void SettingsScr::OpenOperateSetting() { Open(OperateSettingPre, transform(), "OpenOperateSetting"); }

void SettingsScr::NoButtonOpenMenu() {
    // Once the badge is gone, later taps neither destroy nor write anything. The stored key makes
    // Start remove the badge at the next opening.
    if (eng::Object* badge = redDotG.live()) {
        eng::Destroy(badge);
        eng::Prefs::SetInt(kBadgeKey, 1);
    }
}

void SettingsScr::OnOpenUserAgreement() { Open(PrivacyPolicyPre, transform(), "OnOpenUserAgreement"); }

void SettingsScr::OnContactUs() {
    // The hub is looked up before the form is created, so no form appears without a stack to hold
    // it.
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub) {
        eng::Log::Warning("ddd SettingsScr.OnContactUs(): no CanvasScene; the contact form is not opened");
        return;
    }
    if (eng::Object* form = Open(ContactUsPre, transform(), "OnContactUs")) hub->ObjsManage(true, form);
}

void SettingsScr::OnCheckUpdate() {
    if (eng::Object* panel = Open(CheckUpdatePanelPre, transform(), "OnCheckUpdate")) panel->SendMessage("Init", false);
}

// ---- Registration link ----

void SettingsScr::OnICPLink() {
    if (registrationText.empty()) eng::Log::Warning(std::string("ddd SettingsScr.OnICPLink(): no ") + kRegistrationTextKey);
    eng::Clipboard::Set(registrationText);
    if (eng::Object* toast = Open(PromptBlackBoxPre, transform(), "OnICPLink")) {
        eng::Object* label = toast->child(0);
        eng::Text* text = label ? label->GetComponent<eng::Text>() : nullptr;
        // Only an empty text is filled, so wording that comes with the toast is kept.
        if (text && text->text.empty()) text->text = Localised(kCopiedText);
        eng::Destroy(toast, 3.f);
    }
    // Taps at 0 s and 0.5 s open the page once, at 1 s; the second tap still copies the text and
    // shows its own toast.
    if (!IsInvoking("OpenICPLink")) Invoke("OpenICPLink", 1.f);
}

void SettingsScr::OpenICPLink() {
    if (lookupUrl.empty()) {
        eng::Log::Warning(std::string("ddd SettingsScr.OpenICPLink(): no ") + kLookupUrlKey + " in the configuration");
        return;
    }
    eng::Application::OpenURL(lookupUrl);
}

// ---- Closing ----

void SettingsScr::OnClose() {
    // The result of CloseAll decides, so the object is destroyed only by the call that really
    // closed the screen.
    if (close_.CloseAll(hub_.live(), gameObject())) eng::Destroy(gameObject());
}

// Merely disabling the screen leaves the stack alone. Before Start there is nothing to undo, hence
// the started() test.
void SettingsScr::OnDisable() {
    // Destroyed without its close: still leave the stack and uncover the panel.
    if (!IsAlive() && started()) close_.CloseAll(hub_.live(), gameObject());
}

void SettingsScr::QuitApp() { eng::Application::Quit(); }

}  // namespace qm
