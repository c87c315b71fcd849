// The settings screen and its information panels: the screen's stack and cover, the account button's
// routing, the sub-panels and popups it hosts, the registration link; the privacy panel in its two
// placements; the safety warning's texts; the instructions with their language fallback; the
// screenshot tool's numbering; and the string table's coverage of these templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/TemplateText.h"
#include "online/CheckUpdatePanel.h"
#include "online/ContactUsScr.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Instructions.h"
#include "shell/OperateSetting.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SafetyWarning.h"
#include "shell/Screenshots.h"
#include "shell/SettingsScr.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using eng::Object;
using eng::Prefs;
using qm::CanvasScene;
using qm::SettingsScr;

// Stands in for the playback panel at child 0: counts the covers.
class CoverProbe : public eng::Component {
    QM_COMPONENT(CoverProbe, eng::Component)
public:
    // Both handlers are bound by name, so a sender reaches the probe through the message name
    // alone and needs no knowledge of this type. Renaming a string here would leave its counter at
    // zero.
    static void Bind(eng::ClassBinder<CoverProbe>& b) {
        b.Method("OnSysUIShow", &CoverProbe::OnSysUIShow).Method("OnLoadScenes", &CoverProbe::OnLoadScenes);
    }
    int shown = 0, hidden = 0, sceneLoads = 0;
    // One handler feeds two counters: true adds to shown, false to hidden. One open and one close
    // therefore read 1 and 1, and a cover sent twice reads 2 instead of being lost in a flag.
    void OnSysUIShow(bool on) { ++(on ? shown : hidden); }
    void OnLoadScenes() { ++sceneLoads; }
};

// Stands in for a panel of a later build (sign-in, account, contact, update): records what it is told.
class PanelStandIn : public eng::Component {
    QM_COMPONENT(PanelStandIn, eng::Component)
public:
    static void Bind(eng::ClassBinder<PanelStandIn>& b) {
        b.Method("SetScr", &PanelStandIn::SetScr).Method("Init", &PanelStandIn::Init);
    }
    eng::Ref<SettingsScr> SetScrValue;
    // Keeps each argument in call order, so a test can tell "not called" (empty) from "called once
    // with false" (one element, false).
    std::vector<bool> inits;
    void SetScr(SettingsScr* s) { SetScrValue = s; }
    void Init(bool isHasCheck) { inits.push_back(isHasCheck); }
};

// Builds the template object off centre on purpose. The routing test expects its instance at (0,
// 0, 0), and that check would prove nothing if the panel already started there.
Object* StandIn(const char* name) {
    Object* o = Object::CreateUI(name);
    o->rectTransform()->SetAnchoredPosition({123, 45});
    o->AddComponent<PanelStandIn>();
    return o;
}
// Each template gets its own path and object name, because the tests find out which panel was
// opened from the name of the new child, for example "SettingsTestSignIn(Clone)".
QM_REGISTER_TEMPLATE("Prefabs/SettingsTestPanel", [] { return StandIn("SettingsTestPanel"); });
QM_REGISTER_TEMPLATE("Prefabs/SettingsTestSignIn", [] { return StandIn("SettingsTestSignIn"); });
QM_REGISTER_TEMPLATE("Prefabs/SettingsTestAccount", [] { return StandIn("SettingsTestAccount"); });
const eng::TemplateRef kStandIn{"Prefabs/SettingsTestPanel"};
const eng::TemplateRef kSignInStandIn{"Prefabs/SettingsTestSignIn"};
const eng::TemplateRef kAccountStandIn{"Prefabs/SettingsTestAccount"};

// The start component as the privacy panel sees it: "LoadScene" arrives at the root.
class StartProbe : public eng::Component {
    QM_COMPONENT(StartProbe, eng::Component)
public:
    static void Bind(eng::ClassBinder<StartProbe>& b) { b.Method("LoadScene", &StartProbe::LoadScene); }
    int loads = 0;
    void LoadScene() { ++loads; }
};

// Registers an empty scene under the name unless one exists, so a scene already registered keeps
// its own content. The build index is the first free one from 990 up: with 990 and 991 taken, it
// becomes 992.
void EnsureScene(const std::string& name) {
    if (eng::Scenes::Find(name)) return;
    int i = 990;
    while (eng::Scenes::Find(i)) ++i;
    eng::Scenes::Register(name, i, [] {});
}

// Looks at direct children only and skips null and destroyed ones, so a panel that was just
// destroyed does not count even if the parent still lists it. Results come in child order, which
// callers use to tell the first opened panel from the second.
std::vector<Object*> LiveChildren(Object* parent, const std::string& name) {
    std::vector<Object*> out;
    for (int i = 0; i < parent->childCount(); ++i)
        if (Object* c = parent->child(i); c && c->IsAlive() && c->name() == name) out.push_back(c);
    return out;
}

