// The update check against the makers' fake: a table of replies against the update panel, the
// mandatory-update prompt and the keys; the panel once per newest version across two processes; the
// rating interval on a fixed clock and culture and the rating prompt's timing; the stars and the review
// pages per channel (through the Android bridge's recorded intents in "baidu"); the settings entry.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fakes/MakersServerFake.h"
#include "online/CheckUpdatePanel.h"
#include "online/ComBoScript.h"
#include "online/ContactUsScr.h"
#include "online/TimeInterval.h"
#include "online/UmptScr.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/SettingsScr.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using qm::CanvasScene;
using qm::CheckUpdatePanel;
using qm::ComBoScript;
using qm::TimeInterval;

// Runs the check as a nested routine, so the test knows when it ended.
class CheckDriver : public eng::Component {
public:
    // Turns true only once HandleUpdate has run to its end, so it stays false while the check is
    // suspended. The driver is reused within a scene, so clear the flag before starting Run again.
    bool done = false;
    eng::Routine Run(ComBoScript* cbs) {
        co_await cbs->HandleUpdate();
        done = true;
    }
};

const eng::Culture kEnUS{};  // "M/d/yyyy h:mm:ss tt"

class UpdateCheckTest : public qmtest::WorldTest {
protected:
    // The language flag, server address, channel, device id and clock are set before the scene is
    // built, so no component starts on the default values.
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        qm::InitSet::urlb = server.url("/second/");
        qm::InitSet::PlatformMark = "xiaomi";
        world.engine().Service<eng::SystemInfoService>().SetDeviceUniqueIdentifier("dev-42");
        eng::Clock::SetCulture(kEnUS);
        // The rating interval test adds its offsets to this same date and expects a record of
        // 9:07:01, so a change here has to be made there too.
        eng::Clock::SetNow({2024, 3, 5, 9, 7, 0});
        BuildScene();
    }
    // One test loads shortened network timeouts; clearing the configuration keeps them out of the
    // tests that follow.
    void TearDown() override { eng::AppConfig::Clear(); }

    // Puts the hub, the check and the driver on one root object and refreshes the fixture's raw
    // pointers. NewProcess calls it again, so a test must not keep a component pointer from before
    // that call.
    void BuildScene() {
        world.Build([&] {
            root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<CanvasScene>();
            hub->SceneName = "General";
            cbs = root->AddComponent<ComBoScript>();
            driver = root->AddComponent<CheckDriver>();
        });
    }
    // A later process: the statics start again, the settings are reopened from their file.
    void NewProcess() {
        // The old scene goes, with a step to finish it, before the statics are reset, so its
        // components do not run on against the new values.
        eng::Destroy(root);
        world.Step();
        // Puts interval2 and cbsinterval2 back to unanswered, which lets the next check send a
        // request. The language flag, address and channel are statics as well and have to be set
        // again below.
        eng::Statics::ResetAll();
        qm::StartScene::isSelectLanCN = true;
        qm::InitSet::urlb = server.url("/second/");
        qm::InitSet::PlatformMark = "xiaomi";
        // The saved keys, such as "_newversionprompt" and "_firstRec", come back from the file.
        // That makes this a later process of the same installation, whereas ClearInstallation
        // wipes the keys and keeps the scene.
        world.engine().OpenSettings(world.folder() + "/data/settings.db");
        BuildScene();
    }
    // Runs the check to its end; false if it did not end.
    bool Check(const std::string& reply, int status = 200) {
        server.SetReply("handleupdate2", {status, reply});
        driver->done = false;
        driver->StartCoroutine(driver->Run(cbs));
        // True means that the routine ended, not that a request was sent: a check already answered
        // in this process ends as well, without using the reply set above.
        return StepUntil([&] { return driver->done; });
    }
    template <class F>
    bool StepUntil(F done) {
        auto& http = world.engine().Service<eng::HttpService>();
        // The limit runs on the machine's steady clock and not on the engine's clock, so a check
        // that hangs makes the test fail after 20 s rather than block the run.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // Waits for the network only while a request is running. Otherwise the loop just steps
            // the world, so the timed waits inside the check pass quickly.
            if (http.running()) http.WaitForActivity(5);
            world.Step();
        }
        return done();
    }
    // Looks at direct children of the root only, so a panel opened under the settings screen is
    // not found. Destroyed objects that are still listed are skipped. The result keeps child
    // order, and callers take back() as the newest.
    std::vector<Object*> Live(const std::string& name) const {
        std::vector<Object*> out;
        for (int i = 0; i < root->childCount(); ++i)
            if (Object* c = root->child(i); c->IsAlive() && c->name() == name) out.push_back(c);
        return out;
    }
    Object* Panel() const {
        auto p = Live("CheckUpdatePanel(Clone)");
        return p.empty() ? nullptr : p.back();
    }
    Object* MandatoryPrompt() const {
        auto p = Live("PromptMsgButton_NoClose(Clone)");
        return p.empty() ? nullptr : p.back();
    }
    Object* RatingPrompt() const {
        auto p = Live("TimeInterval2(Clone)");
        return p.empty() ? nullptr : p.back();
    }
    bool OnStack(Object* o) const { return hub->IsOnStack(o); }
    static std::string Text(Object* panel, eng::Ref<eng::Text> CheckUpdatePanel::*field) {
        auto* p = panel ? panel->GetComponent<CheckUpdatePanel>() : nullptr;
        eng::Text* t = p ? (p->*field).live() : nullptr;
        return t ? t->text : "<none>";
    }
    void ClearInstallation() {
        for (Object* o : Live("CheckUpdatePanel(Clone)")) eng::Destroy(o);
        for (Object* o : Live("PromptMsgButton_NoClose(Clone)")) eng::Destroy(o);
        for (Object* o : Live("TimeInterval2(Clone)")) eng::Destroy(o);
        // The panels above are destroyed directly and not through OnClose, so their entries are
        // dropped from the hub's list by hand.
        hub->tmpObjs.clear();
        world.Step();
        eng::Prefs::DeleteAll();
        // -1 means that no check has been answered; without this the next check would send
        // nothing.
        ComBoScript::interval2 = -1;
        ComBoScript::cbsinterval2.reset();
        ComBoScript::intervalCBS = 0;
    }
    eng::AppService& app() { return world.engine().Service<eng::AppService>(); }
    eng::AndroidBridgeService& bridge() { return world.engine().Service<eng::AndroidBridgeService>(); }

    // Belongs to the fixture and not to the scene, so it outlives NewProcess and keeps listening
    // at the same address.
    qmtest::MakersServerFake server;
    Object* root = nullptr;
    CanvasScene* hub = nullptr;
    ComBoScript* cbs = nullptr;
    CheckDriver* driver = nullptr;
};

