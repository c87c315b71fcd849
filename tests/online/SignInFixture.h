// The world of the sign-in tests: a scene canvas with the hub and the update check, the makers' server
// fake (accounts, update check, event-log seeding), the SMS service and the WeChat API over HTTPS with
// a test CA as the CA bundle, and aiosmtpd as both sender mailboxes.
#pragma once
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "online/ComBoScript.h"
#include "online/PhoneVerify.h"
#include "online/UpdateMessage.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "fakes/MakersServerFake.h"
#include "fakes/MotoServer.h"
#include "fakes/SmtpServerFake.h"
#include "fakes/TestCa.h"
#include "fakes/TlsApiFake.h"
#include "support/TestWorld.h"

namespace qmtest {

// Two lifetimes meet here. The CA, its directory and the mail fake are static and last for a whole
// suite, while the makers' server, the SMS and WeChat fakes and the scene are made anew for each
// test. The program learns their addresses only through InitSet and the configuration, so the
// fakes must be up before SetUp loads the configuration and builds the hub.
class SignInTest : public WorldTest {
protected:
    static constexpr const char* kKeyId = "AKIDSIGNINTEST";
    static constexpr const char* kSecret = "SECRET-sign-in-0123456789";
    static constexpr const char* kRegion = "cn-test-1";
    static constexpr const char* kService = "sms";
    static constexpr const char* kReviewPhone = "19900000000";
    static constexpr const char* kMailUser = "sender1@example.com";
    static constexpr const char* kMailPassword = "Pw9oWsSnO6tEzX4l";

    static void SetUpTestSuite() {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = (std::filesystem::temp_directory_path() / ("qm-signin-" + std::to_string(getpid()))).string();
        caReady_ = ca_.Make(dir_);
        // Without a CA the mail fake is not started; SetUp then fails each test with the CA's own
        // reason.
        if (caReady_) smtp_.Start(dir_ + "/smtp", ca_, kMailUser, kMailPassword);
    }
    static void TearDownTestSuite() {
        smtp_.Stop();
        // With an error_code remove_all does not throw, so a directory that was never made does
        // not end the run.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void SetUp() override {
        ASSERT_TRUE(caReady_) << ca_.why();
        // Both pointers depend on caReady_ and are null or set together, so the one null check
        // covers wechat_ too.
        ASSERT_TRUE(sms_ && sms_->valid() && wechat_->valid()) << "the TLS fakes did not start";
        qm::StartScene::isSelectLanCN = true;
        LoadConfig();
        qm::InitSet::url = server.url("/main/");
        qm::InitSet::urlb = server.url("/second/");
        qm::InitSet::urlqorv = server.url("/bucket/");
        qm::InitSet::accId = kKeyId;
        qm::InitSet::accSecret = kSecret;
        qm::InitSet::wad = "wx-app-id";
        qm::InitSet::wst = "wx-app-secret";
        server.SetReply("registerlogin", {200, "登录成功"});
        world.Build([&] {
            root = eng::Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<qm::CanvasScene>();
            root->AddComponent<qm::ComBoScript>();
        });
    }
    void TearDown() override { eng::AppConfig::Clear(); }

    // The configuration from the fields below.
    void LoadConfig() {
        // Cleared first, because a test may change one of the fields and call this again after
        // SetUp.
        eng::AppConfig::Clear();
        // A printf template: user and password are joined in here, and box() fills in the port and
        // the TLS mode. A percent sign in them would be read as a conversion and a quote would end
        // the JSON string, so a test that changes mailPassword must use neither.
        const std::string mailbox = R"({"host": "127.0.0.1", "port": %d, "tls": "%s", "user": ")" +
                                    std::string(kMailUser) + R"(", "password": ")" + mailPassword + "\"}";
        auto box = [&](int port, const char* tls) {
            char buf[512];
            std::snprintf(buf, sizeof buf, mailbox.c_str(), port, tls);
            return std::string(buf);
        };
        // Both mailboxes share one account and differ in port and TLS mode, STARTTLS first. A
        // non-empty smsEndpoint replaces the SMS fake's address.
        ASSERT_TRUE(eng::AppConfig::LoadText(
            R"({"caBundle": ")" + ca_.ca() + R"(", "httpConnectTimeoutMs": 2000, "httpLowSpeedSeconds": 1,
              "sms": {"endpoint": ")" + (smsEndpoint.empty() ? sms_->base() + "/" : smsEndpoint) + R"(", "region": ")" + kRegion + R"(", "service": ")" + kService +
            R"(", "signName": "奎尔签名", "templateCode": "SMS_4711"},
              "reviewAccount": {"phone": ")" + kReviewPhone + R"(", "code": ")" + reviewCode + R"("},
              "wechatApiHost": ")" + wechat_->base() + R"(",
              "mailboxes": [)" + box(smtp_.starttls, "starttls") + ", " + box(smtp_.implicit, "implicit") + "]}"));
    }