// Gives null for a path that does not exist. Callers that use the result at once depend on the
// template keeping that child's path.
Object* At(Object* root, const std::string& path) {
    eng::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// The assertion ends only this helper, as fatal gtest assertions return from the function they
// stand in; the calling test runs on after a missing button. They also need a void return type, so
// the helper cannot hand the button back.
void Press(Object* root, const std::string& path) {
    Object* o = At(root, path);
    eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
    ASSERT_NE(b, nullptr) << path;
    b->Press();
}

// Counts entries instead of asking whether one exists: 0 means not stacked, 1 is the normal state,
// and 2 would reveal a panel that was pushed twice.
int StackCount(CanvasScene* hub, Object* o) {
    int n = 0;
    for (auto& r : hub->tmpObjs) n += r == eng::Ref<Object>(o) ? 1 : 0;
    return n;
}

// A scene canvas with the hub at the root and the cover probe at child 0.
class ContentSceneTest : public qmtest::WorldTest {
protected:
    // The language flag is static and other tests here switch it off, so it is set again before
    // each test. The probe's object is the first one created under the root, which makes it child
    // 0.
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<CanvasScene>();
            panel = Object::CreateUI("EventPanel", root)->AddComponent<CoverProbe>();
        });
    }
    // Instantiates under the scene canvas and runs one step, so that whatever the component does
    // in its start, such as stacking itself, has happened when the caller looks. A test must
    // therefore store prefs and config before it calls this.
    Object* Open(const char* path) {
        Object* o = eng::Resources::Instantiate(eng::Resources::Load(path), root->transform());
        world.Step();  // its start
        return o;
    }
    eng::AppService& app() { return world.engine().Service<eng::AppService>(); }

    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    CoverProbe* panel = nullptr;
};

// ---- Settings screen ----

class SettingsTest : public ContentSceneTest {
protected:
    SettingsScr* OpenSettings() {
        Object* o = Open("Prefabs/Settings");
        return o ? o->GetComponent<SettingsScr>() : nullptr;
    }
};

// Closing comes by two ways, the hub's back key and the screen's own close. Whichever is first
// must do the work, and the other must change nothing.
TEST_F(SettingsTest, OpensOnTheStackCoveringThePanelAndClosesOnce) {
    SettingsScr* s = OpenSettings();
    ASSERT_NE(s, nullptr);
    Object* screen = s->gameObject();
    EXPECT_EQ(screen->name(), "Settings(Clone)");
    EXPECT_EQ(StackCount(hub, screen), 1);
    EXPECT_EQ(panel->shown, 1);
    EXPECT_EQ(panel->hidden, 0);

    hub->OnQuit();  // the back key closes the top entry
    EXPECT_FALSE(screen->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    // The screen has already left the stack here. A second removal would show up as the hub's log
    // message checked below, and a second uncovering as hidden being 2.
    s->OnClose();  // the close button as well: nothing more
    world.Step();
    EXPECT_EQ(panel->shown, 1);
    EXPECT_EQ(panel->hidden, 1);
    EXPECT_FALSE(world.log().Contains("ObjsManage(): 不存在的obj"));
}

// Goes round OnClose entirely. No step runs between the destroy and the checks, so leaving the
// stack and uncovering the panel must both happen during the destroy itself.
TEST_F(SettingsTest, DestroyedWithoutItsCloseStillUncoversAndLeavesTheStack) {
    SettingsScr* s = OpenSettings();
    eng::Destroy(s->gameObject());
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hidden, 1);
}

// Runs the four combinations of account state and language, each in a world of its own, so that
// the stored number and the locale of one case do not carry into the next.
TEST(SettingsLabel, ReadsAsTheAccountStateInBothLanguages) {
    struct Case {
        bool signedIn;
        bool chinese;
        const char* label;
    };
    const std::vector<Case> cases = {{false, true, "登录账号"}, {true, true, "账号设置"},
                                     {false, false, "Sign in"}, {true, false, "Account settings"}};
    for (const Case& c : cases) {
        qmtest::TestWorld w;
        // The locale and the flag are two separate settings and have to agree. Both are set before
        // the screen is created, as is the stored number, because the label is worked out when it
        // opens.
        eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale(c.chinese ? "zh-CN" : "en"));
        qm::StartScene::isSelectLanCN = c.chinese;
        if (c.signedIn) Prefs::SetString("phoneNumber", "13800000000");
        Object* root = nullptr;
        w.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<CanvasScene>();
            Object::CreateUI("EventPanel", root);
        });
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/Settings"), root->transform());
        w.Step(3);
        auto* s = o->GetComponent<SettingsScr>();
        EXPECT_EQ(s->AccountSetText->text, c.label);
        EXPECT_EQ(s->showsAccountSettings(), c.signedIn);
        if (!c.chinese) {
            EXPECT_EQ(At(o, "ContactUs/Text")->GetComponent<eng::Text>()->text, "Contact us");
        }
    }
}