TEST_F(UpdateCheckTest, TheRequestCarriesTheShortIdentityAndRunsOncePerProcess) {
    eng::Prefs::SetString("phoneNumber", "13800000000");
    // Field 0 of the reply is 3, so interval2 becomes 3 and the second check below finds an
    // answer. The request count therefore goes 1, 1 and, after interval2 is put back to -1, 2.
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    auto forms = server.forms("handleupdate2");
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].path, "/second/");
    EXPECT_EQ(forms[0].body.rfind("action=handleupdate2&handls=", 0), 0u) << "action first";
    // The expected text comes from pnname itself, so this ties the field to that function and does
    // not pin what the text contains.
    EXPECT_EQ(forms[0].Field("handls"), hub->pnname(true, ""));
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    EXPECT_EQ(server.forms("handleupdate2").size(), 1u) << "answered already in this process";
    ComBoScript::interval2 = -1;  // as a sign-in does
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    EXPECT_EQ(server.forms("handleupdate2").size(), 2u);
}

TEST_F(UpdateCheckTest, RepliesDecidePanelPromptAndKeys) {
    struct Case {
        std::string reply;
        int status;
        // Field 0 of an accepted reply. It stays at -1 when the reply is refused or the request
        // fails, so the next check asks again.
        int interval2;
        // Decided separately: the panel needs a newest version above the running 6.1.5, the prompt
        // a force level above 3.
        bool panel, prompt;
        // Written for older and equal versions too, where no panel opens: 6.1.4 leaves
        // "newv6.1.4".
        std::string mark;  // "_newversionprompt"; "" = absent
        // Tells whether the check got as far as its closing steps. With fewer than four fields
        // interval2 is already 3, yet this key stays absent; after a failed request it is written.
        bool done;         // "lrupdateprompt" written
    };
    // Worked example: "3,x,0,6.1.10,1|a,b" is cut at "|" and then at the commas. Field 0 gives
    // interval2 = 3, field 2 the force level 0, field 3 the newest version 6.1.10. Its last part
    // is compared as a number, 10 above 5, although "10" sorts before "5" as text.
    const std::vector<Case> cases = {
        {"3,x,0,6.1.5,0|", 200, 3, false, false, "newv6.1.5", true},       // equal versions
        {"3,x,0,6.1.10,1|a,b", 200, 3, true, false, "newv6.1.10", true},   // newer (as numbers)
        {"3,x,0,6.1.5.0,1|", 200, 3, true, false, "newv6.1.5.0", true},    // a further part is newer
        {"3,x,0,6.1.4,1|", 200, 3, false, false, "newv6.1.4", true},       // older
        {"3,x,4,6.1.5,0|", 200, 3, false, true, "newv6.1.5", true},        // force level 4
        {"3,x,3,6.1.5,0|", 200, 3, false, false, "newv6.1.5", true},       // force level 3
        {"-1,x,0,6.1.5,0|", 200, -1, false, false, "newv6.1.5", true},     // -1 keeps it unanswered
        {"3,x,0,6.1.5,0", 200, -1, false, false, "", false},               // no "|"
        {"3|x", 200, -1, false, false, "", false},                         // no ","
        {"x,x,0,6.1.5,0|", 200, -1, false, false, "", false},              // field 0 no integer
        {"3,x,0|", 200, 3, false, false, "", false},                       // fewer than four fields
        {"3,x,0,6.x,0|", 200, 3, false, false, "", false},                 // no version text
        {"3,x,-1,6.1.10,0|", 200, 3, true, false, "newv6.1.10", false},    // force no unsigned integer
        {"3,x,9,6.1.5,0|", 500, -1, false, false, "", true},               // request error
    };
    for (const Case& c : cases) {
        // Two rows announce 6.1.10 and both expect the panel; the mark left by the first would
        // suppress the second if the keys were not wiped between rows.
        ClearInstallation();
        ASSERT_TRUE(Check(c.reply, c.status)) << c.reply;
        EXPECT_EQ(ComBoScript::interval2, c.interval2) << c.reply;
        EXPECT_EQ(Panel() != nullptr, c.panel) << c.reply;
        if (Panel()) {
            EXPECT_TRUE(OnStack(Panel())) << c.reply;
        }
        EXPECT_EQ(MandatoryPrompt() != nullptr, c.prompt) << c.reply;
        if (MandatoryPrompt()) {
            // Being off the stack is what keeps the back key from closing the mandatory prompt.
            EXPECT_FALSE(OnStack(MandatoryPrompt())) << c.reply;
        }
        EXPECT_EQ(eng::Prefs::GetString("_newversionprompt"), c.mark) << c.reply;
        EXPECT_EQ(eng::Prefs::HasKey("lrupdateprompt"), c.done) << c.reply;
        // Kept before it is tested; a failed request keeps nothing.
        EXPECT_EQ(ComBoScript::cbsinterval2.value_or("<none>"), c.status == 200 ? c.reply : "<none>") << c.reply;
        // The rating step records the first check of the installation, also after a failed request.
        EXPECT_EQ(eng::Prefs::HasKey("_firstRec"), c.done) << c.reply;
        // The first check of an installation writes the record it would measure from, so no
        // interval has passed yet, whatever field 0 says.
        EXPECT_EQ(RatingPrompt(), nullptr) << c.reply;
    }
}

