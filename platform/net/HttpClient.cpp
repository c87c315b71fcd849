/*
 * Runs HTTP transfers without blocking, several at once, on one libcurl multi handle. Send passes
 * a request to HttpService::Start, which builds its easy handle and keeps a shared reference in
 * running_, so the request outlives its caller's pointer while libcurl uses it. Each Devices phase
 * Poll moves the transfers on, and CollectReply appends body pieces to the request. A transfer
 * ends through Finish, Fail or Dispose, which record the error, release the handles and then call
 * Complete. An easy handle must leave the multi handle before Release cleans it up.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "platform/engine/AppConfig.h"

namespace eng {

namespace {

// Reached from both EncodeForm and the HttpService constructor, as a form may be encoded before a
// service exists.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}


}  // namespace

std::string EncodeForm(const FormFields& fields) {
    GlobalInit();
    // The escaped text is allocated by libcurl, so it is copied and freed here; a failed escape
    // becomes empty text.
    auto escape = [](const std::string& s) {
        // The handle argument is ignored by libcurl since 7.82.
        char* e = curl_easy_escape(nullptr, s.data(), static_cast<int>(s.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    };
    std::string body;
    for (const auto& [name, value] : fields) {
        // Testing the body for emptiness is enough, since the first pair leaves at least "="
        // behind even when its name and value are empty.
        if (!body.empty()) body += '&';
        body += escape(name);
        body += '=';
        body += escape(value);
    }
    return body;
}

// The reply body, held to the request's cap: returning short makes libcurl end the transfer.
std::size_t CollectReply(char* data, std::size_t size, std::size_t count, void* user) {
    auto* req = static_cast<HttpRequest*>(user);
    const std::size_t n = size * count;
    // With a cap of 100 and 90 bytes held, a piece of 20 makes 110 and is refused whole, while a
    // piece of 10 reaches exactly 100 and is kept.
    if (req->maxBytes_ > 0 && req->data_.size() + n > req->maxBytes_) {
        req->overflow_ = true;
        return 0;
    }
    req->data_.append(data, n);
    return n;
}

// ---- HttpRequest ----

HttpRequest::HttpRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)) {}

HttpRequest::~HttpRequest() { Release(); }

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const FormFields& fields) {
    return std::shared_ptr<HttpRequest>(new HttpRequest("POST", std::move(url), EncodeForm(fields)));
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body) {
    return std::shared_ptr<HttpRequest>(new HttpRequest("POST", std::move(url), std::move(body)));
}

void HttpRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    if (state_ == State::Created) requestHeaders_.emplace_back(name, value);
}

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest("GET", std::move(url), ""));
}

// With no engine the request completes as failed at once, so a routine waiting for it still
// resumes. shared_from_this needs a shared_ptr owner, which the three factory functions provide.
void HttpRequest::Send() {
    if (state_ != State::Created) return;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Fail("No engine to run the request");
        return;
    }
    engine->Service<HttpService>().Start(shared_from_this());
}

void HttpRequest::Dispose() {
    if (state_ == State::Disposed) return;
    auto keep = shared_from_this();  // the service may hold the last other reference
    if (state_ == State::Running) {
        // The handle leaves the multi handle here, before Release below cleans it up.
        if (service_) service_->Remove(this);
        error_ = "Request aborted";
        // Completes with the error already set, so a waiting routine sees failed(). A request that
        // was not sent is disposed without completing.
        Complete();
    }
    Release();
    state_ = State::Disposed;
    data_.clear();
    data_.shrink_to_fit();
}

// Ends a request that could not start or whose service is shutting down. Handles go first and
// Complete comes last, so whoever waits finds the final state and error.
void HttpRequest::Fail(std::string error) {
    Release();
    error_ = std::move(error);
    if (state_ != State::Disposed) state_ = State::Done;
    Complete();
}

// Called by Poll once the easy handle is out of the multi handle. The status and redirect count
// are read before Release, because they live in that handle.
void HttpRequest::Finish(int curlCode, const char* errorBuffer) {
    auto code = static_cast<CURLcode>(curlCode);
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_RESPONSE_CODE, &status);
    status_ = status;
    long redirects = 0;
    curl_easy_getinfo(static_cast<CURL*>(easy_), CURLINFO_REDIRECT_COUNT, &redirects);
    // The first matching cause wins. A redirect count above 0 tells a refused redirect from a
    // first URL with an unsupported scheme, and the size limit comes before the general libcurl
    // error because a short return from CollectReply shows up there as a plain write error.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && redirects > 0)
        error_ = "Redirect to another protocol refused";
    else if (overflow_ || code == CURLE_FILESIZE_EXCEEDED)
        error_ = "reply larger than " + std::to_string(maxBytes_) + " bytes";
    else if (code != CURLE_OK)
        error_ = (errorBuffer && *errorBuffer) ? errorBuffer : curl_easy_strerror(code);
    else if (status_ >= 400)
        error_ = "HTTP " + std::to_string(status_);
    else if (status_ >= 300)  // an unfollowed redirect is not the reply that was asked for
        error_ = "HTTP " + std::to_string(status_) + " redirect not followed";
    // An oversized reply is dropped; after other failures the bytes that arrived stay readable
    // through text().
    if (overflow_ || code == CURLE_FILESIZE_EXCEEDED) data_.clear();
    Release();
    state_ = State::Done;
    Complete();
}

// The easy handle goes before the header list it points to. Clearing the pointers makes a second
// call harmless, such as the destructor's after Finish.
void HttpRequest::Release() {
    if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
    if (headers_) curl_slist_free_all(static_cast<curl_slist*>(headers_));
    easy_ = nullptr;
    headers_ = nullptr;
    service_ = nullptr;
}

// ---- HttpService ----

HttpService::HttpService(Engine&) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpService::~HttpService() {
    // The loop walks a local list, so a change to running_ while a request completes cannot
    // disturb it.
    auto running = std::move(running_);
    for (auto& req : running) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(req->easy_));
        req->Fail("Request aborted");
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// On failure the request has already completed with an error when this returns false. On success
// running_ holds a reference until Poll or Remove drops it.
bool HttpService::Start(const std::shared_ptr<HttpRequest>& req) {
    CURL* curl = multi_ ? curl_easy_init() : nullptr;
    if (!curl) {
        req->Fail("libcurl could not start a request");
        return false;
    }
    req->easy_ = curl;
    req->errorBuffer_[0] = '\0';
    const bool post = req->method_ == "POST";
    curl_easy_setopt(curl, CURLOPT_URL, req->url_.c_str());
    // Poll reads this pointer back to find which request a finished handle belongs to.
    curl_easy_setopt(curl, CURLOPT_PRIVATE, req.get());
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // libcurl keeps the pointer and may write up to 256 bytes during the transfer, so the buffer
    // is a member of the request and not a local.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, req->errorBuffer_);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, post ? "http,https" : "http,https,file");
    // A form re-sent elsewhere could leave TLS with an account id in it: a POST follows nothing. A GET
    // that started on TLS stays on it.
    if (!post) {
        const bool tls = req->url_.rfind("https:", 0) == 0;
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, tls ? "https" : "http,https");
    }
    // A peer that accepts and then says nothing must end in the caller's error path, not wait for good.
    auto setting = [](const char* key, int def) {
        const int v = AppConfig::GetInt(key, def);
        return static_cast<long>(v > 0 ? v : def);
    };
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, setting("httpConnectTimeoutMs", kDefaultConnectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, setting("httpLowSpeedSeconds", kDefaultLowSpeedSeconds));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string caBundle = AppConfig::GetString("caBundle");
    if (!caBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CollectReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, req.get());
    if (req->timeoutMs_ > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, req->timeoutMs_);
    // This refuses a reply early when its announced length is over the cap; CollectReply catches
    // one that announces no length.
    if (req->maxBytes_ > 0)
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req->maxBytes_));
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : req->requestHeaders_) headers = curl_slist_append(headers, (name + ": " + value).c_str());
    if (post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets a body with zero bytes go out whole. libcurl does not copy
        // POSTFIELDS, so requestBody_ must stay unchanged until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req->requestBody_.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, req->requestBody_.c_str());
        // No "Expect: 100-continue" round trip for larger forms.
        headers = curl_slist_append(headers, "Expect:");
    }
    if (headers) {
        // Stored before the handle is added, so that Fail below frees the list together with the
        // easy handle.
        req->headers_ = headers;
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), curl) != CURLM_OK) {
        req->Fail("libcurl could not start a request");
        return false;
    }
    // Set only after the add succeeded: Dispose calls Remove for running requests alone, and those
    // are known to be in the multi handle.
    req->service_ = this;
    req->state_ = HttpRequest::State::Running;
    running_.push_back(req);
    return true;
}

void HttpService::Remove(HttpRequest* req) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(req->easy_));
    req->service_ = nullptr;
    auto it = std::find_if(running_.begin(), running_.end(), [req](const auto& r) { return r.get() == req; });
    if (it != running_.end()) running_.erase(it);
}

void HttpService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Devices && !running_.empty()) Poll();
}

void HttpService::Poll() {
    auto* multi = static_cast<CURLM*>(multi_);
    int still = 0;
    curl_multi_perform(multi, &still);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        HttpRequest* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        auto it = std::find_if(running_.begin(), running_.end(), [raw](const auto& r) { return r.get() == raw; });
        // A handle whose request is no longer listed is passed over, as raw may not be used then.
        if (it == running_.end()) continue;
        // This copy keeps the request alive after the erase, which may drop the last other
        // reference.
        auto req = *it;
        running_.erase(it);
        const CURLcode code = msg->data.result;  // msg is invalid after the handle is removed
        curl_multi_remove_handle(multi, msg->easy_handle);
        req->Finish(code, req->errorBuffer_);
    }
    for (auto& req : running_) {
        curl_off_t now = 0, total = 0;
        curl_easy_getinfo(static_cast<CURL*>(req->easy_), CURLINFO_SIZE_DOWNLOAD_T, &now);
        curl_easy_getinfo(static_cast<CURL*>(req->easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // The total is -1 while the length is unknown and may be 0, so both are skipped. 250 of
        // 1000 bytes reports 0.25.
        if (total > 0) req->SetProgress(static_cast<float>(now) / static_cast<float>(total));
    }
}

void HttpService::WaitForActivity(int timeoutMs) {
    if (running_.empty() || !multi_) return;
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeoutMs, nullptr);
}

}  // namespace eng
