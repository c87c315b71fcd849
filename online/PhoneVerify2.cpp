/*
 * Runs the WeChat sign-in as a chain from a button click to the PhoneVerify on the same object.
 * Awake has to run first, because it makes the bridge object that takes the Login call and names
 * the method that gets the answer. A click stores a fresh testCode and passes it to the bridge;
 * WXLoginCallBack hands the answer to sendsns, which trades it for a token and openid, and getmore
 * then fetches the nickname and passes the openid on. Both requests go through Post, which leaves
 * its result in a shared ApiReply.
 */
#include "online/PhoneVerify2.h"

#include <nlohmann/json.hpp>

#include "online/PhoneVerify.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ObjectStorageClient.h"
#include "platform/net/SecureRandom.h"
#include "platform/ui/Button.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"

namespace qm {

namespace {

// The text members of a JSON object reply; false when it is no object or one of them is no text.
bool ReadMembers(const std::string& reply, std::initializer_list<std::pair<const char*, std::string*>> members) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object, so
    // the next test covers it too.
    auto j = nlohmann::json::parse(reply, nullptr, false);
    if (!j.is_object()) return false;
    for (const auto& [name, out] : members) {
        auto it = j.find(name);
        // Members read before the failing one have already been written, so callers use the
        // outputs only after true.
        if (it == j.end() || !it->is_string()) return false;
        *out = it->get<std::string>();
    }
    return true;
}

std::string ApiUrl(const std::string& path) {
    // Trailing slashes go because the paths begin with one: "host//" and "/sns/userinfo" give
    // "host/sns/userinfo".
    std::string host = eng::AppConfig::GetString(PhoneVerify2::kApiHostKey);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host + path;
}

}  // namespace

void PhoneVerify2::Bind(eng::ClassBinder<PhoneVerify2>& b) {
    b.Method("Onbutton_login", &PhoneVerify2::Onbutton_login)
        .Method("Onbutton_login2", &PhoneVerify2::Onbutton_login2)
        .Method("WXLoginCallBack", &PhoneVerify2::WXLoginCallBack);
}

void PhoneVerify2::Awake() {
    _pluginActivity = std::make_shared<eng::AndroidJavaObject>(eng::AndroidBridgeService::kWechatClass);
    _pluginActivity->Call("initSensor", eng::AndroidBridge::currentActivity(), InitSet::wad);
    // The answer is addressed by object name and method name, so this string has to match the one
    // registered in Bind.
    eng::AndroidJavaClass(eng::AndroidBridgeService::kWechatEntryClass)
        .CallStatic(eng::AndroidBridgeService::kWechatSetTarget, gameObject()->name(), std::string("WXLoginCallBack"));
}

void PhoneVerify2::ShowLoading(bool show) {
    if (eng::Object* g = LoadingG.live()) g->SetActive(show);
}

void PhoneVerify2::Prompt(const std::string& text) {
    if (CanvasScene* hub = CanvasScene::Of(this)) hub->OnPromptMsgButton(text);
    else eng::Log::Warning("ddd PhoneVerify2: no CanvasScene; prompt not shown: " + text);
}

void PhoneVerify2::Onbutton_login() {
    // A stored account means the sign-in would replace it, so the user is asked first; without one
    // the sign-in starts at once.
    if (!eng::Prefs::HasKey(PhoneVerify::kAccountKey)) {
        Onbutton_login2();
        return;
    }
    CanvasScene* hub = CanvasScene::Of(this);
    if (!hub) {
        eng::Log::Warning("ddd PhoneVerify2.Onbutton_login(): no CanvasScene to ask through");
        return;
    }
    // The prompt can outlive this panel, so the listener holds a Ref and checks that it is still
    // live before going on.
    eng::Ref<PhoneVerify2> self(this);
    if (eng::Button* b = hub->OnPromptMsgButton2(kChangeAskText, "取消", "继续"))
        b->onClick.AddListener(self, [self] {
            if (PhoneVerify2* p = self.live()) p->Onbutton_login2();
        });
}

void PhoneVerify2::Onbutton_login2() {
    auto state = eng::SecureRandomInt(0, 99999999);
    if (!state) {
        eng::Log::Error("ddd PhoneVerify2: the random source failed; no WeChat sign-in");
        return;
    }
    ShowLoading(true);
    // Stored before Login is called, so the answer finds it. A new attempt overwrites it, and a
    // late answer to the previous one then fails the comparison in sendsns.
    testCode = std::to_string(*state);
    if (_pluginActivity) _pluginActivity->Call("Login", *testCode);
}

