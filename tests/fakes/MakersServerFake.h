// The makers' server as an in-process cpp-httplib fake on a free loopback port, shared by the online
// tests. It answers the form POSTs per "action" with a scripted reply (status and body, or a stall that
// holds the reply until the fake is released or stopped) and records every form. It also answers GETs
// as a public storage bucket does: the text of a stored object, 404 for a missing one, or a scripted
// status for every GET.
//
//   qmtest::MakersServerFake server;
//   server.SetReply("handleupdate2", {200, "3,x,0,6.1.5,0|"});
//   qm::InitSet::urlb = server.url("/second/");
//   server.SetObject("/bucket/usereventrecords/13800000000.txt", "old records");
#pragma once
#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qmtest {

class MakersServerFake {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool stall = false;  // answer only once Release() is called (or the fake stops)
    };
    struct Form {
        std::string path, action;
        std::multimap<std::string, std::string> fields;
        std::string body;  // as sent, fields in order
        std::string Field(const std::string& name) const {
            auto it = fields.find(name);
            return it == fields.end() ? "" : it->second;
        }
    };

    MakersServerFake() {
        svr_.Post(".*", [this](const httplib::Request& q, httplib::Response& r) {
            Reply reply;
            {
                std::unique_lock<std::mutex> lock(mu_);
                Form f{q.path, q.get_param_value("action"), {}, q.body};
                for (const auto& [k, v] : q.params) f.fields.emplace(k, v);
                forms_.push_back(f);
                auto it = replies_.find(f.action);
                reply = it == replies_.end() ? Reply{} : it->second;
                if (reply.stall) cv_.wait(lock, [this] { return released_; });
            }
            r.status = reply.status;
            r.set_content(reply.body, "text/plain; charset=utf-8");
        });
        svr_.Get(".*", [this](const httplib::Request& q, httplib::Response& r) {
            std::lock_guard<std::mutex> lock(mu_);
            gets_.push_back(q.target);  // as sent, still percent-encoded
            auto it = objects_.find(q.path);
            if (getStatus_) {
                r.status = getStatus_;
                r.set_content("scripted failure", "text/plain");
            } else if (it == objects_.end()) {
                r.status = 404;
                r.set_content("<Error><Code>NoSuchKey</Code></Error>", "application/xml");
            } else {
                r.set_content(it->second, "text/plain; charset=utf-8");
            }
        });
        svr_.set_keep_alive_max_count(1);  // close after each reply: stop() need not wait out keep-alive
        port_ = svr_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost (this cpp-httplib has no wait_until_ready).
        while (!svr_.is_running()) std::this_thread::yield();
    }
    ~MakersServerFake() {
        Release();
        svr_.stop();
        thread_.join();
    }
    MakersServerFake(const MakersServerFake&) = delete;
    MakersServerFake& operator=(const MakersServerFake&) = delete;

    // The reply to every later form of that action (default: 200 with an empty body).
    void SetReply(const std::string& action, Reply reply) {
        std::lock_guard<std::mutex> lock(mu_);
        replies_[action] = std::move(reply);
    }
    // Lets stalled replies go (and every later one answers at once).
    void Release() {
        std::lock_guard<std::mutex> lock(mu_);
        released_ = true;
        cv_.notify_all();
    }
    // A public object at that path ("/bucket/key").
    void SetObject(const std::string& path, std::string text) {
        std::lock_guard<std::mutex> lock(mu_);
        objects_[path] = std::move(text);
    }
    // Every GET answers this status (0: objects as stored).
    void SetGetStatus(int status) {
        std::lock_guard<std::mutex> lock(mu_);
        getStatus_ = status;
    }

    std::vector<Form> forms() {
        std::lock_guard<std::mutex> lock(mu_);
        return forms_;
    }
    std::vector<Form> forms(const std::string& action) {
        std::lock_guard<std::mutex> lock(mu_);
        std::vector<Form> out;
        for (const Form& f : forms_)
            if (f.action == action) out.push_back(f);
        return out;
    }
    // The request targets of the GETs, as sent (percent-encoded).
    std::vector<std::string> gets() {
        std::lock_guard<std::mutex> lock(mu_);
        return gets_;
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

private:
    httplib::Server svr_;
    std::thread thread_;
    std::mutex mu_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, Reply> replies_;
    std::map<std::string, std::string> objects_;
    int getStatus_ = 0;
    std::vector<Form> forms_;
    std::vector<std::string> gets_;
    int port_ = 0;
};

}  // namespace qmtest
