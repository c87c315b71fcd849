/*
 * Proves that the user can read a phone or mailbox by sending a code, then signs in, changes or
 * deletes the account behind it. A send routine keeps the code together with its target, and
 * Commit compares the typed text with it and passes the target to LoginResult. That routine picks
 * one of three ways: deletion when a logOff component is present, a change when an account is
 * stored, otherwise a registration or login. An accepted sign-in or change stores the account
 * first, then tells the settings screen and restarts the update check. The two cool-down counters
 * are static, so they outlast the panel.
 */
#include "online/PhoneVerify.h"

#include "online/ComBoScript.h"
#include "online/Mailer.h"
#include "online/MakersServer.h"
#include "online/UpdateMessage.h"
#include "online/logOff.h"
#include "platform/device/Application.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Transform.h"
#include "platform/net/SecureRandom.h"
#include "platform/net/SmsClient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/SettingsScr.h"

namespace qm {

int PhoneVerify::Countdown = 0;
int PhoneVerify::CountdownMail = 0;

namespace {

const bool kReset = eng::Statics::Register([] {
    PhoneVerify::Countdown = 0;
    PhoneVerify::CountdownMail = 0;
});

bool HasMailMarks(const std::string& text) {
    return text.find('@') != std::string::npos && text.find(".com") != std::string::npos;
}

// A missing field reads as empty text, which Commit then refuses.
std::string FieldText(const eng::Ref<eng::InputField>& f) {
    eng::InputField* field = f.live();
    return field ? field->text() : "";
}

// The first `n` characters (code points, not bytes: the replies are Chinese).
std::string FirstChars(const std::string& text, std::size_t n) {
    std::string out;
    for (const auto& cp : eng::utf8::Split(text)) {
        // Tests the count before it lowers it, so with n = 2 two characters are added and the
        // third round leaves the loop. A shorter text is returned whole.
        if (n-- == 0) break;
        out += cp.bytes;
    }
    return out;
}

}  // namespace

void PhoneVerify::Bind(eng::ClassBinder<PhoneVerify>& b) {
    b.Method("OnSendPhoneCode", &PhoneVerify::OnSendPhoneCode)
        .Method("OnCommitCode", &PhoneVerify::OnCommitCode)
        .Method("OnSendEmailCode", &PhoneVerify::OnSendEmailCode)
        .Method("OnCommitCodeMail", &PhoneVerify::OnCommitCodeMail)
        .Method("OnLogOffSendCode", &PhoneVerify::OnLogOffSendCode)
        .Method("OnLogOffCommitCode", &PhoneVerify::OnLogOffCommitCode)
        .Method("OnClose", &PhoneVerify::OnClose)
        .Method("LoginChat", &PhoneVerify::LoginChat)
        .Method("SendCountdown", &PhoneVerify::SendCountdown)
        .Method("SendCountdownMail", &PhoneVerify::SendCountdownMail)
        .Method("codeMailStrRestart", &PhoneVerify::codeMailStrRestart)
        .Method("SetScr", &PhoneVerify::SetSettingsScreen);
}

CanvasScene* PhoneVerify::Hub() const { return CanvasScene::Of(this); }

void PhoneVerify::Prompt(const std::string& text) {
    if (CanvasScene* hub = Hub()) hub->OnPromptMsgButton(text);
    else eng::Log::Warning("ddd PhoneVerify: no CanvasScene; prompt not shown: " + text);
}

void PhoneVerify::ShowLoading(bool show) {
    if (eng::Object* g = LoadingG.live()) g->SetActive(show);
}

// The code field is revealed only after a send, through this helper.
void PhoneVerify::Show(const eng::Ref<eng::InputField>& field) {
    if (eng::InputField* f = field.live()) f->gameObject()->SetActive(true);
}

void PhoneVerify::SetSettingsScreen(SettingsScr* scr) { SetScr = scr; }

void PhoneVerify::Awake() {
    // Registered before the network test, because OnClose takes the panel off again on that path.
    if (CanvasScene* hub = Hub()) hub->ObjsManage(true, gameObject());
    else eng::Log::Warning("ddd PhoneVerify: no CanvasScene at the root of " + gameObject()->ToString());
    if (eng::Application::internetReachability() == eng::NetworkReachability::NotReachable) {
        Prompt(kNoNetworkText);
        OnClose();
        return;
    }
    // A long cool-down of an earlier panel resumes shortened; a short one is dropped, so a new code
    // may go out at once.
    if (Countdown > 20) {
        // A stored 45 goes on from 20. A stored 12 starts no timer, so IsInvoking is false and
        // OnSendPhoneCode lets the press through.
        Countdown = 20;
        InvokeRepeating("SendCountdown", 0, 1);
    }
    if (CountdownMail > 5) {
        // The mail count starts at 10, so a stored 8 goes on from 5 and a stored 4 is dropped.
        CountdownMail = 5;
        InvokeRepeating("SendCountdownMail", 0, 1);
    }
}

// ---- Codes ----

std::string PhoneVerify::MakeCode() {
    // Starting at 1000 gives four digits without padding, which the minimum length in Commit
    // relies on.
    auto v = eng::SecureRandomInt(1000, 9999);
    if (!v) {
        eng::Log::Error("ddd PhoneVerify: the random source failed; no code made");
        // Empty text is the failure mark; both senders test for it before they keep or send
        // anything.
        return "";
    }
    return std::to_string(*v);
}

bool PhoneVerify::IsMailAccepted(const std::string& address) {
    return eng::utf8::Length(address) >= 8 && HasMailMarks(address);
}

std::string PhoneVerify::MakeFiller() {
    static const std::string kAlphabet = "1234567890           abcdefghijklmnopqrst";  // 41 characters
    std::string out;
    for (int i = 0; i < 151; ++i) {
        auto v = eng::SecureRandomInt(0, static_cast<std::int64_t>(kAlphabet.size()));
        // A failed draw falls back to index 10, the first blank, so the filler has 151 characters
        // in any case.
        out += kAlphabet[v ? static_cast<std::size_t>(*v) : 10];
    }
    return out;
}

// The five minutes promised here and in the body must agree with kMailCodeSeconds, after which the
// code is emptied.
std::string PhoneVerify::MailSubject(const std::string& code) {
    return "【Quelmora zq】您的验证码为 " + code + " ，该验证码5分钟内有效。";
}

std::string PhoneVerify::MailBody(const std::string& code, const std::string& filler) {
    return "【Quelmora zq】您的验证码为 " + code + " ，该验证码5分钟内有效，请勿泄露于他人。\n如不是您本人操作，请忽略此邮件。\n\n\n" +
           filler;
}

// ---- SMS ----

void PhoneVerify::OnSendPhoneCode(eng::InputField* ifi) {
    const std::string phone = ifi ? ifi->text() : "";
    // A number that is too short and a press during the cool-down are both ignored without a
    // prompt.
    if (eng::utf8::Length(phone) < 11 || IsInvoking("SendCountdown")) return;
    Countdown = 60;
    InvokeRepeating("SendCountdown", 0, 1);
    const std::string reviewPhone = eng::AppConfig::GetString("reviewAccount.phone");
    if (!reviewPhone.empty() && phone == reviewPhone) {
        // The store's reviewers get a fixed code and no message.
        codeStr_ = eng::AppConfig::GetString("reviewAccount.code");
        codePhone_ = phone;
        Show(verifyCodeIF);
        return;
    }
    const std::string code = MakeCode();
    if (code.empty()) return;
    // Kept as a pair with the number, so Commit signs in the number the code was sent to, even if
    // the input field has been edited since.
    codeStr_ = code;
    codePhone_ = phone;
    StartCoroutine(OnSendPhoneCode2(phone, code));
}

eng::Routine PhoneVerify::OnSendPhoneCode2(std::string phone, std::string code) {
    // For the code 4821 the template parameter reads "{code:4821}".
    auto req = eng::SmsClient::FromAppConfig(InitSet::accId, InitSet::accSecret)
                   .SendSms(phone, eng::AppConfig::GetString("sms.signName"),
                            eng::AppConfig::GetString("sms.templateCode"), "{code:" + code + "}");
    auto w = eng::WaitFor(req);
    co_await w;
    // Read before the dispose; an empty text means the send was accepted.
    const std::string error = eng::SmsClient::SendError(*req);
    req->Dispose();
    if (error.empty()) Show(verifyCodeIF);
    else Prompt(kSendErrorText + error);
}

void PhoneVerify::Commit(const eng::Ref<eng::InputField>& field, const std::string& expected, const std::string& id) {
    // Clears the mark that an earlier LoginChat may have left, since StoreAccount reads it later.
    isChat = false;
    const std::string typed = FieldText(field);
    // The length test does more than check the format: the expected code is empty before the first
    // send and after expiry, and equality alone would then accept an empty input.
    if (eng::utf8::Length(typed) >= 4 && typed == expected) {
        phoneNumber = id;
        StartCoroutine(LoginResult());
    } else {
        Prompt(kWrongCodeText);
    }
}

void PhoneVerify::OnCommitCode() { Commit(verifyCodeIF, codeStr_, codePhone_); }

// ---- Mail ----

void PhoneVerify::OnSendEmailCode(eng::InputField* ifi) {
    const std::string address = ifi ? ifi->text() : "";
    if (!IsMailAccepted(address)) {
        Prompt(kBadAddressText);
        return;
    }
    // Tested after the address, so a bad address gets its prompt even during the cool-down.
    if (IsInvoking("SendCountdownMail")) return;
    CountdownMail = 10;
    InvokeRepeating("SendCountdownMail", 0, 1);
    const std::string code = MakeCode();
    if (code.empty()) return;
    codeMailStr_ = code;
    codeMail_ = address;
    // Without this the timer of the previous code would empty the new one. With a first code at 0
    // s and a second at 200 s, the second would be gone at 300 s, after only 100 s.
    CancelInvoke("codeMailStrRestart");
    Invoke("codeMailStrRestart", static_cast<float>(kMailCodeSeconds));
    StartCoroutine(OnSendEmailCode2(MailSubject(code), MailBody(code, MakeFiller()), address));
}

eng::Routine PhoneVerify::OnSendEmailCode2(std::string subject, std::string body, std::string address) {
    // The mailbox is drawn anew for each mail.
    auto mail = Mailer::Send(subject, body, address, Mailer::DrawMailbox() == 0);
    auto w = eng::WaitFor(mail);
    co_await w;
    // Shown whatever the outcome: the mailer logs its own failures.
    Show(verifyCodeMailIF);
}

void PhoneVerify::codeMailStrRestart() { codeMailStr_.clear(); }

// A code older than 300 s is "" by now and never matches.
void PhoneVerify::OnCommitCodeMail() { Commit(verifyCodeMailIF, codeMailStr_, codeMail_); }

// ---- Cool-downs ----

void PhoneVerify::Tick(int& count, eng::Text* label, const char* timer) {
    // Shared by both timers, called once a second. From 2 the label shows 2, then 1, and the third
    // call shows the resend text, sets -1 and stops the timer, after which IsInvoking allows a new
    // send.
    if (count > 0) {
        if (label) label->text = "冷却 " + std::to_string(count) + " 秒";
        --count;
    } else {
        if (label) label->text = kResendText;
        count = -1;
        CancelInvoke(timer);
    }
}

void PhoneVerify::SendCountdown() { Tick(Countdown, SendVerifyCodeText.live(), "SendCountdown"); }
void PhoneVerify::SendCountdownMail() { Tick(CountdownMail, SendVerifyCodeMailText.live(), "SendCountdownMail"); }

// ---- Account deletion ----

void PhoneVerify::OnLogOffSendCode(eng::InputField* ifi) {
    const std::string typed = ifi ? ifi->text() : "";
    // Only the account stored on this device can ask for a deletion code. A mismatch sends nothing
    // and starts no cool-down.
    if (typed != eng::Prefs::GetString(kAccountKey)) {
        Prompt(kWrongAccountText);
        return;
    }
    // The form of the id decides the route; the sender called here still applies its own length
    // test and cool-down.
    if (HasMailMarks(typed)) OnSendEmailCode(ifi);
    else OnSendPhoneCode(ifi);
}

void PhoneVerify::OnLogOffCommitCode(eng::InputField* ifi) {
    // Must use the same test as the sending step, so that the input is compared with the code of
    // the route that was used.
    if (HasMailMarks(ifi ? ifi->text() : "")) OnCommitCodeMail();
    else OnCommitCode();
}

// ---- Sign-in ----

void PhoneVerify::LoginChat(std::string pn) {
    // Enters the sign-in without a code step. The mark makes StoreAccount write the chat key, so
    // it is set before the routine starts.
    isChat = true;
    phoneNumber = pn;
    StartCoroutine(LoginResult());
}

eng::Routine PhoneVerify::LoginResult() {
    Prompt(kVerifiedText);
    // Tested before anything else, because on a deletion panel the verified id must be neither
    // registered nor stored.
    if (logOff* panel = gameObject()->GetComponent<logOff>()) {
        panel->OnLogOffSucceed(phoneNumber, LoadingG);
        co_return;
    }
    ShowLoading(true);
    co_await eng::WaitForSeconds(0.1f);
    // A stored account means that this id replaces it, so the change request is sent instead of a
    // registration. The overlay stays on for update_data to deal with.
    if (eng::Prefs::HasKey(kAccountKey)) {
        StartCoroutine(update_data(phoneNumber));
        co_return;
    }
    auto req = makers::RegisterLogin(phoneNumber);
    auto w = eng::WaitFor(req);
    co_await w;
    if (req->failed()) {
        Prompt(kLoginNetworkText);
        ShowLoading(false);
    } else {
        Result(req->text());
    }
    req->Dispose();
}

void PhoneVerify::StoreAccount(const std::string& pn) {
    // The key is deleted in the other case, so a sign-in by code does not keep the chat mark of an
    // earlier account.
    if (isChat) eng::Prefs::SetInt(kChatKey, 1);
    else eng::Prefs::DeleteKey(kChatKey);
    eng::Prefs::SetString(kAccountKey, pn);
}

void PhoneVerify::AfterAccepted() {
    if (SettingsScr* scr = SetScr.live()) scr->gameObject()->SendMessage("loginSucceed", phoneNumber);
    // The update check asks again for the new account.
    ComBoScript::interval2 = -1;
    // HandleUpdate leaves at once while interval2 differs from -1, so the reset above has to come
    // before this start. The component is looked up at the scene root, not on this panel.
    if (ComBoScript* cbs = transform()->root()->gameObject()->GetComponent<ComBoScript>())
        cbs->StartCoroutine("HandleUpdate");
    else
        eng::Log::Warning("ddd PhoneVerify: no ComBoScript at the scene root; no update check");
}

void PhoneVerify::Result(const std::string& reply) {
    if (!makers::IsLoginReply(reply)) {
        // Nothing is stored and the panel stays; only the overlay goes, so the user can try again.
        ShowLoading(false);
        return;
    }
    // Only an accepted reply gets this far, so a refused one leaves the stored account as it was.
    StoreAccount(phoneNumber);
    AfterAccepted();
    StartCoroutine(OnUpdateMessage(reply));
}

eng::Routine PhoneVerify::Record(std::string msg, std::string pn) {
    // Reuses the component on this object and adds it only when there is none, so the second
    // record finds the first one's.
    UpdateMessage* log = gameObject()->GetComponent<UpdateMessage>();
    if (!log) log = gameObject()->AddComponent<UpdateMessage>();
    co_await log->OnUpdate(msg, false, pn);
}

// The reply is taken by value because LoginResult disposes the request while this routine is still
// waiting.
eng::Routine PhoneVerify::OnUpdateMessage(std::string reply) {
    // Keeps only the start of the reply: for one that begins with "登录成功" the record ends in "登录".
    co_await Record(phoneNumber + "  " + FirstChars(reply, 2), "");
    co_await eng::WaitForSeconds(0.02f);
    if (eng::Prefs::HasKey(kLastAccountKey)) {
        const std::string last = eng::Prefs::GetString(kLastAccountKey);
        if (last != phoneNumber) {
            // Written under the previous id, so the old account's record names the new one. The
            // same id signing in again adds nothing.
            co_await Record("新账号：" + phoneNumber, last);
            co_await eng::WaitForSeconds(0.02f);
        }
    }
    // With no settings screen to refresh, this scene is loaded again instead of just closing the
    // panel. Without a hub the code falls through to OnClose.
    if (!SetScr.live() && eng::SceneManager::ActiveSceneName() == "SceneMR_PS") {
        if (CanvasScene* hub = Hub()) {
            hub->gameObject()->SendMessage("OnLoadScenes", std::string("SceneMR_PS"));
            co_return;
        }
    }
    OnClose();
}

eng::Routine PhoneVerify::update_data(std::string pn) {
    co_await eng::WaitForSeconds(0.1f);
    // The old id is read here, before StoreAccount overwrites the key with the new one.
    auto req = makers::ChangeAccount(eng::Prefs::GetString(kAccountKey), pn);
    auto w = eng::WaitFor(req);
    co_await w;
    // A request that went through with an unexpected reply is treated like a network error: the
    // old account stays stored and the panel stays open for another try.
    if (req->failed() || !makers::IsChangeAccountReply(req->text(), pn)) {
        Prompt(kChangeNetworkText);
        ShowLoading(false);
    } else {
        StoreAccount(pn);
        AfterAccepted();
        OnClose();
    }
    req->Dispose();
}

// ---- Closing ----

void PhoneVerify::OnClose() {
    // A close is ignored while the deletion panel is signing out, so the object is not destroyed
    // under the running work.
    if (logOff* panel = gameObject()->GetComponent<logOff>(); panel && panel->isSigningOut()) return;
    // Destroys only after the panel has really left the stack, so a repeated close ends here.
    if (!close_.CloseAll(Hub(), gameObject())) return;
    eng::Destroy(gameObject());
}

}  // namespace qm