// Separates what the label says from what is stored. The panel follows the stored id and the
// ischange argument: a signed-in user with ischange true still gets the sign-in panel. In the last
// row the label was set while signed out and the id arrived later, so the press opens nothing and
// only corrects the label.
TEST_F(SettingsTest, TheAccountButtonRoutesByStateAndLabel) {
    enum Opens { SignIn, Account, LabelOnly };
    struct Case {
        const char* name;
        bool signedInAtOpen;   // what the label was set from
        bool signedInAtPress;  // the stored account id when the button is pressed
        bool ischange;
        Opens opens;
    };
    const std::vector<Case> cases = {
        {"signed out", false, false, false, SignIn},
        {"signed out, change", false, false, true, SignIn},
        {"signed in", true, true, false, Account},
        {"signed in, change account", true, true, true, SignIn},
        {"signed in after the label was set", false, true, false, LabelOnly},
    };
    for (const Case& c : cases) {
        if (c.signedInAtOpen) Prefs::SetString("phoneNumber", "13800000000");
        else Prefs::DeleteKey("phoneNumber");
        // The order matters: the pref written before this line decides the label, and the one
        // written after it decides the routing. Moving the second write up would turn the
        // label-only row into an ordinary signed-in one.
        SettingsScr* s = OpenSettings();
        ASSERT_NE(s, nullptr);
        s->PhoneVerifyPre = kSignInStandIn;
        s->logOffPre = kAccountStandIn;
        if (c.signedInAtPress) Prefs::SetString("phoneNumber", "13800000000");
        s->OnLogin(c.ischange);

        // Beside the settings screen, under the scene canvas.
        std::vector<Object*> signIn = LiveChildren(root, "SettingsTestSignIn(Clone)");
        std::vector<Object*> account = LiveChildren(root, "SettingsTestAccount(Clone)");
        EXPECT_EQ(signIn.size(), c.opens == SignIn ? 1u : 0u) << c.name;
        EXPECT_EQ(account.size(), c.opens == Account ? 1u : 0u) << c.name;
        // Takes whichever list has an entry. In the label-only row both are empty and the body is
        // skipped, which is why that row has its own checks further down.
        for (Object* o : signIn.empty() ? account : signIn) {
            EXPECT_EQ(o->GetComponent<PanelStandIn>()->SetScrValue, eng::Ref<SettingsScr>(s)) << c.name;
            EXPECT_EQ(o->transform()->localPosition(), eng::Vector3(0, 0, 0)) << c.name;
            eng::Destroy(o);
        }
        if (c.opens == LabelOnly) {
            EXPECT_TRUE(s->showsAccountSettings()) << c.name;
            EXPECT_EQ(s->AccountSetText->text, "账号设置") << c.name;
        }
        s->OnClose();
        world.Step();
    }
}

// A path without a template must leave the world as it was: the same number of children under the
// canvas, only the settings screen on the stack, and no second cover. The log line is the only
// trace.
TEST_F(SettingsTest, AMissingAccountPanelOnlyLogs) {
    SettingsScr* s = OpenSettings();
    s->PhoneVerifyPre = {"Prefabs/NoSuchPanel"};
    const int children = root->childCount();
    s->OnLogin(false);
    EXPECT_EQ(root->childCount(), children);
    EXPECT_TRUE(world.log().Contains("ddd SettingsScr.OnLogin(): no template \"Prefabs/NoSuchPanel\""));
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_EQ(panel->shown, 1);
}

// Pins the built-in template paths, which other tests overwrite, and then opens two of the real
// panels through them to show that the paths resolve to the right components.
TEST_F(SettingsTest, TheLaterPanelsOpenByTheirPaths) {
    SettingsScr* s = OpenSettings();
    EXPECT_EQ(s->PhoneVerifyPre.path, "Prefabs/PhoneVerify");
    EXPECT_EQ(s->logOffPre.path, "Prefabs/logOff");
    EXPECT_EQ(s->ContactUsPre.path, "Prefabs/ContactUs");
    EXPECT_EQ(s->CheckUpdatePanelPre.path, "Prefabs/CheckUpdatePanel");
    // Those templates are built in: each entry opens its own panel under the settings screen.
    s->OnContactUs();
    s->OnCheckUpdate();
    std::vector<Object*> forms = LiveChildren(s->gameObject(), "ContactUs(Clone)");
    std::vector<Object*> updates = LiveChildren(s->gameObject(), "CheckUpdatePanel(Clone)");
    ASSERT_EQ(forms.size(), 1u);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NE(forms[0]->GetComponent<qm::ContactUsScr>(), nullptr);
    EXPECT_NE(updates[0]->GetComponent<qm::CheckUpdatePanel>(), nullptr);
    EXPECT_EQ(StackCount(hub, forms[0]), 1) << "the contact form, by the settings screen";
}