    // A panel as the settings screen opens it: instantiated under the scene canvas.
    eng::Object* Open(const std::string& path) {
        eng::Object* o = eng::Resources::Instantiate(eng::Resources::Load(path), root->transform());
        // EXPECT rather than ASSERT, which needs a function returning void; the caller can
        // therefore receive null.
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    qm::PhoneVerify* OpenSignIn() {
        eng::Object* o = Open("Prefabs/PhoneVerify");
        return o ? o->GetComponent<qm::PhoneVerify>() : nullptr;
    }

    // Frames until `done`; between frames waits for socket activity or lets a worker thread run, so
    // a reply costs few frames of game time.
    template <class F>
    bool StepUntil(F done, double wallSeconds = 15) {
        auto& http = world.engine().Service<eng::HttpService>();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        // The condition is asked before the first frame, so one that already holds costs no game
        // time. The limit is wall time, which keeps a reply that never comes from hanging the run.
        while (!done() && std::chrono::steady_clock::now() < limit) {
            if (http.running()) http.WaitForActivity(20);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        return done();
    }

    std::string PromptText() const {
        // A prompt that was destroyed reads like one that was never shown: the text is empty.
        eng::Object* o = hub->ShowingMsgClone.live();
        auto* p = o ? o->GetComponent<qm::PromptMsgButton>() : nullptr;
        return p ? p->showMsgText->text : "";
    }
    bool OnStack(const eng::Object* o) const { return hub->IsOnStack(o); }
    // Null when the path or the component is missing. Type() does not check for that.
    static eng::InputField* FieldAt(eng::Object* panel, const std::string& path) {
        eng::Transform* t = panel->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<eng::InputField>() : nullptr;
    }
    static void Type(eng::InputField* f, const std::string& text) {
        f->SetText(text);
        f->EndEdit();
    }
    static bool Shown(const eng::Ref<eng::InputField>& f) { return f.live() && f->gameObject()->activeSelf(); }
    static bool Loading(qm::PhoneVerify* pv) { return pv->LoadingG.live() && pv->LoadingG->activeSelf(); }

    // The code of the newest SMS ("{code:NNNN}"), or empty.
    std::string LastSmsCode() {
        auto got = sms_->received("/");
        if (got.empty()) return "";
        const std::string p = got.back().Param("TemplateParam");
        // "{code:" has 6 characters and the closing brace 1. For "{code:1234}", 11 characters
        // long, this takes 11 - 7 = 4 from position 6, giving "1234". The size check also keeps
        // the unsigned subtraction from wrapping on a short text.
        return p.size() > 7 ? p.substr(6, p.size() - 7) : "";
    }
    // The subject and the decoded body of the newest mail.
    static std::pair<std::string, std::string> LastMail() {
        const std::string mail = smtp_.LastMail();
        const auto s = mail.find("Subject: ");
        const auto split = mail.find("\r\n\r\n");
        if (s == std::string::npos || split == std::string::npos) return {};
        std::string subject;
        // The folded header runs until a line that does not start with a space.
        for (auto p = s + 9, e = mail.find("\r\n", p); e != std::string::npos; p = e + 3, e = mail.find("\r\n", p)) {
            // e stands on the line break and e + 2 on the first character of the next line. If
            // that is a space, p = e + 3 steps over break and space, so the folded pieces join
            // without a gap.
            subject += mail.substr(p, e - p);
            if (mail.compare(e + 2, 1, " ") != 0) break;
        }
        // The 4 skips the blank line between header and body. The whole rest is decoded as one
        // Base64 text.
        return {DecodeHeader(subject), Unbase64(mail.substr(split + 4))};
    }
    static std::string EventLog() {
        // A missing file gives an empty string, which tests use to show that no record was
        // written.
        std::ifstream f(qm::UpdateMessage::FilePath(), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    static inline std::string dir_;
    static inline TestCa ca_;
    static inline bool caReady_ = false;
    static inline SmtpServerFake smtp_;

    // Settings that a test may change before LoadConfig().
    std::string smsEndpoint;  // empty: the SMS fake
    std::string mailPassword = kMailPassword;
    std::string reviewCode = "246810";

    MakersServerFake server;
    // Member initialisers run for every test, after SetUpTestSuite, so caReady_ already has its
    // final value.
    std::unique_ptr<TlsApiFake> sms_ = caReady_ ? std::make_unique<TlsApiFake>(ca_) : nullptr;
    std::unique_ptr<TlsApiFake> wechat_ = caReady_ ? std::make_unique<TlsApiFake>(ca_) : nullptr;
    eng::Object* root = nullptr;
    qm::CanvasScene* hub = nullptr;
};

}  // namespace qmtest