TEST_F(UpdateCheckTest, AStalledServerEndsInTheRequestErrorStep) {
    // One second for each limit ends the stalled request well inside the 20 s that StepUntil
    // allows.
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"httpConnectTimeoutMs": 1000, "httpLowSpeedSeconds": 1})"));
    ASSERT_TRUE(Check("3,x,4,6.1.10,0|", 200) );  // warm-up answered normally
    // The warm-up set interval2 to 3. Without this reset the stalled check would send no request
    // and the test would pass without testing anything.
    ClearInstallation();
    // The same reply as in the warm-up, now stalled. Had it been read, 6.1.10 would open the
    // panel, level 4 the prompt, and interval2 would be 3. The routine is started by hand because
    // Check would replace this reply with one that is answered.
    server.SetReply("handleupdate2", {200, "3,x,4,6.1.10,0|", true});
    driver->done = false;
    driver->StartCoroutine(driver->Run(cbs));
    ASSERT_TRUE(StepUntil([&] { return driver->done; })) << "the check waits for good";
    EXPECT_EQ(ComBoScript::interval2, -1);
    EXPECT_FALSE(ComBoScript::cbsinterval2.has_value());
    EXPECT_EQ(Panel(), nullptr);
    EXPECT_EQ(MandatoryPrompt(), nullptr);
    EXPECT_TRUE(eng::Prefs::HasKey("lrupdateprompt"));
}

