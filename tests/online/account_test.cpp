// The account panel against the makers' server fake: what it shows, sign-out and deletion with their
// event records, the key sets deleted and the restart from "StartScene", a refused deletion, and the
// change of account through the settings screen.
#include <string>
#include <vector>

#include "online/SignInFixture.h"
#include "online/gyroscope_Y.h"
#include "online/logOff.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "shell/PrivacyPolicy.h"
#include "shell/SettingsScr.h"

namespace {

using eng::Object;
using eng::Prefs;
using qm::logOff;
using qm::PhoneVerify;

// Each test stores an account in Prefs, opens the panel and works it through its buttons. The
// review account serves the deletions because its code is known from the configuration, so no SMS
// has to be read.
class AccountPanelTest : public qmtest::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // Both are statics that outlive a test. isInit must start as false, or ExpectSignedOut
        // could not tell that the sign-out set it.
        PhoneVerify::Countdown = 0;
        qm::InitSet::isInit = false;
    }
    // Stores every key that ExpectSignedOut later looks for, so that a missing key means it was
    // deleted and not that it was never there.
    void SignedInAs(const std::string& id) {
        Prefs::SetString("phoneNumber", id);
        Prefs::SetInt("ischat", 1);
        Prefs::SetString("nickname", "小明");
        Prefs::SetInt(qm::PrivacyPolicy::kAgreeKey, 1);
        Prefs::SetString(qm::gyroscope_Y::kReportedKey, "ABScreen,");
    }
    logOff* OpenAccount() {
        Object* o = Open("Prefabs/logOff");
        return o ? o->GetComponent<logOff>() : nullptr;
    }
    static void Press(Object* panel, const std::string& path) {
        // No step is checked for null: the path must name an existing button.
        panel->transform()->Find(path)->gameObject()->GetComponent<eng::Button>()->Press();
    }
    qm::PromptMsgButton* Ask() const {
        // The question sits in ShowingMsgClone2, apart from ShowingMsgClone, which PromptText()
        // reads.
        Object* o = hub->ShowingMsgClone2.live();
        return o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
    }
    // Asks for deletion with `typed` as the id and, when the code goes out, commits the review code.
    void AskDeletion(Object* panel, const std::string& typed) {
        // The order is that of the screen: the id must be typed before the code is asked for, and
        // the code field appears only if the id was accepted.
        Press(panel, "Box/LogOff");
        Type(FieldAt(panel, "LogOffUI/Account"), typed);
        Press(panel, "LogOffUI/SendCode");
        PhoneVerify* pv = panel->GetComponent<PhoneVerify>();
        // With a wrong id the code field stays hidden, so there is nothing to commit.
        if (!Shown(pv->verifyCodeIF)) return;
        Type(pv->verifyCodeIF.get(), reviewCode);
        Press(panel, "LogOffUI/Commit");
    }
    void ExpectSignedOut(const std::string& id, const std::string& record) {
        for (const char* k : {"phoneNumber", "ischat", "nickname", qm::PrivacyPolicy::kAgreeKey, qm::gyroscope_Y::kReportedKey})
            EXPECT_FALSE(Prefs::HasKey(k)) << k;
        // The old id survives under "_phoneNumber" while "phoneNumber" itself is gone.
        EXPECT_EQ(Prefs::GetString("_phoneNumber"), id);
        EXPECT_TRUE(qm::InitSet::isInit);
        EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "StartScene");
        // The leading line break makes the record match a whole line, and ends_with makes it the
        // last one in the log.
        EXPECT_TRUE(EventLog().ends_with("\n" + record + "\n\n")) << EventLog();
    }
};

