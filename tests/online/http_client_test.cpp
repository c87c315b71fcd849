// The HTTP client against an in-process cpp-httplib server on a free loopback port: form order and
// encoding, GET of text and bytes, file reads, errors (dead port, error status, missing file), routines
// waiting for a request, dispose; then the makers' server actions' exact forms and endpoints.
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/net/HttpClient.h"
#include "online/MakersServer.h"
#include "shell/InitSet.h"
#include "support/TestWorld.h"

namespace {

using eng::HttpRequest;

struct Received {
    std::string method, path, body, contentType;
};

// A loopback server; "/gate" answers only once the test opens the gate.
class FakeServer {
public:
    FakeServer() {
        auto record = [this](const httplib::Request& q) {
            std::lock_guard<std::mutex> lock(mu_);
            received_.push_back({q.method, q.path, q.body, q.get_header_value("Content-Type")});
        };
        // Registered before the catch-all: the first matching route answers.
        svr_.Post("/moved", [record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_redirect("/form", 307);
        });
        svr_.Post("/gate", [this](const httplib::Request&, httplib::Response& r) { Gate(r); });
        svr_.Get("/moved", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/text"); });
        svr_.Post(".*", [this, record](const httplib::Request& q, httplib::Response& r) {
            record(q);
            r.set_content(reply, "text/plain; charset=utf-8");
        });
        svr_.Get("/text", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello 世界", "text/plain; charset=utf-8");
        });
        svr_.Get("/bytes", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string("\0\x01\xff\x7f", 4), "application/octet-stream");
        });
        svr_.Get("/fail", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("boom", "text/plain");
        });
        svr_.Get("/gate", [this](const httplib::Request&, httplib::Response& r) { Gate(r); });
        svr_.set_keep_alive_max_count(1);  // close after each reply: stop() need not wait out keep-alive
        port = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost (this cpp-httplib has no wait_until_ready).
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~FakeServer() {
        Open();
        svr_.stop();
        thread_.join();
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mu_);
        open_ = true;
        cv_.notify_all();
    }
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mu_);
        return received_;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    int port = 0;
    std::string reply = "ok";

private:
    void Gate(httplib::Response& r) {
        std::unique_lock<std::mutex> lock(mu_);
        cv_.wait(lock, [this] { return open_; });
        r.set_content("through", "text/plain");
    }

    httplib::Server svr_;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool open_ = false;
    std::vector<Received> received_;
};

// A loopback port nothing listens on.
int DeadPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

class Fetcher : public eng::Component {
    QM_COMPONENT(Fetcher, eng::Component)
public:
    static void Bind(eng::ClassBinder<Fetcher>&) {}
    eng::Routine Fetch(std::shared_ptr<HttpRequest> req) {
        req->Send();
        auto w = eng::WaitFor(req);
        co_await w;
        resumedWith = req->text();
        resumed = true;
        req->Dispose();
    }
    bool resumed = false;
    std::string resumedWith;
};

class HttpClientTest : public qmtest::WorldTest {
protected:
    void TearDown() override { eng::AppConfig::Clear(); }

    // Frames until the request is done; between frames waits for socket activity, not for a clock.
    bool StepUntilDone(const std::shared_ptr<HttpRequest>& req, int maxFrames = 500) {
        auto& http = world.engine().Service<eng::HttpService>();
        for (int i = 0; i < maxFrames && !req->isDone(); ++i) {
            http.WaitForActivity(20);
            world.Step();
        }
        return req->isDone();
    }
    std::shared_ptr<HttpRequest> Run(std::shared_ptr<HttpRequest> req) {
        if (req->state() == HttpRequest::State::Created) req->Send();
        EXPECT_TRUE(StepUntilDone(req)) << req->url();
        return req;
    }

    FakeServer server;
};

