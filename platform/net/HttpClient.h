// The HTTP client: one request object per call, in the shape of the engine's web request.
//
//   auto req = eng::HttpRequest::PostForm(url, {{"action", "registerlogin"}, {"phoneNumber", id}});
//   req->Send();
//   auto w = eng::WaitFor(req);
//   co_await w;
//   if (req->failed()) ... req->error() ... else ... req->text() ...
//   req->Dispose();
//
// Request headers (SetRequestHeader, before Send) go out as given; a POST made with Post carries its
// own body and Content-Type header (signed requests, whose headers must be exactly what was signed).
//
// Requests run on libcurl's multi interface, driven from the main thread by HttpService at the frame's
// Devices phase, so a routine resumes at the first routine step after the transfer ended. GET also
// reads local files through "file:///" + absolute path. A request fails on a transport error (no
// connection, unreadable file, a time-out below), an HTTP status of 400 or more, or a redirect that is
// not followed; the body is kept either way.
//
// Redirects: a form POST follows none (a 3xx reply fails); a GET follows up to 5, from https to https
// only. Time-outs, from the configuration: "httpConnectTimeoutMs" to connect (default 10 s), and
// "httpLowSpeedSeconds" (default 30 s): a transfer that moves less than one byte a second for that
// long fails. Values of 0 or less read as the default; no request waits for good.
//
// Nothing here logs: URLs may carry tokens and forms carry account ids. TLS checks stay on; the CA
// bundle is the configuration's "caBundle" when set; libcurl's verbose trace stays off.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace eng {

class HttpService;

inline constexpr int kDefaultConnectTimeoutMs = 10000;
inline constexpr int kDefaultLowSpeedSeconds = 30;

using FormFields = std::vector<std::pair<std::string, std::string>>;

// "name=value&..." in the given order, names and values percent-encoded by libcurl.
std::string EncodeForm(const FormFields& fields);

class HttpRequest : public AsyncOperation, public std::enable_shared_from_this<HttpRequest> {
public:
    enum class State { Created, Running, Done, Disposed };

    // A POST of a URL-encoded form, fields in this order.
    static std::shared_ptr<HttpRequest> PostForm(std::string url, const FormFields& fields);
    // A POST of `body` as given; the caller sets its Content-Type with SetRequestHeader.
    static std::shared_ptr<HttpRequest> Post(std::string url, std::string body);
    // A GET of http(s) or a "file:///" read.
    static std::shared_ptr<HttpRequest> Get(std::string url);

    ~HttpRequest() override;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Starts the transfer on the current engine's HttpService. Only once; later calls do nothing.
    void Send();
    // A header sent with the request ("Name", "value"); only before Send (later calls do nothing).
    // A second header of the same name is sent as well. Never logged.
    void SetRequestHeader(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& requestHeaders() const { return requestHeaders_; }
    // Before Send: the whole transfer ends as failed after this long (0 = no limit beyond the
    // configuration's connect and low-speed limits).
    void SetTimeoutMs(long ms) { if (state_ == State::Created) timeoutMs_ = ms > 0 ? ms : 0; }
    // Before Send: a reply body longer than this fails the request ("reply larger than N bytes") and is
    // not kept (0 = no cap).
    void SetMaxResponseBytes(std::size_t bytes) { if (state_ == State::Created) maxBytes_ = bytes; }
    // Aborts a running transfer (it completes as failed) and frees the body. Safe in every state.
    void Dispose();

    State state() const { return state_; }
    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    const std::string& body() const { return requestBody_; }

    // After completion:
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }   // empty on success
    long status() const { return status_; }               // 0 for file reads and transport errors
    const std::string& text() const { return data_; }
    std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(data_.data()), data_.size()};
    }

private:
    friend class HttpService;
    friend std::size_t CollectReply(char* data, std::size_t size, std::size_t count, void* user);
    HttpRequest(std::string method, std::string url, std::string body);
    void Finish(int curlCode, const char* errorBuffer);
    void Fail(std::string error);
    void Release();

    std::string method_, url_, requestBody_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    State state_ = State::Created;
    std::string data_, error_;
    long status_ = 0;
    long timeoutMs_ = 0;
    std::size_t maxBytes_ = 0;
    bool overflow_ = false;
    void* easy_ = nullptr;       // CURL*
    void* headers_ = nullptr;    // curl_slist*
    HttpService* service_ = nullptr;
    char errorBuffer_[256] = {};
};

// Owns the curl multi handle and the running requests; polls them at FramePhase::Devices.
class HttpService : public EngineService {
public:
    explicit HttpService(Engine&);
    ~HttpService() override;
    HttpService(const HttpService&) = delete;
    HttpService& operator=(const HttpService&) = delete;

    void OnPhase(FramePhase phase) override;
    std::size_t running() const { return running_.size(); }
    // Waits up to this long for socket activity of the running requests, without driving them
    // (tests call it between frames so a loopback peer gets its turn without busy stepping).
    void WaitForActivity(int timeoutMs);

private:
    friend class HttpRequest;
    bool Start(const std::shared_ptr<HttpRequest>& req);
    void Remove(HttpRequest* req);
    void Poll();

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<HttpRequest>> running_;
};

}  // namespace eng
