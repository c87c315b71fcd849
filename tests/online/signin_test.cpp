// The code sign-in against the makers' server fake, the SMS service over HTTPS (signature checked) and
// aiosmtpd: the SMS and mail flows, the review account, the cool-downs, the channel binding, first
// sign-in against account change with their event records, and the failure paths.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "online/SignInFixture.h"
#include "platform/device/Application.h"
#include "platform/engine/Time.h"
#include "platform/net/SecureRandom.h"
#include "platform/ui/Button.h"
#include "platform/ui/Utf8.h"
#include "shell/SettingsScr.h"

namespace {

using eng::Object;
using eng::Prefs;
using qm::PhoneVerify;

// Each flow test opens the panel, types into its real input fields and presses its real buttons,
// then reads the result from the label, the prompt, the stored prefs and what the fakes received.
// The helpers return right after the press without waiting for an answer, so a test that needs the
// network must step the world itself.
class CodeSignInTest : public qmtest::SignInTest {
protected:
    void SetUp() override {
        SignInTest::SetUp();
        // Both counters are static and outlive a panel. Left over from an earlier test, they would
        // make the next panel resume a cool-down and ignore the press on its send button. The
        // tests that loop over cases zero them again for the same reason.
        PhoneVerify::Countdown = 0;
        PhoneVerify::CountdownMail = 0;
    }
    eng::InputField* Phone(PhoneVerify* pv) { return FieldAt(pv->gameObject(), "Box/PhoneNumber"); }
    eng::InputField* Mail(PhoneVerify* pv) { return FieldAt(pv->gameObject(), "Box/Email"); }
    // Enters the number before the press, because the handler works on what the field holds at
    // that moment. The press may be ignored (wrong length, running cool-down), so callers check
    // the outcome themselves.
    void PressSendSms(PhoneVerify* pv, const std::string& phone) {
        Type(Phone(pv), phone);
        pv->gameObject()->transform()->Find("Box/SendCode")->gameObject()->GetComponent<eng::Button>()->Press();
    }
    void PressSendMail(PhoneVerify* pv, const std::string& address) {
        Type(Mail(pv), address);
        pv->gameObject()->transform()->Find("Box/SendCodeMail")->gameObject()->GetComponent<eng::Button>()->Press();
    }
    // The Commit button is a child of the code field, not of the box, so it is looked up from the
    // field. The SMS and the mail code each have their own field and button.
    void CommitSms(PhoneVerify* pv, const std::string& code) {
        Type(pv->verifyCodeIF.get(), code);
        pv->verifyCodeIF->transform()->Find("Commit")->gameObject()->GetComponent<eng::Button>()->Press();
    }
    void CommitMail(PhoneVerify* pv, const std::string& code) {
        Type(pv->verifyCodeMailIF.get(), code);
        pv->verifyCodeMailIF->transform()->Find("Commit")->gameObject()->GetComponent<eng::Button>()->Press();
    }
    // Verified through the review account: no message goes out.
    void VerifyReview(PhoneVerify* pv) {
        // The code field shows within this same press, so the commit can follow without stepping a
        // frame. This holds only while no cool-down runs; callers in a loop reset Countdown first.
        PressSendSms(pv, kReviewPhone);
        CommitSms(pv, reviewCode);
    }
    // Gives one entry for each form received for the action, in the order the server fake lists
    // them, so a test can check both the accounts and the number of requests. An account change
    // carries other field names than a sign-in.
    std::vector<std::string> Accounts(const std::string& action, const std::string& field = "phoneNumber") {
        std::vector<std::string> out;
        for (const auto& f : server.forms(action)) out.push_back(f.Field(field));
        return out;
    }
    std::string Label(PhoneVerify* pv) { return pv->SendVerifyCodeText->text; }
    // Looks at every line logged so far, so it belongs after the flow it is to cover. A hit prints
    // the whole offending line.
    void NoSecretLogged(const std::vector<std::string>& secrets) {
        for (const auto& line : world.log().Lines())
            for (const auto& s : secrets) EXPECT_EQ(line.find(s), std::string::npos) << line;
    }
};

// ---- Codes ----

TEST(SignInCodes, ComeFromTheGivenRangeWithItsUpperBoundLeftOut) {
    std::set<std::int64_t> small;
    // A failed draw enters the set as -1 and so breaks the comparison below. With 300 draws from
    // three values, missing one of them by chance is practically impossible.
    for (int i = 0; i < 300; ++i) small.insert(eng::SecureRandomInt(0, 3).value_or(-1));
    EXPECT_EQ(small, (std::set<std::int64_t>{0, 1, 2}));
    // An empty range (lower bound equal to the upper) yields no value instead of the bound itself.
    EXPECT_FALSE(eng::SecureRandomInt(5, 5));
    int lo = 9999, hi = 0;
    // Codes span 1000 to 9998, which is 8999 values. If they are evenly spread, the chance that
    // 20000 draws miss all ten values from 1000 to 1009 is about e^-22, so the checks on both ends
    // do not fail at random.
    for (int i = 0; i < 20000; ++i) {
        const std::string code = PhoneVerify::MakeCode();
        ASSERT_EQ(code.size(), 4u) << code;
        lo = std::min(lo, std::stoi(code));
        hi = std::max(hi, std::stoi(code));
    }
    EXPECT_GE(lo, 1000);
    EXPECT_LE(hi, 9998);
    EXPECT_LT(lo, 1010) << "the low end is reached";
    EXPECT_GT(hi, 9988) << "the high end is reached";
    // The filler has a fixed length and draws on digits, the space and the letters a to t only; u
    // to z never occur.
    const std::string filler = PhoneVerify::MakeFiller();
    EXPECT_EQ(filler.size(), 151u);
    EXPECT_EQ(filler.find_first_not_of("1234567890 abcdefghijklmnopqrst"), std::string::npos) << filler;
}

// ---- SMS ----

TEST_F(CodeSignInTest, AnSmsCodeGoesOutSignedAndOnlyTheRightCodeSignsIn) {
    PhoneVerify* pv = OpenSignIn();
    // The reference follows the panel object, and live() turns false once it is destroyed. The raw
    // pv must not be used after that point, so the wait for the close goes through the reference.
    eng::Ref<Object> panel(pv->gameObject());
    EXPECT_TRUE(OnStack(panel.get()));
    EXPECT_FALSE(Shown(pv->verifyCodeIF));
    PressSendSms(pv, "13812345678");
    EXPECT_EQ(Label(pv), "冷却 60 秒") << "the cool-down starts at the press";
    EXPECT_FALSE(Shown(pv->verifyCodeIF)) << "shown only once the send returned";
    ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeIF); }));

    auto got = sms_->received("/");
    ASSERT_EQ(got.size(), 1u);
    const auto& r = got[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_TRUE(qmtest::TlsApiFake::SignedBy(r, kKeyId, kSecret, kRegion, kService)) << r.Header("Authorization");
    EXPECT_NE(r.Header("Authorization").find("/" + std::string(kRegion) + "/sms/aws4_request"), std::string::npos);
    const std::string code = LastSmsCode();
    ASSERT_TRUE(std::regex_match(code, std::regex("[0-9]{4}"))) << code;
    EXPECT_GE(std::stoi(code), 1000);
    EXPECT_LE(std::stoi(code), 9998);
    // The body is compared whole, so the order of the parameters and their percent-encoding count
    // too. For code 4321 the last one is %7Bcode%3A4321%7D, that is {code:4321} with no quotes
    // around the name.
    EXPECT_EQ(r.body, "Action=SendSms&PhoneNumber=13812345678&SignName=%E5%A5%8E%E5%B0%94%E7%AD%BE%E5%90%8D"
                      "&TemplateCode=SMS_4711&TemplateParam=%7Bcode%3A" + code + "%7D");

    // Picks a code that is surely wrong but still four digits in range: 4321 gives 4322, and 9998
    // goes round to 1000. The refusal then comes from the value and not from the length.
    const std::string wrong = std::to_string(std::stoi(code) == 9998 ? 1000 : std::stoi(code) + 1);
    CommitSms(pv, wrong);
    EXPECT_EQ(PromptText(), PhoneVerify::kWrongCodeText);
    // Gives a request that was started by mistake time to reach the server before the test claims
    // there was none.
    world.Run(0.5);
    EXPECT_TRUE(server.forms("registerlogin").empty());

    // The same code still works after a wrong try, so a failed commit does not use it up.
    CommitSms(pv, code);
    EXPECT_EQ(PromptText(), PhoneVerify::kVerifiedText);
    EXPECT_TRUE(Loading(pv));
    ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
    EXPECT_EQ(Accounts("registerlogin"), std::vector<std::string>{"13812345678"});
    EXPECT_EQ(Prefs::GetString("phoneNumber"), "13812345678");
    EXPECT_FALSE(Prefs::HasKey("ischat"));
    EXPECT_TRUE(hub->tmpObjs.empty());
    EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, 1) << "the update check runs again";
    EXPECT_TRUE(EventLog().ends_with("\n13812345678  登录\n\n")) << EventLog();
    // The code is searched for with its "code:" prefix, since four bare digits could also turn up
    // in unrelated log text.
    NoSecretLogged({kSecret, "code:" + code, "Signature="});
}