void PhoneVerify2::WXLoginCallBack(std::string str) {
    // These two texts are the bridge's refusals; everything else, "-1" included, is judged in
    // sendsns.
    if (str == kCancelledText || str == kDeniedText) {
        ShowLoading(false);
        return;
    }
    StartCoroutine(sendsns(str));
}

// The parameters are taken by value because the routine outlives the call that made it. ApiReply
// starts as failed, so a reply that was never filled in reads as a failure.
eng::Routine PhoneVerify2::Post(std::string url, eng::FormFields fields, std::shared_ptr<ApiReply> out) {
    auto req = eng::HttpRequest::PostForm(url, fields);
    req->Send();
    auto w = eng::WaitFor(req);
    co_await w;
    out->failed = req->failed();
    out->text = req->text();
    req->Dispose();
}

eng::Routine PhoneVerify2::sendsns(std::string code) {
    const auto comma = code.find(',');
    // The answer has the form state,code with an optional further part. With testCode "123", the
    // answer "123,abc,zh" has commas at 3 and 7, so authCode is the 3 characters from position 4,
    // "abc".
    if (code == "-1" || comma == std::string::npos || !testCode || code.substr(0, comma) != *testCode) {
        ShowLoading(false);
        co_return;
    }
    const auto second = code.find(',', comma + 1);
    const std::string authCode = code.substr(comma + 1, second == std::string::npos ? std::string::npos : second - comma - 1);
    auto token = std::make_shared<ApiReply>();
    eng::FormFields form = {
        {"appid", InitSet::wad}, {"secret", InitSet::wst}, {"code", authCode}, {"grant_type", "authorization_code"}};
    eng::Routine tokenRequest = Post(ApiUrl("/sns/oauth2/access_token?"), form, token);
    co_await std::move(tokenRequest);
    // A reference into token, which this routine keeps alive to its end.
    const std::string& reply = token->text;
    if (token->failed) {
        ShowLoading(false);
        co_return;
    }
    // A reply that arrived but names no openid is a refusal by WeChat and is shown to the user; a
    // failed request above only hides the loading display.
    if (reply.find("openid") == std::string::npos) {
        Prompt(kFailedText);
        ShowLoading(false);
        co_return;
    }
    std::string openid, accTok;
    if (!ReadMembers(reply, {{"openid", &openid}, {"access_token", &accTok}})) {
        ShowLoading(false);
        co_return;
    }
    co_await eng::WaitForSeconds(0.1f);
    StartCoroutine(getmore(accTok, openid));
}

eng::Routine PhoneVerify2::getmore(std::string accTok, std::string openid) {
    auto info = std::make_shared<ApiReply>();
    // Both values are escaped so that a character such as "&" or "=" in them cannot split the
    // query.
    const std::string url = ApiUrl("/sns/userinfo?access_token=" + eng::sigv4::UriEncode(accTok, false) +
                                   "&openid=" + eng::sigv4::UriEncode(openid, false));
    eng::Routine infoRequest = Post(url, {}, info);
    co_await std::move(infoRequest);
    const std::string& reply = info->text;
    if (info->failed) {
        ShowLoading(false);
        co_await eng::WaitForSeconds(0.1f);
        co_return;
    }
    if (reply.find("nickname") == std::string::npos) {
        Prompt(kFailedText);
        ShowLoading(false);
        co_await eng::WaitForSeconds(0.1f);
        co_return;
    }
    std::string nickname;
    if (!ReadMembers(reply, {{"nickname", &nickname}})) {
        ShowLoading(false);
        co_return;
    }
    // Written before the hand-over, so the nickname is already stored when LoginChat runs.
    eng::Prefs::SetString(PhoneVerify::kNicknameKey, nickname);
    co_await eng::WaitForSeconds(0.1f);
    if (PhoneVerify* pv = gameObject()->GetComponent<PhoneVerify>()) pv->LoginChat(openid);
    else eng::Log::Warning("ddd PhoneVerify2: no PhoneVerify beside it; the WeChat account is not signed in");
    co_await eng::WaitForSeconds(0.1f);
}

}  // namespace qm
