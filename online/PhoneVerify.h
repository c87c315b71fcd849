// The code sign-in, on the sign-in panel "Prefabs/PhoneVerify" (beside PhoneVerify2) and on the account
// panel "Prefabs/logOff" (beside logOff). It sends a verification code by SMS or by mail, checks the
// typed code on the device, and registers or signs in the verified id at the makers' main endpoint
// ("registerlogin"), or moves the stored account to it ("changeacc"). Only an id the endpoint accepted
// is stored. On the account panel a matching code hands the id to logOff for the account's deletion.
//
// The device check only keeps a stranger from typing someone else's number into this app; the makers'
// server takes the id on trust (its protocol has no code in it), so the sign-in is only as safe as the
// server's own check of codes.
//
// Panel start (when created): on the open-panel stack; without network "您没有连接网络！" and closed;
// a cool-down left by an earlier panel resumes at 20 s (SMS) or 5 s (mail) when it had more, else a new
// code may go out at once. Codes come from OpenSSL's random source; none is logged.
//
// Handlers (template bindings): "OnSendPhoneCode" (InputField), "OnCommitCode", "OnSendEmailCode"
// (InputField), "OnCommitCodeMail", "OnLogOffSendCode" (InputField), "OnLogOffCommitCode" (InputField),
// "OnClose" (also the back key's). Message: "SetScr" (SettingsScr, the screen that opened the panel).
// Timers: "SendCountdown", "SendCountdownMail" (every 1 s, first call at once), "codeMailStrRestart"
// (300 s). Routines: LoginResult, update_data, OnUpdateMessage, the two sends' waits.
// Sends: "loginSucceed" (account id) to SetScr; the update check's re-run on the root's ComBoScript;
// event records through the UpdateMessage of the panel's object; "OnLoadScenes" ("SceneMR_PS") to the
// hub. Keys: writes "phoneNumber", "ischat"; reads "_phoneNumber".
// Configuration: "reviewAccount.phone", "reviewAccount.code", "sms.endpoint", "sms.region",
// "sms.service", "sms.signName", "sms.templateCode"; InitSet::url, accId, accSecret.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "shell/CanvasScene.h"

namespace eng {
class InputField;
class Text;
}  // namespace eng

namespace qm {

class SettingsScr;

class PhoneVerify : public eng::Component {
    QM_COMPONENT(PhoneVerify, eng::Component)
public:
    static void Bind(eng::ClassBinder<PhoneVerify>& b);

    // ---- Process-wide: seconds left of the resend cool-downs (outlive the panels) ----
    static int Countdown;
    static int CountdownMail;

    // ---- Template fields ----
    eng::Ref<eng::InputField> verifyCodeIF;      // SMS code, hidden until a code went out
    eng::Ref<eng::InputField> verifyCodeMailIF;  // mail code, likewise
    eng::Ref<eng::Text> SendVerifyCodeText;      // labels of the two send buttons
    eng::Ref<eng::Text> SendVerifyCodeMailText;
    eng::Ref<eng::Object> LoadingG;
    eng::Ref<SettingsScr> SetScr;  // the settings screen that opened the panel, or none

    // ---- State of the panel ----
    std::string phoneNumber;  // the id being signed in
    bool isChat = false;      // the sign-in came from WeChat

    static constexpr const char* kAccountKey = "phoneNumber";
    static constexpr const char* kChatKey = "ischat";
    static constexpr const char* kNicknameKey = "nickname";
    static constexpr const char* kLastAccountKey = "_phoneNumber";
    static constexpr const char* kNoNetworkText = "您没有连接网络！";
    static constexpr const char* kBadAddressText = "邮箱格式有误！";
    static constexpr const char* kSendErrorText = "发送出错：";
    static constexpr const char* kWrongCodeText = "验证码错误！";
    static constexpr const char* kVerifiedText = "验证成功！";
    static constexpr const char* kLoginNetworkText = "网络小差，请重试！";
    static constexpr const char* kChangeNetworkText = "网络小差！请重试";
    static constexpr const char* kWrongAccountText = "账号错误或没有使用此账号登录！";
    static constexpr const char* kResendText = "重新发送";
    static constexpr int kMailCodeSeconds = 300;

    void OnSendPhoneCode(eng::InputField* ifi);
    void OnCommitCode();
    void OnSendEmailCode(eng::InputField* ifi);
    void OnCommitCodeMail();
    void OnLogOffSendCode(eng::InputField* ifi);
    void OnLogOffCommitCode(eng::InputField* ifi);
    // Leaves the stack and destroys the panel; a second call does nothing. Refused while the account
    // panel's sign-out or deletion runs (it ends in a scene load that nothing may cancel).
    void OnClose();
    // A WeChat openid to sign in (from PhoneVerify2).
    void LoginChat(std::string pn);

    // Timers.
    void SendCountdown();
    void SendCountdownMail();
    void codeMailStrRestart();

    // The "SetScr" message.
    void SetSettingsScreen(SettingsScr* scr);

    // "1000".."9998" from OpenSSL's random source; empty when the source fails.
    static std::string MakeCode();
    // At least 8 characters with "@" and ".com".
    static bool IsMailAccepted(const std::string& address);
    // The mail: subject and body with the code and 151 characters of filler.
    static std::string MailSubject(const std::string& code);
    static std::string MailBody(const std::string& code, const std::string& filler);
    // 151 characters from the digits, eleven spaces and the letters a to t.
    static std::string MakeFiller();

    // Whether a code has gone out on that channel (read by tests; the codes themselves stay private).
    bool hasSmsCode() const { return !codeStr_.empty(); }
    bool hasMailCode() const { return !codeMailStr_.empty(); }

    void Awake() override;

private:
    eng::Routine OnSendPhoneCode2(std::string phone, std::string code);
    eng::Routine OnSendEmailCode2(std::string subject, std::string body, std::string address);
    // The typed code against the expected one of its channel (at least 4 characters); a match signs
    // in the id that code went to.
    void Commit(const eng::Ref<eng::InputField>& field, const std::string& expected, const std::string& id);
    eng::Routine LoginResult();
    void Result(const std::string& reply);
    eng::Routine OnUpdateMessage(std::string reply);
    eng::Routine update_data(std::string pn);
    // One event record through the UpdateMessage of the panel's object; ends when it is written.
    eng::Routine Record(std::string msg, std::string pn);
    void StoreAccount(const std::string& pn);
    void AfterAccepted();
    void Tick(int& count, eng::Text* label, const char* timer);
    void ShowLoading(bool show);
    void Show(const eng::Ref<eng::InputField>& field);
    void Prompt(const std::string& text);
    CanvasScene* Hub() const;

    std::string codeStr_, codePhone_;      // the expected SMS code and the number it went to
    std::string codeMailStr_, codeMail_;   // the expected mail code and the address it went to
    PanelClose close_;
};

}  // namespace qm