// Both references point to the same template, so the two instances share a name and only the call
// order tells them apart: index 0 is the contact form, index 1 the update panel.
TEST_F(SettingsTest, ContactFormIsStackedAndUpdatePanelToldNoCheck) {
    SettingsScr* s = OpenSettings();
    s->ContactUsPre = kStandIn;
    s->CheckUpdatePanelPre = kStandIn;
    s->OnContactUs();
    s->OnCheckUpdate();
    std::vector<Object*> opened = LiveChildren(s->gameObject(), "SettingsTestPanel(Clone)");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(hub->tmpObjs.back(), eng::Ref<Object>(opened[0])) << "the contact form, by the settings screen";
    EXPECT_EQ(StackCount(hub, opened[1]), 0) << "the update panel stacks itself";
    EXPECT_TRUE(opened[0]->GetComponent<PanelStandIn>()->inits.empty());
    EXPECT_EQ(opened[1]->GetComponent<PanelStandIn>()->inits, std::vector<bool>{false});
}

TEST_F(SettingsTest, LoginSucceedIgnoresShortIdsAndReloadsThePhotoScene) {
    SettingsScr* s = OpenSettings();
    s->loginSucceed("123456");
    EXPECT_FALSE(s->showsAccountSettings());
    EXPECT_EQ(s->AccountSetText->text, "登录账号");
    // Sent by name with a std::string, unlike the direct call above, so this also fails if the
    // method loses its binding or its argument type changes.
    s->gameObject()->SendMessage("loginSucceed", std::string("a@b.cd1"));
    EXPECT_TRUE(s->showsAccountSettings());
    EXPECT_EQ(s->AccountSetText->text, "账号设置");
    // Outside the photo scene a login only updates the label. A scene switch through the hub would
    // have told the probe.
    EXPECT_EQ(panel->sceneLoads, 0);
}

// The counterpart of the test above: the same call, with the photo scene active, goes to the hub's
// scene switch and leaves the label state alone. The scene is loaded before the settings screen is
// built, so it is the active one when the login arrives.
TEST(SettingsLoginSucceed, InThePhotoSceneReloadsItInsteadOfTheLabel) {
    qmtest::TestWorld w;
    qm::StartScene::isSelectLanCN = true;
    EnsureScene("SceneMR_PS");
    ASSERT_TRUE(w.engine().LoadSceneNow("SceneMR_PS"));
    Object* root = nullptr;
    CoverProbe* panel = nullptr;
    w.Build([&] {
        root = Object::CreateUI("SettingsHost");  // its own canvas beside whatever the scene holds
        root->AddComponent<CanvasScene>();
        panel = Object::CreateUI("EventPanel", root)->AddComponent<CoverProbe>();
    });
    Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/Settings"), root->transform());
    w.Step();
    auto* s = o->GetComponent<SettingsScr>();
    s->loginSucceed("13800000000");
    EXPECT_FALSE(s->showsAccountSettings());
    EXPECT_EQ(panel->sceneLoads, 1) << "the hub's scene switch tells the panel first";
}

// Taps fall at 0, 0.2 and 0.4 s. Each copies and adds its own toast, but together they open the
// address just once, about a second after the first tap. At 0.6 s nothing is open yet; at 1.1 s
// there is exactly one address.
TEST_F(SettingsTest, RegistrationLinkCopiesToastsAndOpensTheLookupOncePerSecond) {
    // Loaded before the screen opens, because the registration text is already on the screen when
    // the next lines read it.
    eng::AppConfig::LoadText(R"({"registration": {"text": "REG-12345", "lookupUrl": "http://127.0.0.1:1/lookup"}})");
    SettingsScr* s = OpenSettings();
    Object* screen = s->gameObject();
    EXPECT_EQ(At(screen, "ICPText")->GetComponent<eng::Text>()->text, "REG-12345");
    for (int i = 0; i < 3; ++i) {
        Press(screen, "ICPLink");
        world.Run(0.2);
    }
    EXPECT_EQ(eng::Clipboard::Get(), "REG-12345");
    std::vector<Object*> toasts = LiveChildren(screen, "PromptBlackBox(Clone)");
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(At(toasts[0], "Text")->GetComponent<eng::Text>()->text, "已复制");
    EXPECT_TRUE(app().openedUrls().empty());
    world.Run(0.5);  // 1.1 s after the first tap
    EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"http://127.0.0.1:1/lookup"});

    Press(screen, "ICPLink");  // a later tap opens it again
    world.Run(1.05);
    EXPECT_EQ(app().openedUrls().size(), 2u);
    // The first three toasts end at about 3.0, 3.2 and 3.4 s. The fourth came at 1.1 s and lasts
    // until about 4.1 s, so it is the only one left at this point.
    world.Run(1.4);  // 3.5 s after the first tap, 2.4 s after the last
    EXPECT_EQ(LiveChildren(screen, "PromptBlackBox(Clone)").size(), 1u) << "each toast goes 3 s after it came";
    // The configuration is static and would otherwise still hold this address when a later test
    // opens the screen.
    eng::AppConfig::Clear();
}

// Waits 1.1 s, longer than the one-second delay before an address opens; an earlier check would
// pass even if the address were still going to open. The log must name the missing setting.
TEST_F(SettingsTest, RegistrationLinkWithoutAnAddressOpensNothing) {
    eng::AppConfig::Clear();
    SettingsScr* s = OpenSettings();
    s->OnICPLink();
    world.Run(1.1);
    EXPECT_TRUE(app().openedUrls().empty());
    EXPECT_TRUE(world.log().Contains("registration.lookupUrl"));
}