TEST_F(CodeSignInTest, ASendErrorShowsItsReasonWithoutCredentialsAndKeepsTheFieldHidden) {
    // One row is a reply of the SMS service and the prompt it must lead to. With dead set no
    // service listens, and only the start of the prompt is compared, because the rest is the
    // connection error's own text.
    struct Case {
        const char* name;
        qmtest::TlsApiFake::Reply reply;
        bool dead;
        std::string prompt;  // "" = sent
    };
    // The first two replies carry the key id and a signature in their Message on purpose. A prompt
    // that passed Message on would fail the credential check below; only the HTTP status and the
    // Code may show.
    const std::vector<Case> cases = {
        {"error status", {400, R"({"Code":"InvalidPhoneNumber","Message":"bad number for AKIDSIGNINTEST"})"}, false,
         "发送出错：HTTP 400 InvalidPhoneNumber"},
        {"error code in a good status", {200, R"({"Code":"DailyLimit","Message":"Signature=abc"})"}, false,
         "发送出错：DailyLimit"},
        {"signature refused", {403, "<html>denied</html>"}, false, "发送出错：HTTP 403"},
        {"a reply that is no JSON counts as sent", {200, "queued"}, false, ""},
        {"service down", {}, true, "发送出错："},
    };
    for (const auto& c : cases) {
        PhoneVerify::Countdown = 0;
        // The free port has no listener, so the connection itself fails. The endpoint must be set
        // before LoadConfig, and the panel is opened after it.
        smsEndpoint = c.dead ? "https://127.0.0.1:" + std::to_string(qmtest::FreeLoopbackPort()) + "/" : "";
        LoadConfig();
        sms_->SetReply("/", c.reply);
        PhoneVerify* pv = OpenSignIn();
        // The wait below ends at the code field or at a prompt, whichever comes first. A prompt
        // left from the previous case would end it before this case's answer is in.
        hub->ShowingMsgClone = nullptr;
        PressSendSms(pv, "13812345678");
        ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeIF) || hub->ShowingMsgClone; })) << c.name;
        if (c.prompt.empty()) {
            EXPECT_TRUE(Shown(pv->verifyCodeIF)) << c.name;
        } else {
            EXPECT_TRUE(PromptText().starts_with(c.prompt)) << c.name << ": " << PromptText();
            if (!c.dead) {
                EXPECT_EQ(PromptText(), c.prompt) << c.name;
            }
            EXPECT_FALSE(Shown(pv->verifyCodeIF)) << c.name;
        }
        for (const char* s : {kKeyId, kSecret, "Signature"}) EXPECT_EQ(PromptText().find(s), std::string::npos) << c.name;
        EXPECT_TRUE(pv->IsInvoking("SendCountdown")) << c.name << ": the cool-down runs in every case";
        // Closing only marks the end of the panel; the object goes away with the next frame. The
        // step makes sure that the next case starts without the old panel.
        pv->OnClose();
        world.Step();
    }
}