TEST_F(HttpClientTest, PostSendsFieldsInOrderPercentEncoded) {
    server.reply = "已收到";
    auto req = Run(HttpRequest::PostForm(server.base() + "/form",
                                         {{"z", "中文"}, {"a", "x&y=z"}, {"m", "a b+c"}, {"empty", ""}}));
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->status(), 200);
    EXPECT_EQ(req->text(), "已收到");
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].method, "POST");
    EXPECT_EQ(got[0].path, "/form");
    EXPECT_EQ(got[0].body, "z=%E4%B8%AD%E6%96%87&a=x%26y%3Dz&m=a%20b%2Bc&empty=");
    EXPECT_EQ(got[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpClientTest, GetReadsTextAndBytes) {
    auto text = Run(HttpRequest::Get(server.base() + "/text"));
    EXPECT_FALSE(text->failed()) << text->error();
    EXPECT_EQ(text->text(), "hello 世界");
    auto bytes = Run(HttpRequest::Get(server.base() + "/bytes"));
    ASSERT_EQ(bytes->bytes().size(), 4u);
    EXPECT_EQ(bytes->bytes()[0], 0);
    EXPECT_EQ(bytes->bytes()[2], 0xff);
    EXPECT_FLOAT_EQ(bytes->progress(), 1.f);
}

TEST_F(HttpClientTest, FileUrlReadsALocalFile) {
    const std::string path = world.folder() + "/bh.zip";
    std::ofstream(path, std::ios::binary) << std::string("PK\x03\x04\0data", 9);
    auto req = Run(HttpRequest::Get("file://" + path));
    EXPECT_FALSE(req->failed()) << req->error();
    EXPECT_EQ(req->text(), std::string("PK\x03\x04\0data", 9));
    EXPECT_EQ(req->status(), 0);
}

TEST_F(HttpClientTest, FailuresAreReportedNotThrown) {
    struct Case {
        std::string name;
        std::shared_ptr<HttpRequest> req;
        long status;
        std::string body;
    };
    std::vector<Case> cases = {
        {"dead port", HttpRequest::Get("http://127.0.0.1:" + std::to_string(DeadPort()) + "/text"), 0, ""},
        {"post to dead port",
         HttpRequest::PostForm("http://127.0.0.1:" + std::to_string(DeadPort()) + "/", {{"action", "x"}}), 0, ""},
        {"error status", HttpRequest::Get(server.base() + "/fail"), 500, "boom"},
        {"not found", HttpRequest::Get(server.base() + "/nothing"), 404, ""},
        {"missing file", HttpRequest::Get("file://" + world.folder() + "/none.zip"), 0, ""},
        {"no url", HttpRequest::PostForm("", {{"action", "x"}}), 0, ""},
        {"file by post", HttpRequest::PostForm("file://" + world.folder() + "/x", {}), 0, ""},
    };
    for (auto& c : cases) {
        Run(c.req);
        EXPECT_TRUE(c.req->failed()) << c.name;
        EXPECT_FALSE(c.req->error().empty()) << c.name;
        EXPECT_EQ(c.req->status(), c.status) << c.name;
        EXPECT_EQ(c.req->text(), c.body) << c.name;
    }
    EXPECT_EQ(cases[2].req->error(), "HTTP 500");
}

TEST_F(HttpClientTest, RoutineResumesOnlyOnceTheReplyIsIn) {
    Fetcher* f = nullptr;
    world.Build([&] { f = eng::Object::Create("fetch")->AddComponent<Fetcher>(); });
    auto req = HttpRequest::Get(server.base() + "/gate");
    f->StartCoroutine(f->Fetch(req));
    world.Step(20);
    EXPECT_FALSE(f->resumed);
    EXPECT_EQ(req->state(), HttpRequest::State::Running);
    server.Open();
    ASSERT_TRUE(StepUntilDone(req));
    world.Step();
    EXPECT_TRUE(f->resumed);
    EXPECT_EQ(f->resumedWith, "through");
    EXPECT_EQ(req->state(), HttpRequest::State::Disposed);
    EXPECT_EQ(world.engine().Service<eng::HttpService>().running(), 0u);
}

TEST_F(HttpClientTest, DisposeAbortsARunningRequestAndIsSafeTwice) {
    auto req = HttpRequest::Get(server.base() + "/gate");
    req->Send();
    world.Step(3);
    ASSERT_EQ(req->state(), HttpRequest::State::Running);
    req->Dispose();
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->failed());
    EXPECT_EQ(req->state(), HttpRequest::State::Disposed);
    EXPECT_EQ(world.engine().Service<eng::HttpService>().running(), 0u);
    req->Dispose();
    req->Send();  // a disposed request does not start again
    EXPECT_EQ(req->state(), HttpRequest::State::Disposed);
    server.Open();
    world.Step(3);
}

