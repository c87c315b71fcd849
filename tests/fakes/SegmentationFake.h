// The two segmentation services as one in-process cpp-httplib fake on a free loopback port. Each POST
// takes the next scripted answer (none queued: the standing one, success) and is recorded with its
// headers and body; GETs serve stored result pictures (404 for others).
//
//   qmtest::SegmentationFake fake;
//   fake.SetResult("/result/cut.png", pngBytes);
//   fake.Queue(Answer::ServiceError(400, "InvalidImage.Content"));
//   fake.Queue(Answer::Success(fake.url("/result/cut.png")));
#pragma once
#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qmtest {

class SegmentationFake {
public:
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;  // answer only once Release() is called (or the fake stops)
        // The first service's replies.
        static Answer Success(const std::string& imageUrl) {
            return {200, R"({"RequestId":"r1","Data":{"ImageURL":")" + imageUrl + R"("}})", false};
        }
        static Answer ServiceError(int status, const std::string& code) {
            return {status, R"({"RequestId":"r2","Code":")" + code + R"(","Message":"scripted"})", false};
        }
        static Answer NoData() { return {200, R"({"RequestId":"r3"})", false}; }
        static Answer Stall() { return {200, "", true}; }
        static Answer Raw(int status, std::string body) { return {status, std::move(body), false}; }
    };
    struct Upload {
        std::string path, body;
        std::multimap<std::string, std::string> headers;
        std::string Header(const std::string& name) const {
            auto it = headers.find(name);
            return it == headers.end() ? "" : it->second;
        }
    };

    SegmentationFake() {
        svr_.Post(".*", [this](const httplib::Request& q, httplib::Response& r) {
            Answer a;
            {
                std::unique_lock<std::mutex> lock(mu_);
                Upload u{q.path, q.body, {}};
                for (const auto& [k, v] : q.headers) u.headers.emplace(k, v);
                uploads_.push_back(std::move(u));
                if (!answers_.empty()) {
                    a = answers_.front();
                    answers_.pop_front();
                } else {
                    a = standing_;
                }
                if (a.stall) cv_.wait(lock, [this] { return released_; });
            }
            r.status = a.status;
            r.set_content(a.body, "application/json");
        });
        svr_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mu_);
            gets_.push_back(q.path);
            auto it = results_.find(q.path);
            if (it == results_.end()) {
                r.status = 404;
                r.set_content("not found", "text/plain");
            } else {
                r.set_content(it->second, "image/png");
            }
        });
        svr_.set_keep_alive_max_count(1);
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~SegmentationFake() {
        Release();
        svr_.stop();
        thread_.join();
    }
    SegmentationFake(const SegmentationFake&) = delete;
    SegmentationFake& operator=(const SegmentationFake&) = delete;

    std::string url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void Queue(Answer a) {
        std::lock_guard<std::mutex> lock(mu_);
        answers_.push_back(std::move(a));
    }
    void SetStanding(Answer a) {
        std::lock_guard<std::mutex> lock(mu_);
        standing_ = std::move(a);
    }
    void SetResult(const std::string& path, const std::string& bytes) {
        std::lock_guard<std::mutex> lock(mu_);
        results_[path] = bytes;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mu_);
        released_ = true;
        cv_.notify_all();
    }
    std::vector<Upload> uploads() const {
        std::lock_guard<std::mutex> lock(mu_);
        return uploads_;
    }
    std::vector<std::string> gets() const {
        std::lock_guard<std::mutex> lock(mu_);
        return gets_;
    }

private:
    httplib::Server svr_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
    std::deque<Answer> answers_;
    Answer standing_ = Answer::NoData();
    std::map<std::string, std::string> results_;
    std::vector<Upload> uploads_;
    std::vector<std::string> gets_;
};

}  // namespace qmtest