TEST_F(CodeSignInTest, PressesThatAreIgnored) {
    PhoneVerify* pv = OpenSignIn();
    // The press on a number that is too short must leave no trace: no request, no cool-down and no
    // prompt.
    PressSendSms(pv, "1381234567");  // 10 characters
    world.Run(0.5);
    EXPECT_TRUE(sms_->received().empty());
    EXPECT_FALSE(pv->IsInvoking("SendCountdown"));
    EXPECT_FALSE(hub->ShowingMsgClone) << "no message";

    PressSendSms(pv, "13812345678");
    ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeIF); }));
    // This number has the full eleven digits, so only the running cool-down can stop it. The count
    // stays at the one request from before.
    PressSendSms(pv, "13900000000");  // during the cool-down
    world.Run(1);
    EXPECT_EQ(sms_->received().size(), 1u);
}

TEST_F(CodeSignInTest, TheReviewAccountSendsNothingAndTakesOnlyItsFixedCode) {
    PhoneVerify* pv = OpenSignIn();
    eng::Ref<Object> panel(pv->gameObject());
    PressSendSms(pv, kReviewPhone);
    // Checked without stepping a frame: no reply is awaited for this account, so the field opens
    // within the press.
    EXPECT_TRUE(Shown(pv->verifyCodeIF)) << "at once";
    EXPECT_TRUE(pv->IsInvoking("SendCountdown"));
    // The first tick comes with the press: it writes 60 to the label and then lowers the counter,
    // which therefore runs one below the label.
    EXPECT_EQ(PhoneVerify::Countdown, 59);
    // Has as many digits as the right code, so only the value can be the cause of the refusal.
    CommitSms(pv, "135790");
    EXPECT_EQ(PromptText(), PhoneVerify::kWrongCodeText);
    CommitSms(pv, "246810");
    ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
    EXPECT_TRUE(sms_->received().empty());
    EXPECT_EQ(Prefs::GetString("phoneNumber"), kReviewPhone);
    NoSecretLogged({"246810"});
}