TEST_F(SettingsTest, OpenMenuSwitchesAreStackedWhileShownAndClearTheBadge) {
    SettingsScr* s = OpenSettings();
    Object* screen = s->gameObject();
    // Held as a Ref, because it turns false once the object is destroyed. That lets the check
    // after the press see that the badge is gone, not merely hidden.
    eng::Ref<Object> badge = s->redDotG;
    ASSERT_TRUE(badge);
    EXPECT_TRUE(badge->activeSelf()) << "shown until the switches were seen";
    Object* switches = At(screen, "NoButtonOpenMenuPanel");
    ASSERT_NE(switches, nullptr);
    EXPECT_FALSE(switches->activeSelf());

    Press(screen, "NoButtonOpenMenu");
    EXPECT_FALSE(badge);
    EXPECT_EQ(Prefs::GetInt(SettingsScr::kBadgeKey), 1);
    EXPECT_TRUE(switches->activeSelf());
    EXPECT_EQ(hub->tmpObjs.back(), eng::Ref<Object>(switches));

    // The switches are hidden on close, not destroyed, so the same pointer stays in use for the
    // second round. The entry left on the stack is the settings screen.
    Press(switches, "Close");
    EXPECT_FALSE(switches->activeSelf());
    EXPECT_EQ(StackCount(hub, switches), 0);
    EXPECT_EQ(hub->tmpObjs.size(), 1u);

    Press(screen, "NoButtonOpenMenu");  // again, then the back key
    hub->OnQuit();
    EXPECT_FALSE(switches->activeSelf());
    EXPECT_TRUE(screen->IsAlive()) << "the back key closed only the switches";
    EXPECT_EQ(hub->tmpObjs.size(), 1u);
    EXPECT_FALSE(world.log().Contains("ObjsManage(): 不存在的obj"));
}

// The key is written before the screen opens, so the badge has to be removed by the screen's own
// start, without a press.
TEST_F(SettingsTest, TheBadgeGoesAtStartOnceSeen) {
    Prefs::SetInt(SettingsScr::kBadgeKey, 1);
    SettingsScr* s = OpenSettings();
    EXPECT_FALSE(s->redDotG);
}

// Unlike the menu switches, this popup is shown without an entry on the stack. The top entry stays
// the settings screen, and that is what the back key would close.
TEST_F(SettingsTest, TrackingPopupShowsWithoutTheStack) {
    SettingsScr* s = OpenSettings();
    Object* popup = At(s->gameObject(), "GyroscopeSetPanel");
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->activeSelf());
    Press(s->gameObject(), "GyroscopeSet");
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(StackCount(hub, popup), 0);
}

// The step after the two presses is needed because each panel puts itself on the stack in its own
// start. The single cover counted at the end comes from the settings screen.
TEST_F(SettingsTest, SubPanelsOpenUnderTheScreenAndStackThemselves) {
    SettingsScr* s = OpenSettings();
    Press(s->gameObject(), "OperateSetting");
    Press(s->gameObject(), "PrivacyPolicy");
    world.Step();
    Object* operate = At(s->gameObject(), "OperateSetting(Clone)");
    Object* privacy = At(s->gameObject(), "PrivacyPolicy_zq(Clone)");
    ASSERT_NE(operate, nullptr);
    ASSERT_NE(privacy, nullptr);
    EXPECT_EQ(StackCount(hub, operate), 1);
    EXPECT_EQ(StackCount(hub, privacy), 1);
    EXPECT_EQ(panel->shown, 1) << "neither covers the panel again";
}

TEST_F(SettingsTest, QuitQuits) {
    SettingsScr* s = OpenSettings();
    Press(s->gameObject(), "QuitApp");
    EXPECT_EQ(app().quitCount(), 1);
}

// ---- Privacy policy ----

class PrivacyTest : public ContentSceneTest {
protected:
    // Opened from the settings screen: under an object named "Settings(Clone)".
    qm::PrivacyPolicy* OpenFromSettings() {
        // Only a bare object with the right name, without the settings component. Nothing else
        // here covers the probe, so the cover count of zero in the first test speaks for the
        // privacy panel alone.
        Object* settings = nullptr;
        world.Build([&] { settings = Object::CreateUI("Settings(Clone)", root); });
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PrivacyPolicy_zq"), settings->transform());
        world.Step();
        return o->GetComponent<qm::PrivacyPolicy>();
    }
    // Held by the start scene: under the start component's object, no hub.
    qm::PrivacyPolicy* OpenInStartScene() {
        // Built outside the scene canvas, so the panel has no hub above it. The fixture's hub
        // still exists elsewhere in the world, which gives the check that its stack stays empty a
        // meaning.
        world.Build([&] { start = Object::CreateUI("StartScene")->AddComponent<StartProbe>(); });
        Object* o =
            eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PrivacyPolicy_zq"), start->gameObject()->transform());
        world.Step();
        return o->GetComponent<qm::PrivacyPolicy>();
    }
    StartProbe* start = nullptr;
};