TEST_F(AccountPanelTest, ItShowsThePhoneOrTheWechatUser) {
    struct Case {
        const char* name;
        std::string id;
        bool chat;
        std::string nickname;  // "" = none stored
        std::string shown;
        bool mark;
    };
    // The WeChat flag decides the form, not the nickname: the mail case has a nickname stored and
    // still shows the address. Without an id nothing is shown, even with flag and nickname
    // present.
    const std::vector<Case> cases = {
        {"phone", "13800000000", false, "", "13800000000", false},
        {"mail", "reader@example.com", false, "小明", "reader@example.com", false},
        {"WeChat", "oOpenId", true, "小明", "微信用户：小明", true},
        {"WeChat without nickname", "oOpenId", true, "", "微信用户：未得到昵称", true},
        {"signed out", "", true, "小明", "", false},
    };
    for (const auto& c : cases) {
        // A case stores only the values it has, so what the previous case left must go first.
        for (const char* k : {"phoneNumber", "ischat", "nickname"}) Prefs::DeleteKey(k);
        if (!c.id.empty()) Prefs::SetString("phoneNumber", c.id);
        if (c.chat) Prefs::SetInt("ischat", 1);
        if (!c.nickname.empty()) Prefs::SetString("nickname", c.nickname);
        logOff* panel = OpenAccount();
        EXPECT_EQ(panel->pnShow->text, c.shown) << c.name;
        EXPECT_EQ(panel->pnShow->gameObject()->child(0)->activeSelf(), c.mark) << c.name;
        EXPECT_TRUE(OnStack(panel->gameObject())) << c.name;
        panel->gameObject()->GetComponent<PhoneVerify>()->OnClose();
        // The step lets the closed panel go before the next case opens its own.
        world.Step();
    }
    // The last case left the WeChat flag set and no id. From there the placeholder for a missing
    // nickname must not be stored as if it were a name, while a real one is stored and shown.
    Prefs::DeleteKey("nickname");
    logOff* panel = OpenAccount();
    panel->ShowMore("未得到昵称");
    EXPECT_FALSE(Prefs::HasKey("nickname"));
    panel->ShowMore("阿花");
    EXPECT_EQ(Prefs::GetString("nickname"), "阿花");
    EXPECT_EQ(panel->pnShow->text, "微信用户：阿花");
}

TEST_F(AccountPanelTest, SignOutAsksThenRecordsClearsTheKeysAndRestarts) {
    SignedInAs("13800000000");
    logOff* panel = OpenAccount();
    // The Ref can still be asked after the panel is destroyed; the plain pointer could not.
    eng::Ref<Object> o(panel->gameObject());
    Press(o.get(), "Box/SignOut");
    ASSERT_NE(Ask(), nullptr);
    EXPECT_EQ(Ask()->showMsgText->text, logOff::kSignOutAskText);
    Ask()->OnClose();  // cancel
    // A second of game time gives a sign-out that started in spite of the cancel the chance to
    // show.
    world.Run(1);
    EXPECT_EQ(Prefs::GetString("phoneNumber"), "13800000000");
    EXPECT_TRUE(o.live());
    EXPECT_FALSE(Prefs::HasKey("_phoneNumber"));

    Press(o.get(), "Box/SignOut");
    Ask()->FuncButton->Press();
    // The id is copied during the press itself, before the record is written and the scene
    // restarts.
    EXPECT_EQ(Prefs::GetString("_phoneNumber"), "13800000000");
    hub->OnQuit();  // the back key cannot stop it
    EXPECT_TRUE(o.live() && OnStack(o.get()));
    ASSERT_TRUE(StepUntil([] { return eng::SceneManager::ActiveSceneName() == "StartScene"; }));
    ExpectSignedOut("13800000000", "退出登录  13800000000");
}