TEST_F(CodeSignInTest, ACodeOfFewerThanFourCharactersIsRefusedEvenWhenItIsTheExpectedOne) {
    // The short code really is the expected one here. The length rule must refuse it anyway, and
    // no form may reach the makers' server.
    reviewCode = "123";
    LoadConfig();
    PhoneVerify* pv = OpenSignIn();
    PressSendSms(pv, kReviewPhone);
    CommitSms(pv, "123");
    EXPECT_EQ(PromptText(), PhoneVerify::kWrongCodeText);
    world.Run(0.5);
    EXPECT_TRUE(server.forms().empty());
}

// ---- Cool-downs ----

TEST_F(CodeSignInTest, TheCoolDownCountsSecondsThenOffersAResend) {
    PhoneVerify* pv = OpenSignIn();
    PressSendSms(pv, kReviewPhone);
    // Labels are read half a second away from the ticks, so a frame more or less does not matter.
    // The press ticks once and every second after it ticks again: after 1 s the label says 59,
    // after 59 s it says 1, and the tick at 60 s offers the resend.
    const float t0 = eng::Time::time();
    const std::vector<std::pair<double, std::string>> labels = {
        {0.5, "冷却 60 秒"}, {1.5, "冷却 59 秒"}, {59.5, "冷却 1 秒"}, {60.5, "重新发送"}};
    for (const auto& [at, label] : labels) {
        // Runs only what is missing up to the wanted moment, measured from t0, so rounding to
        // whole frames does not add up over the rows.
        world.Run(at - (eng::Time::time() - t0));
        EXPECT_EQ(Label(pv), label) << at;
    }
    EXPECT_FALSE(pv->IsInvoking("SendCountdown"));
    // The counter ends at -1, not 0: 61 ticks (at 0 s to 60 s) are taken from 60. A press must
    // treat this value as idle too, which the next press proves.
    EXPECT_EQ(PhoneVerify::Countdown, -1);
    PressSendSms(pv, kReviewPhone);
    EXPECT_EQ(Label(pv), "冷却 60 秒") << "a new code may go";
}