TEST_F(PrivacyTest, FromSettingsItIsStackedAndAgreeClosesIt) {
    // The mark is static and must be set before the panel opens; the panel then shows only the
    // letter "h" for it.
    qm::InitSet::PlatformMark = "huawei";
    qm::PrivacyPolicy* p = OpenFromSettings();
    Object* o = p->gameObject();
    EXPECT_EQ(p->pmm->text, "h");
    EXPECT_EQ(StackCount(hub, o), 1);
    EXPECT_EQ(panel->shown, 0) << "the privacy panel does not cover";
    Press(o, "Box/Agree");
    EXPECT_EQ(Prefs::GetInt(qm::PrivacyPolicy::kAgreeKey), 1);
    EXPECT_FALSE(o->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(app().quitCount(), 0);
}

// Agreement is stored first so that declining has something to delete. HasKey is used because
// reading the value could not tell a deleted key from a stored 0. In the start scene, declining
// must also not lead on to the next scene.
TEST_F(PrivacyTest, DeclineQuitsInBothPlacements) {
    Prefs::SetInt(qm::PrivacyPolicy::kAgreeKey, 1);
    Press(OpenFromSettings()->gameObject(), "Box/Decline");
    EXPECT_FALSE(Prefs::HasKey(qm::PrivacyPolicy::kAgreeKey));
    EXPECT_EQ(app().quitCount(), 1);

    Press(OpenInStartScene()->gameObject(), "Box/Decline");
    EXPECT_EQ(app().quitCount(), 2);
    EXPECT_EQ(start->loads, 0);
}

TEST_F(PrivacyTest, InTheStartSceneCloseDoesNothingAndAgreeGoesOn) {
    qm::PrivacyPolicy* p = OpenInStartScene();
    Object* o = p->gameObject();
    Press(o, "Box/Close");
    world.Step();
    EXPECT_TRUE(o->IsAlive()) << "no hub: the panel ends only through agree or decline";
    EXPECT_TRUE(hub->tmpObjs.empty());

    Press(o, "Box/Agree");
    EXPECT_EQ(Prefs::GetInt(qm::PrivacyPolicy::kAgreeKey), 1);
    EXPECT_EQ(start->loads, 1);
    EXPECT_FALSE(o->IsAlive());
    // The panel is already destroyed here. The call must not send "LoadScene" a second time, so
    // the count stays at 1.
    p->OnAgree(true);  // a second tap in the same frame
    EXPECT_EQ(start->loads, 1);
}

TEST_F(PrivacyTest, CloseLeavesTheStackAndLinksOpen) {
    qm::PrivacyPolicy* p = OpenFromSettings();
    p->OnLink("http://127.0.0.1:1/policy");
    EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"http://127.0.0.1:1/policy"});
    hub->OnQuit();
    EXPECT_FALSE(p->gameObject()->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    // The back key has already removed the panel from the stack. A close that still asked the hub
    // to remove it would leave the log message checked next.
    p->OnClose();
    EXPECT_FALSE(world.log().Contains("ObjsManage(): 不存在的obj"));
}

// ---- Safety warning ----

class SafetyTest : public qmtest::WorldTest {
protected:
    // Sets the language flag before instantiating, since it decides where the texts come from. The
    // warning is placed without a parent, so it has to work without a canvas hub.
    qm::SafetyWarning* Place(bool chinese) {
        qm::StartScene::isSelectLanCN = chinese;
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/SafetyWarning"));
        world.Step();
        return o->GetComponent<qm::SafetyWarning>();
    }
    static std::vector<std::string> Texts(qm::SafetyWarning* w) {
        std::vector<std::string> out;
        for (auto& t : w->texts) out.push_back(t->text);
        return out;
    }
};

// The entry is split at "|" over four text fields. "a|b|c|d|e" fills a to d and drops e, "a|b"
// leaves the last two fields empty, and a missing entry leaves all four empty.
TEST_F(SafetyTest, FillsThePartsTheEntryHas) {
    struct Case {
        std::optional<std::string> entry;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"a|b|c|d", {"a", "b", "c", "d"}},
        {"a|b|c|d|e", {"a", "b", "c", "d"}},
        {"a|b", {"a", "b", "", ""}},
        {std::nullopt, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        qm::SafetyWarning* w = Place(false);
        // The table is made by hand and passed straight to LoadStrings, so the result does not
        // depend on the wording in the shipped table.
        eng::StringTable table("MyStringTableVary", {"English", "en"});
        if (c.entry) table.SetEntry("SafetyWarning", *c.entry);
        w->LoadStrings(table);
        EXPECT_EQ(Texts(w), c.texts) << c.entry.value_or("<none>");
        eng::Destroy(w->gameObject());
    }
}