TEST_F(UpdateCheckTest, ThePanelOpensByItselfOncePerNewestVersionAndTheSettingsEntryStillOpensIt) {
    ASSERT_TRUE(Check("3,x,0,6.1.10,0|"));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_EQ(Text(Panel(), &CheckUpdatePanel::newVer), "检查到新版本：6.1.10");
    EXPECT_EQ(Text(Panel(), &CheckUpdatePanel::currentVer), "当前版本：6.1.5");

    // The new process asks the server again because interval2 is back to -1; what holds the panel
    // back is the saved mark "newv6.1.10".
    NewProcess();
    ASSERT_TRUE(Check("3,x,0,6.1.10,0|"));
    EXPECT_EQ(Panel(), nullptr) << "the same newest version a second time";
    EXPECT_EQ(eng::Prefs::GetString("_newversionprompt"), "newv6.1.10");

    // The settings screen's "检查更新" entry opens it, told no newer version was announced.
    Object* settings = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/Settings"), root->transform());
    world.Step();
    eng::Transform* entry = settings->transform()->Find("CheckUpdate");
    ASSERT_NE(entry, nullptr);
    entry->gameObject()->GetComponent<eng::Button>()->Press();
    // The panel is created below the settings screen, so it is searched for there and not with
    // Panel().
    CheckUpdatePanel* opened = settings->GetComponentInChildren<CheckUpdatePanel>();
    ASSERT_NE(opened, nullptr);
    // The entry does not claim a newer version, so the panel makes its own comparison with the
    // reply the check kept in cbsinterval2: 6.1.10 against 6.1.5.
    EXPECT_EQ(Text(opened->gameObject(), &CheckUpdatePanel::newVer), "检查到新版本：6.1.10");
    EXPECT_TRUE(OnStack(opened->gameObject()));
    hub->OnQuit();  // the back key closes the top entry: the panel
    EXPECT_FALSE(opened->gameObject()->IsAlive());
    EXPECT_TRUE(settings->IsAlive());
}

TEST_F(UpdateCheckTest, ThePanelGuardsAMissingOrShortReply) {
    struct Case {
        std::optional<std::string> reply;
        // True makes the panel show the version of the reply without comparing it, which is why
        // even 6.1.4 is presented as new.
        bool isHasCheck;
        std::string newVer;
        // Whether the store list appears. It takes a field 4 of 1; with 0, or with no field 4, the
        // list stays hidden even when the version is newer.
        bool list;
    };
    const std::vector<Case> cases = {
        {std::nullopt, false, "没有检查到新版本！", false},
        {"3,x|", false, "没有检查到新版本！", false},
        {"3,x,0,6.1.10|", false, "检查到新版本：6.1.10", false},  // no field 4: no list
        {"3,x,0,6.1.5,1|", false, "没有检查到新版本！", true},
        {"3,x,0,6.1.4,1|", true, "检查到新版本：6.1.4", true},     // the check says newer: shown as is
        {"3,x,0,6.1.10,0|", false, "检查到新版本：6.1.10", false},
    };
    for (const Case& c : cases) {
        // The panel reads its reply from this static, so each row is set up without a request.
        ComBoScript::cbsinterval2 = c.reply;
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/CheckUpdatePanel"), root->transform());
        auto* p = o->GetComponent<CheckUpdatePanel>();
        p->Init(c.isHasCheck);
        const std::string what = c.reply.value_or("<none>");
        EXPECT_EQ(p->newVer->text, c.newVer) << what;
        EXPECT_TRUE(OnStack(o)) << what;
        // The list is shown by a delayed step about half a second after Init: still hidden at 0.45
        // s, decided at 0.55 s.
        world.Run(0.45);
        EXPECT_FALSE(p->description->gameObject()->activeSelf()) << what;
        world.Run(0.1);
        EXPECT_EQ(p->description->gameObject()->activeSelf(), c.list) << what;
        p->OnClose();
        // Called again with no step in between, as a double tap would do. The log check after the
        // loop shows that the hub was not asked to remove the panel twice.
        p->OnClose();
        EXPECT_FALSE(OnStack(o));
    }
    EXPECT_FALSE(world.log().Contains("ObjsManage(): ")) << "a second close does nothing";
}

