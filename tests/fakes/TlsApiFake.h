// An HTTPS service as an in-process cpp-httplib fake on a free loopback port, with a certificate of a
// TestCa: the SMS service and the WeChat API in the sign-in tests. Each path answers a scripted reply
// (default: 200 with an empty body); every request is recorded with its headers, its form and its body.
// SignedBy checks a recorded request's signature version 4 as the SMS service does.
//
//   qmtest::TlsApiFake sms(ca);
//   sms.SetReply("/", {200, R"({"Code":"OK"})"});
#pragma once
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "fakes/TestCa.h"
#include "platform/net/ObjectStorageClient.h"

namespace qmtest {

class TlsApiFake {
public:
    struct Reply {
        int status = 200;
        std::string body;
    };
    struct Received {
        std::string method, path, target, body;
        std::multimap<std::string, std::string> headers, params;
        std::string Header(const std::string& name) const {
            for (const auto& [k, v] : headers)
                if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
            return "";
        }
        std::string Param(const std::string& name) const {
            auto it = params.find(name);
            return it == params.end() ? "" : it->second;
        }
    };

    explicit TlsApiFake(const TestCa& ca) : svr_(ca.cert().c_str(), ca.key().c_str()) {
        auto handle = [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mu_);
            Received got{q.method, q.path, q.target, q.body, {}, {}};
            for (const auto& [k, v] : q.headers) got.headers.emplace(k, v);
            for (const auto& [k, v] : q.params) got.params.emplace(k, v);
            received_.push_back(got);
            auto it = replies_.find(q.path);
            const Reply reply = it == replies_.end() ? Reply{} : it->second;
            r.status = reply.status;
            r.set_content(reply.body, "application/json; charset=utf-8");
        };
        svr_.Post(".*", handle);
        svr_.Get(".*", handle);
        svr_.set_keep_alive_max_count(1);  // close after each reply: stop() need not wait out keep-alive
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~TlsApiFake() {
        svr_.stop();
        thread_.join();
    }
    TlsApiFake(const TlsApiFake&) = delete;
    TlsApiFake& operator=(const TlsApiFake&) = delete;

    bool valid() const { return svr_.is_valid(); }
    void SetReply(const std::string& path, Reply reply) {
        std::lock_guard<std::mutex> lock(mu_);
        replies_[path] = std::move(reply);
    }
    std::vector<Received> received() {
        std::lock_guard<std::mutex> lock(mu_);
        return received_;
    }
    std::vector<Received> received(const std::string& path) {
        std::lock_guard<std::mutex> lock(mu_);
        std::vector<Received> out;
        for (const auto& r : received_)
            if (r.path == path) out.push_back(r);
        return out;
    }
    std::string base() const { return "https://127.0.0.1:" + std::to_string(port_); }

    // Whether the request carries a valid signature of that key for that region and service over its
    // content type, host, body hash and date, and its body hash is the body's.
    static bool SignedBy(const Received& r, const std::string& keyId, const std::string& secret,
                         const std::string& region, const std::string& service) {
        eng::sigv4::Request s;
        s.method = r.method;
        s.canonicalUri = r.path;
        s.payloadHash = eng::sigv4::Sha256Hex(r.body);
        if (r.Header("X-Amz-Content-Sha256") != s.payloadHash) return false;
        s.headers = {{"content-type", r.Header("Content-Type")},
                     {"host", r.Header("Host")},
                     {"x-amz-content-sha256", s.payloadHash},
                     {"x-amz-date", r.Header("X-Amz-Date")}};
        return r.Header("Authorization") ==
               eng::sigv4::Authorization(keyId, secret, region, service, r.Header("X-Amz-Date"), s);
    }

private:
    httplib::SSLServer svr_;
    std::thread thread_;
    std::mutex mu_;
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
    int port_ = 0;
};

}  // namespace qmtest