TEST(HttpServiceTeardown, AbortsRunningRequests) {
    FakeServer server;
    std::shared_ptr<HttpRequest> req;
    {
        qmtest::TestWorld world;
        req = HttpRequest::Get(server.base() + "/gate");
        req->Send();
        world.Step(2);
    }
    EXPECT_TRUE(req->isDone());
    EXPECT_TRUE(req->failed());
    req->Dispose();
}

// ---- Time-outs and redirects ----

// A loopback port whose accept queue is full: the kernel drops further connection attempts, so a
// connect hangs until its time-out.
class FullBacklog {
public:
    FullBacklog() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        listen(listener_, 0);
        for (int& fd : fillers_) {
            fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        }
    }
    ~FullBacklog() {
        for (int fd : fillers_) close(fd);
        close(listener_);
    }
    int port = 0;

private:
    int listener_ = -1;
    int fillers_[4] = {};
};

TEST_F(HttpClientTest, APeerThatNeverAnswersEndsInTheErrorPath) {
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"httpLowSpeedSeconds": 1, "httpConnectTimeoutMs": 300})"));
    FullBacklog backlog;
    struct Case {
        const char* name;
        std::shared_ptr<HttpRequest> req;
        const char* error;  // a fragment of the message
    };
    const std::vector<Case> cases = {
        {"GET answered never", HttpRequest::Get(server.base() + "/gate"), "too slow"},
        {"POST answered never", HttpRequest::PostForm(server.base() + "/gate", {{"a", "b"}}), "too slow"},
        {"connect that hangs", HttpRequest::Get("http://127.0.0.1:" + std::to_string(backlog.port) + "/"), "Failed to connect"},
    };
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : cases) c.req->Send();
    for (const auto& c : cases) {
        ASSERT_TRUE(StepUntilDone(c.req)) << c.name << ": still waits";
        EXPECT_TRUE(c.req->failed()) << c.name;
        EXPECT_NE(c.req->error().find(c.error), std::string::npos) << c.name << ": " << c.req->error();
        EXPECT_EQ(c.req->status(), 0) << c.name;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
    EXPECT_EQ(world.engine().Service<eng::HttpService>().running(), 0u);
}

TEST_F(HttpClientTest, AFormPostFollowsNoRedirect) {
    auto post = Run(HttpRequest::PostForm(server.base() + "/moved", {{"phoneNumber", "13800000000"}}));
    EXPECT_TRUE(post->failed());
    EXPECT_EQ(post->status(), 307);
    EXPECT_EQ(post->error(), "HTTP 307 redirect not followed");
    auto got = server.received();
    ASSERT_EQ(got.size(), 1u) << "the form was sent again";
    EXPECT_EQ(got[0].path, "/moved");
    // A GET on plain http still follows.
    auto get = Run(HttpRequest::Get(server.base() + "/moved"));
    EXPECT_FALSE(get->failed()) << get->error();
    EXPECT_EQ(get->text(), "hello 世界");
}

TEST_F(HttpClientTest, AGetOverTlsFollowsOnlyToTls) {
    const std::string d = world.folder();
    const std::string make = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1"
                             " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                             d + "/key.pem -out " + d + "/cert.pem >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << "openssl could not make a test certificate";
    httplib::SSLServer tls((d + "/cert.pem").c_str(), (d + "/key.pem").c_str());
    ASSERT_TRUE(tls.is_valid());
    const int port = tls.bind_to_any_port("127.0.0.1");
    const std::string tlsBase = "https://127.0.0.1:" + std::to_string(port);
    const std::string clear = server.base() + "/text";
    tls.Get("/to-clear", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(clear); });
    tls.Get("/to-tls", [&](const httplib::Request&, httplib::Response& r) { r.set_redirect(tlsBase + "/secure"); });
    tls.Get("/secure", [](const httplib::Request&, httplib::Response& r) { r.set_content("secure", "text/plain"); });
    tls.set_keep_alive_max_count(1);
    std::thread serving([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"caBundle": ")" + d + R"(/cert.pem"})"));

    auto toClear = Run(HttpRequest::Get(tlsBase + "/to-clear"));
    auto toTls = Run(HttpRequest::Get(tlsBase + "/to-tls"));
    tls.stop();
    serving.join();

    EXPECT_TRUE(toClear->failed());
    EXPECT_EQ(toClear->error(), "Redirect to another protocol refused");
    EXPECT_NE(toClear->text(), "hello 世界");
    EXPECT_FALSE(toTls->failed()) << toTls->error();
    EXPECT_EQ(toTls->text(), "secure");
}