// The counter survives the panel, so closing and reopening is no way round the wait, but a long
// rest is cut down. After 15.2 s some 45 s are left and the new panel starts again at 20 s; after
// 45.2 s some 15 s are left and are dropped.
TEST_F(CodeSignInTest, AReopenedPanelResumesALongCoolDownShortenedAndDropsAShortOne) {
    struct Case {
        double closedAfter;  // seconds after the press
        bool running;        // the new panel still cools down
        std::string label;
    };
    const std::vector<Case> cases = {{15.2, true, "冷却 20 秒"}, {45.2, false, ""}};  // 45 s and 15 s left
    for (const auto& c : cases) {
        PhoneVerify::Countdown = 0;
        PhoneVerify* pv = OpenSignIn();
        PressSendSms(pv, kReviewPhone);
        world.Run(c.closedAfter);
        pv->OnClose();
        world.Step();
        PhoneVerify* again = OpenSignIn();
        EXPECT_EQ(again->IsInvoking("SendCountdown"), c.running) << c.closedAfter;
        if (c.running) {
            EXPECT_EQ(Label(again), c.label);
            // The blocked press must not open the code field, which for the review account would
            // otherwise show at once. 20.5 s later the shortened cool-down has passed its last
            // tick.
            PressSendSms(again, kReviewPhone);
            EXPECT_FALSE(Shown(again->verifyCodeIF)) << "still blocked";
            world.Run(20.5);
            EXPECT_FALSE(again->IsInvoking("SendCountdown"));
        }
        PressSendSms(again, kReviewPhone);
        EXPECT_TRUE(Shown(again->verifyCodeIF)) << c.closedAfter << ": a new code at once";
        // The press started a full new cool-down of 60 s, not another shortened one; 59 is the
        // counter after its first tick.
        EXPECT_EQ(PhoneVerify::Countdown, 59);
        again->OnClose();
        world.Step();
    }
    // The mail cool-down resumes at 5 s above that.
    for (const auto& [left, running] : std::vector<std::pair<int, bool>>{{8, true}, {5, false}}) {
        // The counter is set by hand instead of by a press, which gives exact values around the
        // limit: 8 is above 5 and resumes at 5 s, while 5 itself is not above it and is dropped.
        PhoneVerify::CountdownMail = left;
        PhoneVerify* pv = OpenSignIn();
        EXPECT_EQ(pv->IsInvoking("SendCountdownMail"), running) << left;
        if (running) {
            EXPECT_EQ(pv->SendVerifyCodeMailText->text, "冷却 5 秒");
        }
        pv->OnClose();
        world.Step();
    }
}

// ---- Mail ----

TEST_F(CodeSignInTest, TheMailAddressNeedsEightCharactersAnAtAndDotCom) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"ab@c.com", true}, {"a@b.com", false}, {"abc@d.cn", false}, {"abcdefgh.com", false}, {"x@y.com.cn", true}};
    for (const auto& [address, ok] : cases) EXPECT_EQ(PhoneVerify::IsMailAccepted(address), ok) << address;
    PhoneVerify* pv = OpenSignIn();
    PressSendMail(pv, "a@b.com");
    EXPECT_EQ(PromptText(), PhoneVerify::kBadAddressText);
    // A refused address costs no cool-down, so the user can correct it and press again at once.
    EXPECT_FALSE(pv->IsInvoking("SendCountdownMail"));
}

TEST_F(CodeSignInTest, AMailCodeArrivesAsWordedAndExpiresAfter300Seconds) {
    ASSERT_TRUE(smtp_.running()) << "aiosmtpd did not start";
    struct Case {
        double typedAfter;
        bool accepted;
    };
    // The two rows lie close to either side of the 300 s limit: 299.5 s after the press the code
    // still counts, at 300.2 s it does not.
    for (const Case& c : {Case{299.5, true}, Case{300.2, false}}) {
        PhoneVerify::CountdownMail = 0;
        const int mails = smtp_.MailCount();
        PhoneVerify* pv = OpenSignIn();
        eng::Ref<Object> panel(pv->gameObject());
        // Taken before the press, so the time spent waiting for the mail counts toward the code's
        // age. Further down only the remainder is run.
        const float t0 = eng::Time::time();
        PressSendMail(pv, "reader@example.com");
        EXPECT_EQ(pv->SendVerifyCodeMailText->text, "冷却 10 秒");
        ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeMailIF); }));
        // The mail has already been delivered when the code field appears, and one press sends one
        // mail.
        ASSERT_EQ(smtp_.MailCount(), mails + 1);
        EXPECT_NE(smtp_.LastMail().find("RCPT reader@example.com\n"), std::string::npos);
        const auto [subject, body] = LastMail();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(subject, m, std::regex("为 ([0-9]{4}) ，"))) << subject;
        const std::string code = m[1];
        EXPECT_EQ(subject, PhoneVerify::MailSubject(code));
        const std::string head = "【Quelmora zq】您的验证码为 " + code +
                                 " ，该验证码5分钟内有效，请勿泄露于他人。\r\n如不是您本人操作，请忽略此邮件。\r\n\r\n\r\n";
        ASSERT_TRUE(body.starts_with(head)) << body;
        // Cuts the filler out behind the fixed text and drops one closing CRLF if the body has it:
        // 153 characters left after the head give a filler of 151.
        const std::string filler = body.substr(head.size(), body.ends_with("\r\n") ? body.size() - head.size() - 2 : std::string::npos);
        EXPECT_EQ(filler.size(), 151u) << filler;
        EXPECT_EQ(filler.find_first_not_of("0123456789 abcdefghijklmnopqrst"), std::string::npos) << filler;

        world.Run(c.typedAfter - (eng::Time::time() - t0));
        CommitMail(pv, code);
        if (c.accepted) {
            EXPECT_EQ(PromptText(), PhoneVerify::kVerifiedText);
            ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
            EXPECT_EQ(Accounts("registerlogin").back(), "reader@example.com");
            // A stored id would turn the next case into an account change, which sends another
            // form than registerlogin.
            Prefs::DeleteKey("phoneNumber");
        } else {
            EXPECT_EQ(PromptText(), PhoneVerify::kWrongCodeText) << "a right code after 300 s";
            pv->OnClose();
            world.Step();
        }
        // The code is looked for as it stands in the subject, so a logged subject would be caught
        // as well.
        NoSecretLogged({kMailPassword, "为 " + code});
    }
}