TEST_F(UpdateCheckTest, TheStoreListFollowsTheChannel) {
    // Field 4 is 1, so the list appears and its text can be read.
    ComBoScript::cbsinterval2 = "3,x,0,6.1.10,1|";
    struct Case {
        std::string channel, first;  // the first store named; "" = the template's own text
    };
    for (const Case& c : std::vector<Case>{{"xiaomi", "小米应用商店"},
                                           {"honor", "小米应用商店"},
                                           {"oppo", "OPPO软件商店"},
                                           {"samsung", "三星应用商店"},
                                           {"baidu", "百度手机助手"},
                                           {"web", ""}}) {
        qm::InitSet::PlatformMark = c.channel;
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/CheckUpdatePanel"), root->transform());
        auto* p = o->GetComponent<CheckUpdatePanel>();
        // Taken before Init, because a channel without a list of its own must leave the template's
        // text as it was.
        const std::string own = p->description->text;
        p->Init(false);
        // Past the half second after which the list is shown.
        world.Run(0.6);
        ASSERT_TRUE(p->description->gameObject()->activeSelf()) << c.channel;
        const std::string& text = p->description->text;
        if (c.first.empty()) {
            EXPECT_EQ(text, own) << c.channel;
        } else {
            // rfind with position 0 matches only at the start, so this pins the heading and the
            // first store. "honor" begins with the same store as "xiaomi".
            EXPECT_EQ(text.rfind("<color=#D6D6D6>支持的应用商店下载：</color>\n" + c.first + "、", 0), 0u) << text;
            // The end of the text is the same for the channels that have a list; only the stores
            // before it differ.
            EXPECT_NE(text.find("华为应用市场、<size=72><color=#3E3F3F>荣耀应用市场（老旧版本无法更新）</color></size>。\n\n"
                                "<color=#3FB4E0>您还可以通过我们的官网或网页搜索下载。</color>"),
                      std::string::npos)
                << text;
        }
        // The store button opens the market address in every channel.
        app().ClearOpenedUrls();
        // "baidu" goes through openedUrls here as well, whereas the mandatory prompt's button
        // sends an intent in that channel.
        p->OnLinkStore();
        EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"market://details?id=com.tolvik.Quelmora"}) << c.channel;
        p->OnClose();
    }
}

TEST_F(UpdateCheckTest, TheMandatoryPromptTakesItsTextsByLanguageAndOpensTheStore) {
    ASSERT_TRUE(Check("3,x,4,6.1.5,0|"));
    Object* o = MandatoryPrompt();
    ASSERT_NE(o, nullptr);
    auto* prompt = o->GetComponent<qm::PromptMsgButton>();
    EXPECT_EQ(prompt->showMsgText->text, "发现新版本，请更新到最新版本后使用！");
    EXPECT_EQ(prompt->buttonText2->text, "立即更新");
    prompt->FuncButton->Press();
    EXPECT_EQ(app().openedUrls(), std::vector<std::string>{"market://details?id=com.tolvik.Quelmora"});
    EXPECT_TRUE(o->IsAlive()) << "a click leaves the prompt where it is";
    hub->OnQuit();
    EXPECT_TRUE(o->IsAlive()) << "not on the stack: the back key does not close it";

    // Language flag off: the entry of the selected language ("English (en)" gives "English").
    ComBoScript::interval2 = -1;
    qm::StartScene::isSelectLanCN = false;
    qm::InitSet::PlatformMark = "baidu";
    // The text entry is chosen by the selected locale once the language flag is off, so both have
    // to change before the next check.
    ASSERT_TRUE(eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale("en")));
    ASSERT_TRUE(Check("3,x,4,6.1.5,0|"));
    EXPECT_EQ(cbs->umpt, "A new version is out. Please update to the newest version to go on.,Cancel,Update now");
    auto prompts = Live("PromptMsgButton_NoClose(Clone)");
    // The first prompt was not closed by its button or by the back key, so it is still there and
    // the new one comes last.
    ASSERT_EQ(prompts.size(), 2u) << "a prompt at every check with force level above 3";
    prompts.back()->GetComponent<qm::PromptMsgButton>()->FuncButton->Press();
    ASSERT_EQ(bridge().intents().size(), 1u);
    EXPECT_EQ(bridge().intents()[0].action, "android.intent.action.VIEW");
    EXPECT_EQ(bridge().intents()[0].data, "market://details?id=com.tolvik.Quelmora");
    // An intent that names a package is delivered to that app alone, so the market address opens
    // in this store and not in whichever app the device prefers.
    EXPECT_EQ(bridge().intents()[0].package, "com.baidu.appsearch");
}