TEST_F(AccountPanelTest, DeletionNeedsTheSignedInIdItsCodeAndTheServersSucceed) {
    struct Case {
        const char* name;
        std::string typed;
        qmtest::MakersServerFake::Reply reply;
        bool deleted;
        std::string prompt;
    };
    // Only status 200 with exactly "succeed" deletes the account: one trailing space or a status
    // 500 is a refusal. The prompt stays the same from "refused" on, since it reports the accepted
    // code and not the server's answer. "deleted" must come last, as it ends in another scene.
    const std::vector<Case> cases = {
        {"another id", "13800000000", {200, "succeed"}, false, PhoneVerify::kWrongAccountText},
        {"refused", kReviewPhone, {200, "failed"}, false, PhoneVerify::kVerifiedText},
        {"succeed with more", kReviewPhone, {200, "succeed "}, false, PhoneVerify::kVerifiedText},
        {"server error", kReviewPhone, {500, "succeed"}, false, PhoneVerify::kVerifiedText},
        {"deleted", kReviewPhone, {200, "succeed"}, true, PhoneVerify::kVerifiedText},
    };
    for (const auto& c : cases) {
        SignedInAs(kReviewPhone);
        PhoneVerify::Countdown = 0;
        server.SetReply("delet_user", c.reply);
        // The fake keeps the forms of earlier cases, so a new request shows only as a higher
        // count.
        const size_t before = server.forms("delet_user").size();
        logOff* panel = OpenAccount();
        eng::Ref<Object> o(panel->gameObject());
        PhoneVerify* pv = o->GetComponent<PhoneVerify>();
        AskDeletion(o.get(), c.typed);
        EXPECT_EQ(PromptText(), c.prompt) << c.name;
        if (c.typed != kReviewPhone) {
            EXPECT_FALSE(Shown(pv->verifyCodeIF)) << c.name;
        } else if (!c.deleted) {
            // The form reaches the server before the panel has handled the reply, so the end of
            // the loading display is awaited as well.
            ASSERT_TRUE(StepUntil([&] { return server.forms("delet_user").size() > before && !Loading(pv); })) << c.name;
            world.Run(0.5);
            EXPECT_EQ(server.forms("delet_user").back().Field("phoneNumber"), kReviewPhone);
            EXPECT_EQ(PromptText(), c.prompt) << c.name << ": no further message";
            EXPECT_TRUE(o.live()) << c.name;
        } else {
            ASSERT_TRUE(StepUntil([] { return eng::SceneManager::ActiveSceneName() == "StartScene"; })) << c.name;
            ExpectSignedOut(kReviewPhone, std::string("删除账号  ") + kReviewPhone);
            // The checks below are for an account that is still signed in.
            break;
        }
        EXPECT_EQ(Prefs::GetString("phoneNumber"), kReviewPhone) << c.name;
        EXPECT_TRUE(Prefs::HasKey("nickname")) << c.name;
        EXPECT_FALSE(Prefs::HasKey("_phoneNumber")) << c.name;
        // One file serves all the cases, so this also shows that no earlier refusal left a record.
        EXPECT_TRUE(EventLog().empty()) << c.name;
        pv->OnClose();
        world.Step();
    }
}

TEST_F(AccountPanelTest, ChangeAccountClosesThePanelAndOpensASignInForTheSettingsScreen) {
    SignedInAs("13800000000");
    Object* settings = Open("Prefabs/Settings");
    auto* scr = settings->GetComponent<qm::SettingsScr>();
    world.Step();
    scr->OnLogin(false);
    eng::Transform* t = root->transform()->Find("logOff(Clone)");
    ASSERT_NE(t, nullptr);
    eng::Ref<Object> account(t->gameObject());
    Press(account.get(), "Box/ChangeAcc");
    // Closing takes the panel off the stack at once, but the object itself is gone only after the
    // next step.
    EXPECT_FALSE(OnStack(account.get()));
    world.Step();
    EXPECT_FALSE(account.live());
    eng::Transform* signIn = root->transform()->Find("PhoneVerify(Clone)");
    ASSERT_NE(signIn, nullptr);
    // The new sign-in must point back to this very settings screen, not just to any.
    EXPECT_EQ(signIn->gameObject()->GetComponent<PhoneVerify>()->SetScr.get(), scr);
}

}  // namespace
