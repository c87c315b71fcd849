// The WeChat sign-in of the sign-in panel "Prefabs/PhoneVerify", beside PhoneVerify. It asks the app's
// WeChat bridge (Android classes reached through the Android bridge) for WeChat's authorisation, lets
// through only the answer that carries the state of the latest attempt, exchanges the code for a token
// and the openid, fetches the nickname, and hands the openid to PhoneVerify.LoginChat.
//
// The state is drawn from OpenSSL's random source per attempt and is unset before the first one, so an
// answer before any attempt never matches. Every end without a hand-over hides LoadingG. Neither the
// code, the token nor the app secret is logged.
//
// Handlers: "Onbutton_login", "Onbutton_login2", "WXLoginCallBack" (string, the bridge's answer).
// Requests (POSTs of URL-encoded forms to the configuration's "wechatApiHost"):
//   "/sns/oauth2/access_token?" with appid, secret, code, grant_type = "authorization_code";
//   "/sns/userinfo?access_token=" + token + "&openid=" + openid (both escaped), with an empty form.
// Keys: writes "nickname"; reads "phoneNumber".
#pragma once
#include <optional>
#include <string>

#include "platform/device/AndroidBridge.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/net/HttpClient.h"

namespace qm {

class PhoneVerify2 : public eng::Component {
    QM_COMPONENT(PhoneVerify2, eng::Component)
public:
    static void Bind(eng::ClassBinder<PhoneVerify2>& b);

    eng::Ref<eng::Object> LoadingG;
    eng::JavaObjectPtr _pluginActivity;  // the bridge object, made when the panel starts
    std::optional<std::string> testCode;  // the state of the latest attempt

    static constexpr const char* kCancelledText = "用户取消";
    static constexpr const char* kDeniedText = "用户拒绝";
    static constexpr const char* kFailedText = "登录失败，请重试！";
    static constexpr const char* kChangeAskText = "即将变更账号";
    static constexpr const char* kApiHostKey = "wechatApiHost";

    void Onbutton_login();
    void Onbutton_login2();
    void WXLoginCallBack(std::string str);

    void Awake() override;

private:
    struct ApiReply {
        bool failed = true;
        std::string text;
    };
    // Posts the form and waits for the reply, which it leaves in `out`.
    eng::Routine Post(std::string url, eng::FormFields fields, std::shared_ptr<ApiReply> out);
    eng::Routine sendsns(std::string code);
    eng::Routine getmore(std::string accTok, std::string openid);
    void ShowLoading(bool show);
    void Prompt(const std::string& text);
};

}  // namespace qm