TEST_F(UpdateCheckTest, TheTextsResourceAnswersBySelectedLanguage) {
    eng::Object* res = eng::Resources::Asset(eng::Resources::Load("Localizations/UmptPre"));
    ASSERT_NE(res, nullptr);
    auto* texts = res->GetComponent<qm::UmptScr>();
    ASSERT_NE(texts, nullptr);
    // No locale has been selected in this test yet, so this is the entry of the starting one.
    EXPECT_EQ(texts->GetStr(), "发现新版本，请更新到最新版本后使用！,取消,立即更新") << "Chinese (Simplified) (zh-CN)";
    ASSERT_TRUE(eng::LocalizationSettings::SetSelectedLocale(eng::LocalizationSettings::FindLocale("en")));
    EXPECT_EQ(texts->GetStr(), "A new version is out. Please update to the newest version to go on.,Cancel,Update now");

    qm::UmptScr other;
    // The raw string needs the delimiter j because the text itself contains )" after "(en)", which
    // would end a plain raw string there.
    other.str = R"j({"English (en)": "by the whole text form"})j";
    // The lookup drops the last word of the locale's name: "English (en)" becomes "English", which
    // is not a member here, and a missing member gives an empty text.
    EXPECT_EQ(other.GetStr(), "") << "the member is named without the last word";
    other.str = "not json";
    // Text that cannot be parsed gives an empty answer too, so the caller has one failure value to
    // handle.
    EXPECT_EQ(other.GetStr(), "");
}

TEST_F(UpdateCheckTest, AMissingLanguageEntryKeepsTheChineseTextsAsKeys) {
    qm::StartScene::isSelectLanCN = false;
    cbs->UmptPre = eng::Resources::Load("Prefabs/NoSuchTexts");
    ASSERT_TRUE(Check("3,x,4,6.1.5,0|"));
    ASSERT_NE(MandatoryPrompt(), nullptr);
    // The fallback has the same form as a resource entry: message, cancel label and update label,
    // split at ASCII commas. The comma inside the Chinese message is the full-width one, so the
    // message stays whole in tranStr.
    EXPECT_EQ(cbs->umpt, "发现新版本，请更新到最新版本后使用！,取消,立即更新");
    EXPECT_EQ(MandatoryPrompt()->GetComponent<qm::PromptMsgButton>()->tranStr, "发现新版本，请更新到最新版本后使用！");
}

TEST_F(UpdateCheckTest, TheRatingIntervalCountsFromTheFirstCheck) {
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    // The engine culture's default text, taken at the rating step, 1.02 s after the reply.
    EXPECT_EQ(eng::Prefs::GetString("_firstRec"), "3/5/2024 9:07:01 AM");
    EXPECT_EQ(RatingPrompt(), nullptr);

    struct Case {
        std::int64_t later;  // seconds after the first check
        int days;            // field 0
        bool opens;
    };
    // The elapsed time is written as digits, days.hhmm, not as a fraction of days. The first row
    // is 3 days, 4 hours, 5 minutes and 30 seconds, giving 3.0405, while a true fraction would be
    // about 3.17. The 30 seconds keep the minute from changing when the clock moves on by a second
    // or so during the check.
    for (const Case& c : std::vector<Case>{
             {((3 * 24 + 4) * 60 + 5) * 60 + 30, 3, true},  // 3.0405 > 3
             {3 * 86400, 3, false},                          // equal: not greater
             {10 * 86400, 0, false},                         // 0: never
         }) {
        // Clears cbsinterval2, which the wait below relies on, but keeps "_firstRec", so the rows
        // all count from the one first check.
        NewProcess();
        // Opening the prompt writes this key, so it has to be absent for the HasKey check below to
        // speak for the current row.
        eng::Prefs::DeleteKey("starInx");
        eng::Clock::SetNow(eng::DateTime::FromUnixSeconds(eng::DateTime{2024, 3, 5, 9, 7, 0}.ToUnixSeconds() + c.later));
        server.SetReply("handleupdate2", {200, std::to_string(c.days) + ",x,0,6.1.5,0|"});
        // Started by hand, since Check would return only after the rating step and its timing
        // could not be observed.
        driver->StartCoroutine(driver->Run(cbs));
        // The reply is kept as soon as it arrives, so this is the moment the 1.02 s count from.
        ASSERT_TRUE(StepUntil([] { return ComBoScript::cbsinterval2.has_value(); }));
        // Stops just short of 1.02 s; the further 0.05 s below goes past it.
        world.Run(1.0);
        EXPECT_EQ(RatingPrompt(), nullptr) << "0.02 s, then 1 s after the reply";
        world.Run(0.05);
        EXPECT_EQ(RatingPrompt() != nullptr, c.opens) << c.later;
        EXPECT_EQ(eng::Prefs::HasKey("starInx"), c.opens);
        if (c.opens) {
            // Opening the prompt already stores 4, before a star is pressed.
            EXPECT_EQ(eng::Prefs::GetInt("starInx"), 4);
            EXPECT_FLOAT_EQ(ComBoScript::intervalCBS, 3.0405f);
            EXPECT_FALSE(OnStack(RatingPrompt()));
        }
    }
}

