// The WeChat sign-in against the bridge stand-in (scripted answers by object name), the WeChat API fake
// over HTTPS and the makers' server fake: the bridge calls at panel start, the state check, the token
// and user-info requests and their failures, and the hand-over to the code sign-in.
#include <string>
#include <vector>

#include "online/PhoneVerify2.h"
#include "online/SignInFixture.h"
#include "platform/device/AndroidBridge.h"
#include "platform/ui/Button.h"

namespace {

using eng::AndroidBridgeService;
using eng::Object;
using eng::Prefs;
using qm::PhoneVerify;
using qm::PhoneVerify2;

constexpr const char* kTokenPath = "/sns/oauth2/access_token";
constexpr const char* kInfoPath = "/sns/userinfo";
// The access token holds '/', '+' and '=' on purpose: all three must be percent-encoded in the
// user-info request's URL, which the full sign-in test checks.
const std::string kToken = R"({"access_token":"TOK/+=x","expires_in":7200,"openid":"oOpenId_42","scope":"snsapi_userinfo"})";
const std::string kInfo = R"({"openid":"oOpenId_42","nickname":"小明","sex":1})";

class WechatSignInTest : public qmtest::SignInTest {
protected:
    // By default both API requests succeed, so a test scripts only the step it wants to fail.
    void SetUp() override {
        SignInTest::SetUp();
        wechat_->SetReply(kTokenPath, {200, kToken});
        wechat_->SetReply(kInfoPath, {200, kInfo});
    }
    AndroidBridgeService& bridge() { return world.engine().Service<AndroidBridgeService>(); }
    // Gives null when the prefab did not open. The tests use the result unchecked, so a missing
    // prefab shows up as a crash rather than a failed expectation.
    PhoneVerify2* OpenPanel() {
        Object* o = Open("Prefabs/PhoneVerify");
        return o ? o->GetComponent<PhoneVerify2>() : nullptr;
    }
    void PressWechat(PhoneVerify2* p) {
        p->transform()->Find("Box/Wechat")->gameObject()->GetComponent<eng::Button>()->Press();
    }
    bool Loading(PhoneVerify2* p) { return p->LoadingG->activeSelf(); }
    // Lets an answer arrive and any request it starts end.
    void Settle() {
        // Two rounds, because an answer can start a request of its own. The half second of game
        // time lets the follow-up begin, and the second wait then sees it through; a single wait
        // could stop between the two.
        StepUntil([&] { return world.engine().Service<eng::HttpService>().running() == 0 && !bridge().pendingMessages(); });
        world.Run(0.5);
        StepUntil([&] { return world.engine().Service<eng::HttpService>().running() == 0; });
        world.Run(0.5);
    }
};

TEST_F(WechatSignInTest, ThePanelStartsTheBridgeAndNamesItselfAsTheAnswerTarget) {
    PhoneVerify2* p = OpenPanel();
    auto init = bridge().CallsTo(AndroidBridgeService::kWechatClass, "initSensor");
    ASSERT_EQ(init.size(), 1u);
    ASSERT_EQ(init[0].args.size(), 2u);
    // JavaValueText puts a text argument in quotes, hence the escaped quotes in the expected
    // value.
    EXPECT_EQ(eng::JavaValueText(init[0].args[1]), "\"wx-app-id\"");
    EXPECT_EQ(std::get<eng::JavaObjectPtr>(init[0].args[0])->className(), AndroidBridgeService::kActivityClass);
    // The answer is delivered by object name, so the name has to be the instance's, with
    // "(Clone)", not the prefab's. Another test here sends its message to this same name.
    EXPECT_EQ(bridge().wechatTargetObject(), "PhoneVerify(Clone)");
    EXPECT_EQ(bridge().wechatTargetMethod(), "WXLoginCallBack");
    EXPECT_FALSE(p->testCode) << "no state before the first attempt";
}

// An answer reads "state,code". Cancelled, denied and failed answers have no comma and end like a
// wrong state does: no token request, the overlay hidden and no failure prompt.
TEST_F(WechatSignInTest, OnlyTheAnswerWithTheLatestStateAsksForAToken) {
    struct Case {
        const char* name;
        std::string answer;  // "{state}" = the attempt's state
        std::string code;    // the code of the token request; "" = none made
    };
    const std::vector<Case> cases = {
        {"cancelled", "用户取消", ""},
        {"denied", "用户拒绝", ""},
        {"failed", "-1", ""},
        {"no comma", "{state}", ""},
        {"another state", "12345678,CODE", ""},
        {"empty state", ",CODE", ""},
        {"right state", "{state},CODE1", "CODE1"},
        {"code with more after it", "{state},CODE2,extra", "CODE2"},
    };
    for (const auto& c : cases) {
        server.SetReply("registerlogin", {500, ""});  // stops after the hand-over
        // The API fake serves all the cases and keeps their requests, so each case compares with
        // the count it started from.
        const size_t before = wechat_->received(kTokenPath).size();
        PhoneVerify2* p = OpenPanel();
        // The answer is queued before the press, because the press is what starts the attempt.
        // "{state}" stands for a state that does not exist until then.
        bridge().QueueWechatAnswer(c.answer);
        PressWechat(p);
        EXPECT_TRUE(Loading(p)) << c.name;
        ASSERT_TRUE(p->testCode) << c.name;
        // The trip through a number drops leading zeros: "00123" would come back as "123" and
        // differ.
        EXPECT_EQ(*p->testCode, std::to_string(std::stoll(*p->testCode))) << "decimal, no leading zeros";
        Settle();
        // A right state goes on through the user info to the sign-in, which the server refuses.
        if (!c.code.empty()) StepUntil([&] { return !server.forms("registerlogin").empty() && !Loading(p); });
        auto tokens = wechat_->received(kTokenPath);
        if (c.code.empty()) {
            EXPECT_EQ(tokens.size(), before) << c.name;
        } else {
            ASSERT_EQ(tokens.size(), before + 1) << c.name;
            EXPECT_EQ(tokens.back().method, "POST");
            // The parameters travel in the body, so the target ends in a bare "?".
            EXPECT_EQ(tokens.back().target, "/sns/oauth2/access_token?");
            // The code ends at the next comma: "{state},CODE2,extra" must send CODE2 alone.
            EXPECT_EQ(tokens.back().body, "appid=wx-app-id&secret=wx-app-secret&code=" + c.code +
                                              "&grant_type=authorization_code");
        }
        EXPECT_FALSE(Loading(p)) << c.name << ": every end without a sign-in hides the overlay";
        // The right-state cases end in a refused sign-in, which may show a prompt of its own, so
        // only the WeChat failure text is ruled out.
        EXPECT_FALSE(hub->ShowingMsgClone && PromptText() == PhoneVerify2::kFailedText) << c.name;
        // Each case opens its own panel under the same name, so the old one is closed and given a
        // frame to go before the next one opens.
        p->gameObject()->GetComponent<PhoneVerify>()->OnClose();
        world.Step();
    }
}

TEST_F(WechatSignInTest, AnAnswerBeforeAnyAttemptOrForAnOlderOneIsIgnored) {
    PhoneVerify2* p = OpenPanel();
    // The state part of this answer is empty. An unset state must not count as equal to an empty
    // one, or the answer would pass the check.
    p->WXLoginCallBack(",CODE");  // the state is still unset
    Settle();
    EXPECT_TRUE(wechat_->received().empty());
    PressWechat(p);
    const std::string first = *p->testCode;
    PressWechat(p);
    if (*p->testCode == first) PressWechat(p);  // one chance in 10^8
    // Sent straight to the panel instead of through the queue, since a queued "{state}" would be
    // filled with the latest attempt's state, not the first one's.
    bridge().SendMessageLater("PhoneVerify(Clone)", "WXLoginCallBack", eng::Value(first + ",OLD"));
    Settle();
    EXPECT_TRUE(wechat_->received().empty()) << "the older attempt's answer";
}

// The prompt appears only when a reply is readable but lacks its key field: openid for the token,
// nickname for the user info. A server error, unreadable text or an openid of the wrong type ends
// quietly. The two server-error cases carry a good body, so the status alone must stop them.
TEST_F(WechatSignInTest, TokenAndUserInfoFailures) {
    struct Case {
        const char* name;
        qmtest::TlsApiFake::Reply token, info;
        bool prompt;
        size_t infoRequests;
    };
    const std::vector<Case> cases = {
        {"token: server error", {500, kToken}, {200, kInfo}, false, 0},
        {"token: no openid", {200, R"({"errcode":40029,"errmsg":"invalid code"})"}, {200, kInfo}, true, 0},
        {"token: unreadable", {200, "openid=oOpenId_42"}, {200, kInfo}, false, 0},
        {"token: openid not a text", {200, R"({"openid":42,"access_token":"T"})"}, {200, kInfo}, false, 0},
        {"info: server error", {200, kToken}, {500, kInfo}, false, 1},
        {"info: no nickname", {200, kToken}, {200, R"({"errcode":40003})"}, true, 1},
        {"info: unreadable", {200, kToken}, {200, "nickname"}, false, 1},
    };
    for (const auto& c : cases) {
        // A new fake for each case starts its request counts at zero. The config is loaded first
        // and the case's host laid over it, so the requests go to this fake.
        qmtest::TlsApiFake api(ca_);
        LoadConfig();
        eng::AppConfig::LoadText(R"({"wechatApiHost": ")" + api.base() + R"(", "caBundle": ")" + ca_.ca() + "\"}");
        api.SetReply(kTokenPath, c.token);
        api.SetReply(kInfoPath, c.info);
        // Cleared so that a prompt left by the case before is not taken for this one's.
        hub->ShowingMsgClone = nullptr;
        PhoneVerify2* p = OpenPanel();
        bridge().QueueWechatAnswer("{state},CODE");
        PressWechat(p);
        Settle();
        EXPECT_EQ(api.received(kTokenPath).size(), 1u) << c.name;
        EXPECT_EQ(api.received(kInfoPath).size(), c.infoRequests) << c.name;
        EXPECT_EQ(PromptText(), c.prompt ? PhoneVerify2::kFailedText : "") << c.name;
        EXPECT_FALSE(Loading(p)) << c.name;
        // The makers' server hears nothing unless both API steps succeed, and the nickname is not
        // stored either.
        EXPECT_TRUE(server.forms().empty()) << c.name;
        EXPECT_FALSE(Prefs::HasKey("nickname")) << c.name;
        p->gameObject()->GetComponent<PhoneVerify>()->OnClose();
        world.Step();
    }
}