TEST_F(CodeSignInTest, AFailedMailStillShowsTheCodeField) {
    ASSERT_TRUE(smtp_.running()) << "aiosmtpd did not start";
    // The login at the mail server now fails. Unlike a failed SMS, this shows no code-field
    // difference to the user: the field opens as after a good send, and the failure is found in
    // the log.
    mailPassword = "wrong-password-16";
    LoadConfig();
    PhoneVerify* pv = OpenSignIn();
    PressSendMail(pv, "reader@example.com");
    ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeMailIF); }));
    EXPECT_TRUE(world.log().Contains("邮件发送失败"));
}

TEST_F(CodeSignInTest, EachCodeSignsInOnlyTheIdItWasSentTo) {
    ASSERT_TRUE(smtp_.running()) << "aiosmtpd did not start";
    for (bool bySms : {true, false}) {
        // Both passes must start as a first sign-in. The id stored by the SMS pass would otherwise
        // make the mail pass an account change.
        Prefs::DeleteKey("phoneNumber");
        PhoneVerify::Countdown = PhoneVerify::CountdownMail = 0;
        PhoneVerify* pv = OpenSignIn();
        eng::Ref<Object> panel(pv->gameObject());
        PressSendSms(pv, "13812345678");
        PressSendMail(pv, "reader@example.com");
        ASSERT_TRUE(StepUntil([&] { return Shown(pv->verifyCodeIF) && Shown(pv->verifyCodeMailIF); }));
        // The phone field now holds another number: the code belongs to the one it went to.
        Type(Phone(pv), "13999999999");
        // Both fields are changed only after both codes are out. If the commit read the fields
        // instead of the remembered targets, the stored id would be one of these late entries.
        Type(Mail(pv), "other@example.com");
        if (bySms) {
            CommitSms(pv, LastSmsCode());
        } else {
            std::smatch m;
            // The subject needs a named string: the match results point into it, and regex_search
            // does not accept a temporary here.
            const std::string subject = LastMail().first;
            ASSERT_TRUE(std::regex_search(subject, m, std::regex("为 ([0-9]{4}) ，")));
            CommitMail(pv, m[1]);
        }
        ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
        EXPECT_EQ(Prefs::GetString("phoneNumber"), bySms ? "13812345678" : "reader@example.com");
    }
}

// ---- Sign-in and account change ----