TEST_F(UpdateCheckTest, AFirstRecordThatTheCultureCannotReadEndsTheRatingStep) {
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    NewProcess();
    eng::Culture german;
    german.name = "de-DE";
    german.shortDatePattern = "dd.MM.yyyy";
    german.longTimePattern = "HH:mm:ss";
    eng::Clock::SetCulture(german);
    // The first check wrote this key. With it removed, its absence at the end shows that the step
    // stopped before its last write.
    eng::Prefs::DeleteKey("lrupdateprompt");
    // 31 days after the record and far above the interval of 3, so the prompt would open if the
    // date could be read.
    eng::Clock::SetNow({2024, 4, 5, 9, 7, 0});
    // The unreadable date ends the routine early but still normally: done is set and the check
    // does not hang.
    ASSERT_TRUE(Check("3,x,0,6.1.5,0|"));
    EXPECT_EQ(RatingPrompt(), nullptr);
    EXPECT_FALSE(eng::Prefs::HasKey("lrupdateprompt"));
    EXPECT_EQ(eng::Prefs::GetString("_firstRec"), "3/5/2024 9:07:01 AM") << "kept as written";
}

class RatingPromptTest : public UpdateCheckTest {
protected:
    TimeInterval* OpenPrompt() {
        // The value the check stores when it opens the prompt. These tests create the prompt
        // directly, without a check or an interval.
        eng::Prefs::SetInt("starInx", 4);
        Object* o = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/TimeInterval2"), root->transform());
        world.Step();
        return o->GetComponent<TimeInterval>();
    }
    // inx counts from 0 and the objects from 1, so inx 3 presses "Star4". A failed ASSERT here
    // leaves only this helper; the calling test goes on.
    void Click(TimeInterval* t, int inx) {
        eng::Transform* star = t->transform()->Find("Box/Star" + std::to_string(inx + 1));
        ASSERT_NE(star, nullptr);
        star->gameObject()->GetComponent<eng::Button>()->Press();
    }
    // Leaves the app for the review page and comes back after `seconds` of real time.
    void VisitFor(double seconds) {
        app().QueueFocus(false);
        world.Step();
        // Moves real time in microseconds, so 7 s is 7,000,000, without running the world. The
        // step before it lets the prompt see the loss of focus before the time away passes.
        world.engine().AdvanceRealTime(static_cast<std::int64_t>(seconds * 1e6));
        app().QueueFocus(true);
        world.Step();
    }
};

TEST_F(RatingPromptTest, OneToThreeStarsRecordTheRatingAndOpenTheContactForm) {
    for (int inx = 0; inx < 3; ++inx) {
        TimeInterval* t = OpenPrompt();
        // The reference can still be asked after the prompt is destroyed, when the raw pointer t
        // may no longer be used.
        eng::Ref<Object> prompt(t->gameObject());
        Click(t, inx);
        // Low ratings are stored at the click; from four stars on the value waits for the return
        // from the review page.
        EXPECT_EQ(eng::Prefs::GetInt("starInx"), inx);
        // Stars up to the pressed one get StarA: for inx 1, images 0 and 1 are StarA and 2 to 4
        // are StarB.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t->StarImages[i]->sprite, i <= inx ? t->StarA : t->StarB) << inx;
        auto* form = root->GetComponentInChildren<qm::ContactUsScr>();
        ASSERT_NE(form, nullptr);
        // The form hangs on the root and not on the prompt, so it remains when the prompt goes
        // about half a second later.
        EXPECT_EQ(form->transform()->parent(), root->transform());
        EXPECT_TRUE(OnStack(form->gameObject()));
        world.Run(0.45);
        EXPECT_TRUE(prompt.live());
        world.Run(0.1);
        EXPECT_FALSE(prompt.live());
        // Closed before the next pass, so that the search from the root finds the new form and not
        // this one.
        form->OnClose();
        world.Step();
    }
    EXPECT_TRUE(app().openedUrls().empty());
}