TEST_F(SafetyTest, TheLanguageDecidesWhereTheTextsComeFrom) {
    qm::SafetyWarning* zh = Place(true);
    const std::vector<std::string> chinese = Texts(zh);
    for (const auto& t : chinese) EXPECT_FALSE(t.empty());

    // Changed while the Chinese warning is still alive, so the test can also show that a locale
    // change leaves that warning's texts as they were.
    eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale("en"));
    qm::SafetyWarning* en = Place(false);
    world.Step(3);
    std::vector<std::string> english = Texts(en);
    auto entry = eng::LocalizationSettings::GetTable("MyStringTableVary")->GetEntry("SafetyWarning");
    ASSERT_TRUE(entry);
    // Compared with the split entry, not with fixed words, so the wording may change freely. The
    // number of parts may not: the entry must split into exactly as many parts as there are text
    // fields.
    EXPECT_EQ(english, qm::SafetyWarning::Parts(*entry));
    EXPECT_EQ(Texts(zh), chinese) << "with the flag on the scene's texts stay";
    // No subscriber may remain after the texts are filled, so a later table change does not reach
    // this warning again.
    EXPECT_EQ(en->MyStringTable.TableChanged.SubscriberCount(), 0u) << "filled once";
}

// The mark is a toggle: the first press stores 1 and shows the check mark, the second deletes the
// key instead of storing 0. Quit leads to the scene with build index 0, after which a new warning
// is placed to try Confirm.
TEST_F(SafetyTest, MarkConfirmAndQuit) {
    qm::SafetyWarning* w = Place(true);
    Object* o = w->gameObject();
    Press(o, "NoShow");
    EXPECT_EQ(Prefs::GetInt(qm::SafetyWarning::kNoShowKey), 1);
    EXPECT_TRUE(w->checkMarkG->activeSelf());
    Press(o, "NoShow");
    EXPECT_FALSE(Prefs::HasKey(qm::SafetyWarning::kNoShowKey));

    Press(o, "Quit");
    world.Step();
    EXPECT_EQ(eng::SceneManager::ActiveSceneBuildIndex(), 0);

    qm::SafetyWarning* again = Place(true);
    Press(again->gameObject(), "Confirm");
    EXPECT_FALSE(again->gameObject()->IsAlive());
}

// ---- Instructions ----

class InstructionsTest : public ContentSceneTest {
protected:
    // Takes the locale and the flag separately because they choose different ways: "zh-CN" with
    // the flag on keeps the template's text, while "zh-Hans" with the flag off loads the Chinese
    // asset.
    qm::Instructions* OpenIn(const std::string& code, bool chinese) {
        eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale(code));
        qm::StartScene::isSelectLanCN = chinese;
        Object* o = Open("Prefabs/Instructions");
        return o->GetComponent<qm::Instructions>();
    }
    // Text assets are named after the language, not its code, as in "Chinese (Simplified)". A
    // missing file gives a marker instead of an empty string, so it cannot be mistaken for an
    // empty text.
    static std::string Asset(const std::string& language) {
        return eng::Resources::LoadText("Localizations/InstructionTxts/" + language).value_or("<missing>");
    }
};

TEST_F(InstructionsTest, TextByLanguageWithTheEnglishFallback) {
    // These two locales are added first so that FindLocale can find them. French has no text of
    // its own and must end up with the English one.
    eng::LocalizationSettings::AddLocale({"French", "fr"});
    eng::LocalizationSettings::AddLocale({"Chinese (Simplified)", "zh-Hans"});
    struct Case {
        const char* code;
        bool chinese;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"zh-CN", true, Asset("Chinese (Simplified)")},  // the template's own text
        {"en", false, Asset("English") + "\n\n\n\n"},
        {"fr", false, Asset("English") + "\n\n\n\n"},
        {"zh-Hans", false, Asset("Chinese (Simplified)") + "\n\n\n\n"},
    };
    for (const Case& c : cases) {
        qm::Instructions* p = OpenIn(c.code, c.chinese);
        // With the flag off, the loaded text ends with four extra line breaks; the template's own
        // text has none added.
        EXPECT_EQ(p->_Text->text, c.text) << c.code;
        p->OnClose();
    }
    // The expected strings above are built from these assets, so they are checked separately to be
    // real texts and not the marker.
    EXPECT_NE(Asset("English"), "<missing>");
    EXPECT_NE(Asset("Chinese (Simplified)"), "<missing>");
}

// The content is resized about half a second after opening: at 0.4 s its height is unchanged, at
// 0.55 s it equals the text's height. Only the height may change, so the width is compared too.
TEST_F(InstructionsTest, StackedCoveringAndTheScrollContentFitsTheText) {
    qm::Instructions* p = OpenIn("en", false);
    Object* o = p->gameObject();
    EXPECT_EQ(StackCount(hub, o), 1);
    EXPECT_EQ(panel->shown, 1);
    const float before = p->_Content->rect().height;
    const float width = p->_Content->rect().width;
    world.Run(0.4);
    EXPECT_EQ(p->_Content->rect().height, before) << "not before 0.5 s";
    world.Run(0.15);
    const float textHeight = p->_Text->rectTransform()->rect().height;
    EXPECT_GT(textHeight, before) << "the text is longer than the view";
    EXPECT_FLOAT_EQ(p->_Content->rect().height, textHeight);
    EXPECT_FLOAT_EQ(p->_Content->rect().width, width);

    Press(o, "Close");
    // Called on top of the button press; the uncover count of 1 below shows that the second close
    // adds nothing.
    p->OnClose();
    EXPECT_FALSE(o->IsAlive());
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(panel->hidden, 1);
}