TEST_F(CodeSignInTest, AFirstSignInWritesItsRecordsAnAccountChangeNone) {
    // stored is the id signed in now and lastSignedOut the one kept under _phoneNumber. Together
    // with the server's reply they decide which action is sent and which records are written.
    struct Case {
        const char* name;
        std::string stored, lastSignedOut, reply;
        bool chatBefore;
        std::string action;
        std::vector<std::string> records;  // the message lines added
    };
    const std::string id = kReviewPhone;
    // The reply picks the record: 登录 or 注册. The bare "登录" in the fourth row shows that the longer
    // wording is not needed. A different id under _phoneNumber adds a second record for the new
    // account, the same id does not.
    const std::vector<Case> cases = {
        {"first sign-in", "", "", "登录成功", false, "registerlogin", {id + "  登录"}},
        {"new account", "", "", "注册成功", false, "registerlogin", {id + "  注册"}},
        {"another id signed out last", "", "13800000000", "登录成功", false, "registerlogin",
         {id + "  登录", "新账号：" + id}},
        {"the same id signed out last", "", id, "登录", false, "registerlogin", {id + "  登录"}},
        {"signed in: account change", "oWechatOpenId", "", "", true, "changeacc", {}},
    };
    for (const auto& c : cases) {
        for (const char* k : {"phoneNumber", "_phoneNumber", "ischat", "nickname"}) Prefs::DeleteKey(k);
        // The log starts afresh for each case, since the newline count at the end covers the whole
        // file.
        std::filesystem::remove(qm::UpdateMessage::FilePath());
        if (!c.stored.empty()) Prefs::SetString("phoneNumber", c.stored);
        if (!c.lastSignedOut.empty()) Prefs::SetString("_phoneNumber", c.lastSignedOut);
        if (c.chatBefore) {
            Prefs::SetInt("ischat", 1);
            Prefs::SetString("nickname", "小明");
        }
        server.SetReply("registerlogin", {200, c.reply});
        server.SetReply("changeacc", {200, "updated successfully ---- " + id});
        // The fake keeps the forms of all cases, so the form at this index is the first one sent
        // by the current case.
        const size_t before = server.forms().size();
        const int checks = qm::ComBoScript::handleUpdateStarts;
        PhoneVerify::Countdown = 0;
        PhoneVerify* pv = OpenSignIn();
        eng::Ref<Object> panel(pv->gameObject());
        VerifyReview(pv);
        ASSERT_TRUE(StepUntil([&] { return !panel.live(); })) << c.name;

        auto forms = server.forms();
        ASSERT_GT(forms.size(), before) << c.name;
        EXPECT_EQ(forms[before].action, c.action) << c.name;
        if (c.action == "changeacc") {
            EXPECT_EQ(forms[before].Field("ophoneNumber"), c.stored);
            EXPECT_EQ(forms[before].Field("nphoneNumber"), id);
        }
        EXPECT_EQ(Prefs::GetString("phoneNumber"), id) << c.name;
        EXPECT_FALSE(Prefs::HasKey("ischat")) << c.name;
        EXPECT_EQ(Prefs::HasKey("nickname"), c.chatBefore) << c.name << ": the nickname stays until a sign-out";
        EXPECT_EQ(qm::ComBoScript::handleUpdateStarts, checks + 1) << c.name;
        const std::string log = EventLog();
        std::size_t at = 0;
        for (const auto& r : c.records) {
            // Each search starts where the last record was found, so the records must also stand
            // in the listed order.
            at = log.find("\n" + r + "\n\n", at);
            ASSERT_NE(at, std::string::npos) << c.name << ": " << r << " in " << log;
        }
        // Each record takes four newlines, so one record gives 4, two give 8 and an account change
        // 0. An extra record, which the search above would miss, shows up here.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(4 * c.records.size())) << c.name;
    }
}

TEST_F(CodeSignInTest, ARefusedOrFailedSignInStoresNothingAndHidesTheOverlay) {
    struct Case {
        const char* name;
        std::string stored;  // signed in already: an account change
        std::string action;
        qmtest::MakersServerFake::Reply reply;
        std::string prompt;
    };
    const std::string id = kReviewPhone;
    // The first row has the marker in its body but status 500, so the status decides first.
    // Without a marker the earlier "verified" prompt simply stays. In the last row one trailing
    // space is enough for refusal: the account change needs the exact reply.
    const std::vector<Case> cases = {
        {"server error", "", "registerlogin", {500, "登录"}, PhoneVerify::kLoginNetworkText},
        {"reply without a marker", "", "registerlogin", {200, "error"}, PhoneVerify::kVerifiedText},
        {"stalled server", "", "registerlogin", {200, "登录", true}, PhoneVerify::kLoginNetworkText},
        {"change: server error", "13800000000", "changeacc", {500, ""}, PhoneVerify::kChangeNetworkText},
        {"change: another reply", "13800000000", "changeacc", {200, "updated successfully ---- " + id + " "},
         PhoneVerify::kChangeNetworkText},
    };
    for (const auto& c : cases) {
        qmtest::MakersServerFake own;  // a stall holds its server until released
        // Points the requests at this case's own server before the panel opens; the fixture's
        // server stays out of the test.
        qm::InitSet::url = own.url("/main/");
        if (c.stored.empty()) Prefs::DeleteKey("phoneNumber");
        else Prefs::SetString("phoneNumber", c.stored);
        own.SetReply(c.action, c.reply);
        PhoneVerify::Countdown = 0;
        PhoneVerify* pv = OpenSignIn();
        eng::Ref<Object> panel(pv->gameObject());
        VerifyReview(pv);
        // A hidden overlay alone would not prove that a request went out, so the wait also asks
        // for the form at the server. In the stalled case it lasts until the client gives up.
        ASSERT_TRUE(StepUntil([&] { return !Loading(pv) && !own.forms(c.action).empty(); })) << c.name;
        world.Run(0.2);
        EXPECT_EQ(PromptText(), c.prompt) << c.name;
        EXPECT_EQ(Prefs::GetString("phoneNumber"), c.stored) << c.name;
        EXPECT_TRUE(panel.live() && OnStack(panel.get())) << c.name << ": the panel stays";
        EXPECT_TRUE(EventLog().empty()) << c.name;
        pv->OnClose();
        world.Step();
        // Released only after the checks and the close, so the held answer cannot disturb them.
        own.Release();
    }
}

