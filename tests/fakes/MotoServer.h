// moto_server as the object store, started on a free loopback port for one test suite (a process of
// its own), with one IAM user whose access key signs the requests. Its signature checks are on after
// Start(); SetChecking(false) makes it answer anonymous and mis-signed requests as an open store does.
//
//   static void SetUpTestSuite() { moto.Start(); }
//   static void TearDownTestSuite() { moto.Stop(); }
//   void SetUp() override {
//       if (!moto.available()) GTEST_SKIP() << moto.why();
//       ASSERT_TRUE(moto.running()) << moto.why();
//   }
#pragma once
#include <arpa/inet.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/ObjectStorageClient.h"

namespace qmtest {

inline int FreeLoopbackPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

class MotoServer {
public:
    // Starts moto, makes the user and its key and the bucket. running() tells whether all went well.
    void Start(const std::string& bucket) {
        if (std::system("command -v moto_server >/dev/null 2>&1") != 0) {
            why_ = "moto_server is not on PATH: the object-storage requests are not tested";
            return;
        }
        int port = FreeLoopbackPort();
        if (port == 0) {
            why_ = "no loopback port was free for moto_server";
            return;
        }
        available_ = true;
        std::string p = std::to_string(port);
        pid_ = fork();
        if (pid_ == 0) {  // only exec-safe calls here
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execlp("moto_server", "moto_server", "-H", "127.0.0.1", "-p", p.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        endpoint_ = "http://127.0.0.1:" + p;
        // Waits for the server to listen (it is a separate process starting up).
        std::string user;
        for (int i = 0; i < 400 && user.empty(); ++i) {
            user = Post(endpoint_ + "/", "Action=CreateUser&UserName=qm&Version=2010-05-08");
            if (user.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string key = Post(endpoint_ + "/", "Action=CreateAccessKey&UserName=qm&Version=2010-05-08");
        Post(endpoint_ + "/",
             "Action=PutUserPolicy&UserName=qm&PolicyName=all&Version=2010-05-08&PolicyDocument=" +
                 FormEscape(R"({"Version":"2012-10-17","Statement":[{"Effect":"Allow","Action":"*","Resource":"*"}]})"));
        SetChecking(true);
        keyId_ = eng::XmlElementText(key, "AccessKeyId");
        secret_ = eng::XmlElementText(key, "SecretAccessKey");
        if (keyId_.empty()) {
            why_ = "moto_server did not start or gave no access key at " + endpoint_;
            return;
        }
        auto r = Client().CreateBucket(bucket);
        if (!r.ok) why_ = "creating the bucket failed: " + r.Describe();
        else ready_ = true;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        ready_ = false;
    }

    // moto_server is on this machine (a failure to start it then is a test failure, not a skip).
    bool available() const { return available_; }
    bool running() const { return ready_; }
    const std::string& why() const { return why_; }
    // moto checks signatures only when told to (its IAM set-up above runs unchecked).
    void SetChecking(bool on) { Post(endpoint_ + "/moto-api/reset-auth", on ? "0" : "inf", false); }
    eng::ObjectStorageClient Client() const { return Client(secret_); }
    eng::ObjectStorageClient Client(const std::string& secret) const {
        return eng::ObjectStorageClient(endpoint_, keyId_, secret, "us-east-1");
    }
    const std::string& endpoint() const { return endpoint_; }
    const std::string& keyId() const { return keyId_; }
    const std::string& secret() const { return secret_; }

private:
    static std::size_t Collect(char* d, std::size_t size, std::size_t n, void* user) {
        static_cast<std::string*>(user)->append(d, size * n);
        return size * n;
    }
    // A set-up call to moto. The Authorization header only routes the call to IAM; set-up runs unchecked.
    static std::string Post(const std::string& url, const std::string& form, bool toIam = true) {
        CURL* c = curl_easy_init();
        std::string out;
        // Not a form for moto's own API: it reads the raw body.
        curl_slist* h = curl_slist_append(
            nullptr, toIam ? "Authorization: AWS4-HMAC-SHA256 Credential=setup/20250101/us-east-1/iam/aws4_request, "
                             "SignedHeaders=host, Signature=0"
                           : "Content-Type: text/plain");
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, h);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, form.c_str());
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &out);
        curl_easy_setopt(c, CURLOPT_TIMEOUT, 10L);
        CURLcode rc = curl_easy_perform(c);
        curl_slist_free_all(h);
        curl_easy_cleanup(c);
        return rc == CURLE_OK ? out : "";
    }
    static std::string FormEscape(const std::string& s) {
        char* e = curl_easy_escape(nullptr, s.c_str(), static_cast<int>(s.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    }

    pid_t pid_ = -1;
    bool available_ = false, ready_ = false;
    std::string endpoint_, keyId_, secret_, why_;
};

}  // namespace qmtest