// ---- Screenshots ----

class ScreenshotsTest : public qmtest::WorldTest {
protected:
    // The step lets the component's start run, which is when the stored count is read. A test that
    // wants another first number must write the pref before calling this.
    qm::Screenshots* Place() {
        qm::Screenshots* s = nullptr;
        world.Build([&] { s = Object::Create("Dev")->AddComponent<qm::Screenshots>(); });
        world.Step();
        return s;
    }
    static bool Saved(const std::string& name) { return fs::exists(eng::AppFolders::DataFolder() + "/" + name); }
    void TapQ() {
        world.engine().Service<eng::InputService>().TapKey(eng::KeyCode::Q);
        world.Step(2);
    }
};

// The stored value is the number of the next shot: starting at 99, the first tap writes 99.png and
// stores 100, the second writes 100.png and stores 101. Names simply grow to three digits.
TEST_F(ScreenshotsTest, NumberingGoesOnFromTheStoredCount) {
    Prefs::SetInt(qm::Screenshots::kCountKey, 99);
    qm::Screenshots* s = Place();
    EXPECT_EQ(s->i, 99);
    TapQ();
    EXPECT_TRUE(Saved("99.png"));
    EXPECT_EQ(Prefs::GetInt(qm::Screenshots::kCountKey), 100);
    EXPECT_TRUE(world.log().Contains("99"));
    TapQ();
    EXPECT_TRUE(Saved("100.png"));
    EXPECT_EQ(Prefs::GetInt(qm::Screenshots::kCountKey), 101);
    world.Run(3.0);
    EXPECT_EQ(s->i, 101) << "no shots while the continuous mode is off";
}

// The first shot comes one second after the mode is switched on, not at once: nothing at 0.9 s,
// 00.png by 1.1 s, 01.png by 2.1 s. Without a stored count the numbering starts at 0, and single
// digits are padded, so 7 gives "07.png".
TEST_F(ScreenshotsTest, ContinuousModeShootsEverySecondFromZero) {
    qm::Screenshots* s = Place();
    s->isConShots = true;
    world.Run(0.9);
    EXPECT_FALSE(Saved("00.png"));
    world.Run(0.2);
    EXPECT_TRUE(Saved("00.png"));
    world.Run(1.0);
    EXPECT_TRUE(Saved("01.png"));
    EXPECT_FALSE(Saved("02.png"));
    EXPECT_EQ(qm::Screenshots::FileName(7), "07.png");
}

// ---- String table ----

TEST(SettingsStrings, EveryShownChineseTextHasAnEntry) {
    qmtest::TestWorld w;
    // These three are set from code while the screen runs and so do not stand in any template. A
    // new text of that kind has to be added here by hand; texts in the templates are collected by
    // the loop below.
    std::vector<std::string> keys = {"登录账号", "账号设置", "已复制"};
    for (const char* path : {"Prefabs/Settings", "Prefabs/PrivacyPolicy_zq", "Prefabs/Instructions", "Prefabs/SafetyWarning"}) {
        Object* asset = eng::Resources::Asset(eng::Resources::Load(path));
        ASSERT_NE(asset, nullptr) << path;
        for (auto* t : asset->GetComponentsInChildren<qm::TemplateText>(true)) keys.push_back(t->key);
    }
    auto table = [](const char* code) {
        auto text = eng::Resources::LoadText(std::string("Localizations/StringTables/MyStringTableVary/") + code);
        // Parsing with exceptions off gives a discarded value for bad JSON, and a missing file
        // gives a null one. Neither is an object, so both stop the test at the assertions below.
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    };
    nlohmann::json en = table("en"), zh = table("zh-CN");
    ASSERT_TRUE(en.is_object());
    ASSERT_TRUE(zh.is_object());
    for (const std::string& k : keys) {
        // contains has to come first, because operator[] on a json object that is not const would
        // insert a null entry for a missing key.
        EXPECT_TRUE(en.contains(k) && en[k].is_string() && !en[k].get<std::string>().empty()) << k;
        // The Chinese text is itself the key, so its entry in the Chinese table must map it to
        // exactly the same string.
        EXPECT_TRUE(zh.contains(k) && zh[k] == k) << k;
    }
    for (auto* t : {&en, &zh}) {
        ASSERT_TRUE(t->contains("SafetyWarning"));
        // Four parts, one for each text field of the warning. Fewer would leave fields empty, and
        // more would be dropped without notice.
        EXPECT_EQ(qm::SafetyWarning::Parts((*t)["SafetyWarning"].get<std::string>()).size(), 4u);
    }
}

}  // namespace