TEST_F(RatingPromptTest, HighRatingsOpenTheChannelsReviewPage) {
    struct Case {
        std::string channel, url;  // "" = the intent
    };
    for (const Case& c : std::vector<Case>{
             {"oppo", "oaps://mk/developer/comment?pkg=com.tolvik.Quelmora"},
             {"vivo", "market://details?id=com.tolvik.Quelmora&th_name=need_comment"},
             {"xiaomi", "market://details?id=com.tolvik.Quelmora"},
             {"web", "market://details?id=com.tolvik.Quelmora"},
             {"baidu", ""},
         }) {
        qm::InitSet::PlatformMark = c.channel;
        // Both records are compared as a whole, so what the previous channel opened has to go
        // first.
        app().ClearOpenedUrls();
        bridge().ClearIntents();
        TimeInterval* t = OpenPrompt();
        Click(t, 3);
        // Marks that a review visit is under way; it is cleared when the app gets the focus back.
        EXPECT_TRUE(t->isStaring);
        if (c.url.empty()) {
            EXPECT_TRUE(app().openedUrls().empty());
            ASSERT_EQ(bridge().intents().size(), 1u);
            const eng::RecordedIntent& i = bridge().intents()[0];
            EXPECT_EQ(i.action, "android.intent.action.VIEW");
            EXPECT_EQ(i.data, "market://details?id=com.tolvik.Quelmora");
            EXPECT_EQ(i.package, "com.baidu.appsearch");
            EXPECT_TRUE(i.handled);
        } else {
            EXPECT_EQ(app().openedUrls(), std::vector<std::string>{c.url}) << c.channel;
            EXPECT_TRUE(bridge().intents().empty());
        }
        // No return of focus is played here, so the prompt would stay open into the next row.
        t->OnClose();
        world.Step();
    }
}

TEST_F(RatingPromptTest, TheReturnFromTheReviewPageRecordsTheStarsOnlyAfterSixSeconds) {
    struct Case {
        double away;
        int inx, starInx;
    };
    // 5 s and 7 s lie on either side of the limit. After 5 s the 4 stored at opening remains;
    // after 7 s the pressed inx replaces it, 3 in the second row. For inx 4 both values are 4.
    for (const Case& c : std::vector<Case>{{5, 3, 4}, {7, 3, 3}, {7, 4, 4}}) {
        TimeInterval* t = OpenPrompt();
        eng::Ref<Object> prompt(t->gameObject());
        Click(t, c.inx);
        VisitFor(c.away);
        // A short visit ends the waiting state as well, so the prompt closes whether or not the
        // stars were recorded.
        EXPECT_FALSE(t->isStaring);
        EXPECT_EQ(eng::Prefs::GetInt("starInx"), c.starInx) << c.away;
        world.Run(0.05);
        EXPECT_TRUE(prompt.live());
        world.Run(0.1);
        EXPECT_FALSE(prompt.live()) << "gone 0.1 s after the return";
    }
}

TEST_F(RatingPromptTest, AStoreAppThatIsNotInstalledOpensNothingAndThePromptStays) {
    qm::InitSet::PlatformMark = "baidu";
    // With the package missing the bridge still records the intent, but marks it as not handled.
    bridge().SetPackageMissing("com.baidu.appsearch");
    TimeInterval* t = OpenPrompt();
    eng::Ref<Object> prompt(t->gameObject());
    Click(t, 4);
    ASSERT_EQ(bridge().intents().size(), 1u);
    EXPECT_FALSE(bridge().intents()[0].handled);
    // The app keeps its focus, so the return that would close the prompt does not come, and the
    // user closes it with its own button.
    world.Run(1.0);
    EXPECT_TRUE(prompt.live());
    eng::Transform* close = t->transform()->Find("Box/Close");
    ASSERT_NE(close, nullptr);
    close->gameObject()->GetComponent<eng::Button>()->Press();
    world.Step();
    EXPECT_FALSE(prompt.live());
    EXPECT_EQ(eng::Prefs::GetInt("starInx"), 4);
}

}  // namespace