TEST_F(WechatSignInTest, AFullSignInStoresTheOpenidAsAWechatAccount) {
    PhoneVerify2* p = OpenPanel();
    // A successful sign-in destroys the panel, so the test waits on this handle and leaves p alone
    // afterwards.
    eng::Ref<Object> panel(p->gameObject());
    bridge().QueueWechatAnswer("{state},CODE");
    PressWechat(p);
    ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
    auto info = wechat_->received(kInfoPath);
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].method, "POST");
    // The reverse of the token request: the parameters are in the URL, percent-encoded, and the
    // body is empty.
    EXPECT_EQ(info[0].target, "/sns/userinfo?access_token=TOK%2F%2B%3Dx&openid=oOpenId_42");
    EXPECT_EQ(info[0].body, "");
    EXPECT_EQ(server.forms("registerlogin").at(0).Field("phoneNumber"), "oOpenId_42");
    // The openid takes the phone number's place, both in the form and in the stored key; ischat =
    // 1 is stored along with it.
    EXPECT_EQ(Prefs::GetString("phoneNumber"), "oOpenId_42");
    EXPECT_EQ(Prefs::GetInt("ischat"), 1);
    EXPECT_EQ(Prefs::GetString("nickname"), "小明");
    EXPECT_TRUE(EventLog().ends_with("\noOpenId_42  登录\n\n"));
    // Neither the token, the app secret nor the code may reach the log, on any line.
    for (const auto& line : world.log().Lines())
        for (const char* s : {"TOK/", "wx-app-secret", "CODE"}) EXPECT_EQ(line.find(s), std::string::npos) << line;
}