TEST_F(CodeSignInTest, WithoutNetworkThePanelSaysSoAndCloses) {
    world.engine().Service<eng::AppService>().SetInternetReachability(eng::NetworkReachability::NotReachable);
    PhoneVerify* pv = OpenSignIn();
    eng::Ref<Object> panel(pv->gameObject());
    EXPECT_EQ(PromptText(), PhoneVerify::kNoNetworkText);
    // The panel leaves the stack at once, but its object lives until the next frame; hence the
    // step before the second check.
    EXPECT_FALSE(OnStack(panel.get()));
    world.Step();
    EXPECT_FALSE(panel.live());
}

TEST_F(CodeSignInTest, TheBackKeyClosesThePanelAndALateSmsAnswerIsDropped) {
    PhoneVerify* pv = OpenSignIn();
    eng::Ref<Object> panel(pv->gameObject());
    PressSendSms(pv, "13812345678");
    hub->OnQuit();
    EXPECT_FALSE(OnStack(panel.get()));
    world.Step();
    EXPECT_FALSE(panel.live());
    // The result is left unchecked on purpose of this wait alone: it gives the request time to
    // arrive, and what counts is that no prompt or error follows once the answer comes back.
    StepUntil([&] { return !sms_->received().empty(); });
    world.Run(0.5);
    EXPECT_FALSE(hub->ShowingMsgClone);
    EXPECT_FALSE(world.log().Contains("Error")) << "nothing touches the gone panel";
}

// ---- From the settings screen ----

TEST_F(CodeSignInTest, TheSettingsAccountEntryOpensTheSignInThenTheAccountPanel) {
    Object* settings = Open("Prefabs/Settings");
    ASSERT_NE(settings, nullptr);
    auto* scr = settings->GetComponent<qm::SettingsScr>();
    world.Step();
    EXPECT_EQ(scr->AccountSetText->text, "登录账号");
    scr->OnLogin(false);
    // Find may return null, and the test for it lets the assertion below report a missing panel
    // instead of crashing here.
    Object* signIn = root->transform()->Find("PhoneVerify(Clone)") ? root->transform()->Find("PhoneVerify(Clone)")->gameObject() : nullptr;
    ASSERT_NE(signIn, nullptr);
    PhoneVerify* pv = signIn->GetComponent<PhoneVerify>();
    // The panel keeps a link back to the settings screen. Through it the screen hears of the
    // successful sign-in and changes its label.
    EXPECT_EQ(pv->SetScr.get(), scr);
    eng::Ref<Object> panel(signIn);
    VerifyReview(pv);
    ASSERT_TRUE(StepUntil([&] { return !panel.live(); }));
    EXPECT_EQ(scr->AccountSetText->text, "账号设置") << "loginSucceed reached the screen";
    // The same call now takes the other branch because an id is stored. The account panel carries
    // a PhoneVerify component as well, linked to the same screen.
    scr->OnLogin(false);
    eng::Transform* account = root->transform()->Find("logOff(Clone)");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->gameObject()->GetComponent<PhoneVerify>()->SetScr.get(), scr);
}

}  // namespace