// ---- The makers' server ----

TEST_F(HttpClientTest, MakersActionsPostTheirExactFormsToTheirEndpoints) {
    qm::InitSet::url = server.base() + "/main/";
    qm::InitSet::urlb = server.base() + "/second/";
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"usageReportUrl": ")" + server.base() + R"(/usage/"})"));
    struct Case {
        std::function<std::shared_ptr<HttpRequest>()> send;
        std::string path, body;
    };
    const std::vector<Case> cases = {
        {[] { return qm::makers::RegisterLogin("13800000000"); }, "/main/", "action=registerlogin&phoneNumber=13800000000"},
        {[] { return qm::makers::ChangeAccount("13800000000", "oAbc-_9"); }, "/main/",
         "action=changeacc&ophoneNumber=13800000000&nphoneNumber=oAbc-_9"},
        {[] { return qm::makers::DeleteUser("13800000000"); }, "/main/", "action=delet_user&phoneNumber=13800000000"},
        {[] { return qm::makers::ContactUs("a@b.cn", "你好 & a=b"); }, "/second/",
         "action=contact_us&email=a%40b.cn&content=%E4%BD%A0%E5%A5%BD%20%26%20a%3Db"},
        {[] { return qm::makers::HandleUpdate("web|1.0"); }, "/second/", "action=handleupdate2&handls=web%7C1.0"},
        {[] { return qm::makers::UsageReport("web|1.0|x"); }, "/usage/", "action=anastability&ana=web%7C1.0%7Cx"},
    };
    for (const auto& c : cases) {
        auto req = Run(c.send());
        EXPECT_FALSE(req->failed()) << c.body << ": " << req->error();
        req->Dispose();
    }
    auto got = server.received();
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(got[i].path, cases[i].path) << cases[i].body;
        EXPECT_EQ(got[i].body, cases[i].body);
    }
}

TEST_F(HttpClientTest, MakersRepliesAreReadExactly) {
    EXPECT_TRUE(qm::makers::IsLoginReply("登录成功"));
    EXPECT_TRUE(qm::makers::IsLoginReply("注册成功"));
    EXPECT_FALSE(qm::makers::IsLoginReply("error"));
    EXPECT_TRUE(qm::makers::IsChangeAccountReply("updated successfully ---- 139", "139"));
    EXPECT_FALSE(qm::makers::IsChangeAccountReply("updated successfully ---- 139 ", "139"));
    EXPECT_TRUE(qm::makers::IsDeleteReply("succeed"));
    EXPECT_FALSE(qm::makers::IsDeleteReply("succeed\n"));
}

TEST_F(HttpClientTest, NoLogLineOrErrorCarriesAFieldValue) {
    const std::string secret = "SECRET-13899990000";
    qm::InitSet::url = server.base() + "/main/?token=" + secret;
    qm::InitSet::urlb = "http://127.0.0.1:" + std::to_string(DeadPort()) + "/?token=" + secret;
    auto ok = Run(qm::makers::RegisterLogin(secret));
    auto dead = Run(qm::makers::ContactUs(secret, secret));
    auto noUrl = Run(qm::makers::UsageReport(secret));
    EXPECT_TRUE(dead->failed());
    EXPECT_TRUE(noUrl->failed());
    for (const auto& r : {ok, dead, noUrl}) EXPECT_EQ(r->error().find(secret), std::string::npos) << r->error();
    for (const auto& line : world.log().Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

}  // namespace