// The nickname is stored before the makers' server answers, so a refusal leaves it behind, while
// the account key is written only on success. The panel stays open here, which is why p can still
// be read at the end.
TEST_F(WechatSignInTest, ARefusedSignInKeepsTheNicknameButStoresNoAccount) {
    server.SetReply("registerlogin", {500, ""});
    PhoneVerify2* p = OpenPanel();
    bridge().QueueWechatAnswer("{state},CODE");
    PressWechat(p);
    ASSERT_TRUE(StepUntil([&] { return PromptText() == PhoneVerify::kLoginNetworkText; }));
    EXPECT_EQ(Prefs::GetString("nickname"), "小明");
    EXPECT_FALSE(Prefs::HasKey("phoneNumber"));
    EXPECT_FALSE(Loading(p));
}

TEST_F(WechatSignInTest, SignedInItAsksFirstAndContinuingChangesTheAccount) {
    Prefs::SetString("phoneNumber", "13800000000");
    server.SetReply("changeacc", {200, "updated successfully ---- oOpenId_42"});
    PhoneVerify2* p = OpenPanel();
    eng::Ref<Object> panel(p->gameObject());
    PressWechat(p);
    // The two-button question sits in ShowingMsgClone2, apart from the ShowingMsgClone the other
    // tests look at.
    auto* ask = hub->ShowingMsgClone2->GetComponent<qm::PromptMsgButton>();
    EXPECT_EQ(ask->showMsgText->text, PhoneVerify2::kChangeAskText);
    EXPECT_EQ(ask->buttonText->text, "取消");
    EXPECT_EQ(ask->buttonText2->text, "继续");
    ask->OnClose();
    // Half a second of game time, so that a login started late by the cancel button would still be
    // counted.
    world.Run(0.5);
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kWechatClass, "Login"), 0) << "cancel does nothing";
    EXPECT_FALSE(Loading(p));

    PressWechat(p);
    // With an account stored, the press only asks. Login is called when the continue button is
    // pressed, so queuing the answer between the two is early enough.
    bridge().QueueWechatAnswer("{state},CODE");
    hub->ShowingMsgClone2->GetComponent<qm::PromptMsgButton>()->FuncButton->Press();
    EXPECT_EQ(bridge().CountCalls(AndroidBridgeService::kWechatClass, "Login"), 1);
    ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
    auto change = server.forms("changeacc");
    ASSERT_EQ(change.size(), 1u);
    // The old account goes in ophoneNumber, the new one in nphoneNumber; no registerlogin form is
    // needed for the change to be stored.
    EXPECT_EQ(change[0].Field("ophoneNumber"), "13800000000");
    EXPECT_EQ(change[0].Field("nphoneNumber"), "oOpenId_42");
    EXPECT_EQ(Prefs::GetString("phoneNumber"), "oOpenId_42");
    EXPECT_EQ(Prefs::GetInt("ischat"), 1);
    // Unlike a first sign-in, a change of account adds nothing to the event log.
    EXPECT_TRUE(EventLog().empty());
}

}  // namespace
