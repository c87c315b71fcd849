/*
 * Reads and writes objects over HTTP with AWS Signature Version 4, first as blocking calls and
 * then as background jobs. ObjectStorageClient's methods each fill a Call and pass it to Perform,
 * which signs it, runs one libcurl transfer on the calling thread and sorts the outcome into a
 * StorageResult. ObjectStorageService runs such a call on a thread per job. The worker and OnPhase
 * share the job's progress and result under its mutex, and the operation the caller waits on is
 * updated in OnPhase alone.
 */
#include "platform/net/ObjectStorageClient.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"

namespace eng {

namespace sigv4 {

// Two lowercase digits per byte, high half first, so byte 0xAF gives "af". Reading the bytes as
// unsigned char keeps the shifted value within 0 to 15.
std::string Hex(std::string_view raw) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(raw.size() * 2);
    for (unsigned char c : raw) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The digest is 32 bytes, so the text has 64 characters. Empty input is valid and has its own
// hash, which a GET signs as its payload hash.
std::string Sha256Hex(std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
    return Hex(std::string_view(reinterpret_cast<const char*>(md), len));
}

// Returns the 32 raw bytes, not hex, because SigningKey feeds each result in as the next key. They
// may include zero bytes, hence the string built with an explicit length.
std::string HmacSha256(std::string_view key, std::string_view data) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), md, &len);
    return std::string(reinterpret_cast<const char*>(md), len);
}

// Works on bytes, so each byte of a UTF-8 character gets its own escape. With keepSlash "a b/c"
// becomes "a%20b/c", without it "a%20b%2Fc". The digits are uppercase, as the signature scheme
// asks, unlike those of Hex.
std::string UriEncode(std::string_view text, bool keepSlash) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '.' || c == '_' || c == '~' || (keepSlash && c == '/');
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

namespace {

// The cast to unsigned char matters, as std::tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Trims the value and folds runs of spaces into one, as the canonical headers require.
std::string FoldValue(const std::string& v) {
    std::string out;
    // A gap is only remembered here and written before the next visible character. Leading and
    // trailing gaps thus vanish, and "  a   b " becomes "a b".
    bool space = false;
    for (char c : v) {
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The one source of header order for both SignedHeaders and CanonicalRequest, which must agree.
// The stable sort keeps headers of the same name in the order they were given.
std::vector<std::pair<std::string, std::string>> Canonical(const Request& r) {
    std::vector<std::pair<std::string, std::string>> h;
    for (const auto& [name, value] : r.headers) h.emplace_back(Lower(name), FoldValue(value));
    std::stable_sort(h.begin(), h.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return h;
}

}  // namespace

// Lists the lowercase names in sorted order, for example "host;x-amz-content-sha256;x-amz-date"
// for the headers Perform signs.
std::string SignedHeaders(const Request& r) {
    std::string out;
    for (const auto& [name, value] : Canonical(r)) {
        if (!out.empty()) out += ';';
        out += name;
    }
    return out;
}

// The parts and their line breaks are fixed by the signature scheme, and the server rebuilds the
// same text to compare. canonicalUri is used as given, so it must be encoded already.
std::string CanonicalRequest(const Request& r) {
    std::string out = r.method + "\n" + r.canonicalUri + "\n" + r.canonicalQuery + "\n";
    for (const auto& [name, value] : Canonical(r)) out += name + ":" + value + "\n";
    // Each header line ended with its own line break, so this one makes the blank line that closes
    // the header block.
    out += "\n" + SignedHeaders(r) + "\n" + r.payloadHash;
    return out;
}

std::string StringToSign(const std::string& amzDate, const std::string& scope, const std::string& canonicalRequest) {
    return "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + Sha256Hex(canonicalRequest);
}

// Each step keys the next, which ties the result to one day, region and service. The order must
// stay as it is, and date is the eight-digit day, not the full time.
std::string SigningKey(const std::string& secret, const std::string& date, const std::string& region,
                       const std::string& service) {
    std::string k = HmacSha256("AWS4" + secret, date);
    k = HmacSha256(k, region);
    k = HmacSha256(k, service);
    return HmacSha256(k, "aws4_request");
}

// For amzDate "20270101T125500Z", region "us-east-1" and service "s3" the day is "20270101" and
// the scope "20270101/us-east-1/s3/aws4_request". The same scope goes into the signed text and the
// header, and the secret itself enters only the key derivation.
std::string Authorization(const std::string& accessKeyId, const std::string& secret, const std::string& region,
                          const std::string& service, const std::string& amzDate, const Request& r) {
    std::string date = amzDate.substr(0, 8);
    std::string scope = date + "/" + region + "/" + service + "/aws4_request";
    std::string toSign = StringToSign(amzDate, scope, CanonicalRequest(r));
    std::string signature = Hex(HmacSha256(SigningKey(secret, date, region, service), toSign));
    return "AWS4-HMAC-SHA256 Credential=" + accessKeyId + "/" + scope + ", SignedHeaders=" + SignedHeaders(r) +
           ", Signature=" + signature;
}

std::string AmzDateNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    // The reentrant form is used, since worker threads may ask for the time at once; the trailing
    // Z in the format requires UTC.
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

Endpoint ParseEndpoint(const std::string& url) {
    Endpoint e;
    CURLU* u = curl_url();
    if (!u) return e;
    // Without flags libcurl does not guess a missing scheme, so a bare host name is refused.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr, *path = nullptr;
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(u, CURLUPART_HOST, &host, 0);
        curl_url_get(u, CURLUPART_PORT, &port, 0);  // only when given explicitly
        curl_url_get(u, CURLUPART_PATH, &path, 0);
        if (scheme && host) {
            e.scheme = scheme;
            e.host = host;
            // An explicit port becomes part of host, because the Host header that gets signed must
            // carry it too.
            if (port) e.host += ":" + std::string(port);
            e.prefix = path ? path : "";
            while (!e.prefix.empty() && e.prefix.back() == '/') e.prefix.pop_back();
            e.ok = e.scheme == "http" || e.scheme == "https";
        }
        // curl_url_get hands over allocated strings; those that were not found are still null,
        // which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
        curl_free(path);
    }
    curl_url_cleanup(u);
    return e;
}

}  // namespace sigv4

// Finds the first element with exactly this open tag, so one with attributes does not match. A
// missing, unclosed or nested element gives an empty string, the same as an empty element.
std::string XmlElementText(std::string_view xml, std::string_view name) {
    std::string open = "<" + std::string(name) + ">";
    std::string close = "</" + std::string(name) + ">";
    auto a = xml.find(open);
    if (a == std::string_view::npos) return "";
    a += open.size();
    auto b = xml.find(close, a);
    if (b == std::string_view::npos) return "";
    std::string_view raw = xml.substr(a, b - a);
    if (raw.find('<') != std::string_view::npos) return "";  // nested markup: not a text element
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // One pass from left to right, so decoded text is not decoded again: "&amp;lt;" yields "&lt;",
    // not "<". Other references, such as numeric ones, are copied as they stand.
    for (std::size_t i = 0; i < raw.size();) {
        bool replaced = false;
        if (raw[i] == '&') {
            for (const auto& [ent, ch] : entities) {
                if (raw.substr(i, ent.size()) == ent) {
                    out += ch;
                    i += ent.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) out += raw[i++];
    }
    return out;
}

// Status 0 means that no HTTP reply came. A refused call may read "HTTP 403 AccessDenied", and a
// download cut short "HTTP 200 (the reply ended after 600 of 1000 bytes)".
std::string StorageResult::Describe() const {
    if (ok) return "HTTP " + std::to_string(httpStatus);
    if (httpStatus == 0) return "no reply (" + transportError + ")";
    std::string s = "HTTP " + std::to_string(httpStatus);
    if (!errorCode.empty()) s += " " + errorCode;
    if (!transportError.empty()) s += " (" + transportError + ")";
    return s;
}

namespace {

// Calls may start on several worker threads at once; call_once makes the later ones wait until the
// first has finished the setup.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The read position within a body that is only viewed, so the bytes must stay alive until the
// transfer ends.
struct Upload {
    std::string_view data;
    std::size_t offset = 0;
};

std::size_t ReadBody(char* buffer, std::size_t size, std::size_t n, void* user) {
    auto* up = static_cast<Upload*>(user);
    // Takes the smaller of the buffer and what is left. With a buffer of 65536, a body of 100000
    // bytes goes out as 65536 and then 34464; a further call returns 0, which means the end.
    std::size_t len = std::min(size * n, up->data.size() - up->offset);
    std::copy_n(up->data.data() + up->offset, len, buffer);
    up->offset += len;
    return len;
}

std::size_t WriteBody(char* data, std::size_t size, std::size_t n, void* user) {
    static_cast<std::string*>(user)->append(data, size * n);
    // libcurl treats any count other than the one it offered as a write error, so the full size is
    // returned.
    return size * n;
}

}  // namespace

// The state of one transfer, which also serves as user data for the libcurl callbacks. Its view
// and pointers are borrowed from the calling method and must stay valid until Perform returns.
struct ObjectStorageClient::Call {
    std::string method;
    std::string path;  // encoded
    std::string_view body;
    bool upload = false;
    const Progress* progress = nullptr;
    const std::atomic<bool>* cancel = nullptr;
    std::string* received = nullptr;  // the reply body (also error XML)
    std::FILE* file = nullptr;        // a successful reply's body goes here instead, when set
    void* curl = nullptr;
    std::uint64_t written = 0;        // bytes written to `file`
    bool writeFailed = false;
    // Start at a value no real count reaches, so the first progress report differs and goes out.
    std::uint64_t lastNow = ~0ull, lastTotal = ~0ull;
};

ObjectStorageClient::ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret,
                                         std::string region, std::string caBundle)
    : endpoint_(std::move(endpoint)), accessKeyId_(std::move(accessKeyId)), secret_(std::move(accessKeySecret)),
      region_(std::move(region)), caBundle_(std::move(caBundle)) {}

ObjectStorageClient ObjectStorageClient::FromAppConfig() {
    return ObjectStorageClient(AppConfig::GetString("objectStorage.endpoint"), AppConfig::GetString("accId"),
                               AppConfig::GetString("accSecret"),
                               AppConfig::GetString("objectStorage.region", "us-east-1"),
                               AppConfig::GetString("caBundle"));
}

// Puts the bucket in the path and not in the host name. A slash in the bucket name is escaped,
// while those in the key stay as separators: bucket "pics" and key "2027/a b.png" give
// "/pics/2027/a%20b.png".
std::string ObjectStorageClient::Path(const std::string& bucket, const std::string& key, bool withKey) const {
    std::string p = "/" + sigv4::UriEncode(bucket, false);
    if (withKey) p += "/" + sigv4::UriEncode(key, true);
    return p;
}

// Builds the address from the same pieces as Perform, but without a signature, so it opens the
// object only where the server allows unsigned reads.
std::string ObjectStorageClient::ObjectUrl(const std::string& bucket, const std::string& key) const {
    sigv4::Endpoint e = sigv4::ParseEndpoint(endpoint_);
    return e.scheme + "://" + e.host + e.prefix + Path(bucket, key, true);
}

GetObjectResult ObjectStorageClient::GetObject(const std::string& bucket, const std::string& key,
                                               const Progress& progress, const std::atomic<bool>* cancel) const {
    GetObjectResult r;
    std::string body;
    Call call;
    call.method = "GET";
    call.path = Path(bucket, key, true);
    // An empty std::function throws when called, so it is passed on as null, which Perform tests
    // for.
    call.progress = progress ? &progress : nullptr;
    call.cancel = cancel;
    call.received = &body;
    // Assigns the StorageResult part alone; content is filled below only on success, so an error
    // reply's XML is not taken for the object.
    static_cast<StorageResult&>(r) = Perform(call);
    if (r.ok) r.content = std::move(body);
    return r;
}

StorageResult ObjectStorageClient::GetObjectToFile(const std::string& bucket, const std::string& key,
                                                   const std::string& path, const Progress& progress,
                                                   const std::atomic<bool>* cancel) const {
    StorageResult r;
    // Opening with "wb" empties an existing file before the request is sent, so its old content is
    // gone even if the download then fails.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        r.transportError = "the download file cannot be opened";
        return r;
    }
    std::string errorReply;
    Call call;
    call.method = "GET";
    call.path = Path(bucket, key, true);
    call.progress = progress ? &progress : nullptr;
    call.cancel = cancel;
    call.received = &errorReply;
    call.file = file;
    r = Perform(call);
    // The file is closed whatever the outcome. Buffered bytes may reach the disk only now, so a
    // full disk can first show here and turns a success into a failure; an earlier error keeps its
    // own text.
    if (std::fclose(file) != 0 && r.ok) {
        r.ok = false;
        r.transportError = "the download file cannot be written";
    }
    return r;
}

// Blocks until the upload ends. The bytes are not copied, so the caller keeps them alive and
// unchanged until then.
StorageResult ObjectStorageClient::PutObject(const std::string& bucket, const std::string& key, std::string_view bytes,
                                             const Progress& progress, const std::atomic<bool>* cancel) const {
    std::string reply;
    Call call;
    call.method = "PUT";
    call.path = Path(bucket, key, true);
    call.body = bytes;
    call.upload = true;
    call.progress = progress ? &progress : nullptr;
    call.cancel = cancel;
    call.received = &reply;
    return Perform(call);
}

StorageResult ObjectStorageClient::CreateBucket(const std::string& bucket) const {
    // us-east-1 takes no location; every other region must be named.
    std::string config;
    if (region_ != "us-east-1")
        config = "<CreateBucketConfiguration xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><LocationConstraint>" +
                 region_ + "</LocationConstraint></CreateBucketConfiguration>";
    std::string reply;
    Call call;
    call.method = "PUT";
    call.path = Path(bucket, "", false);
    // A view of the local string, which outlives the call to Perform below. For us-east-1 it is
    // empty and the PUT carries no body.
    call.body = config;
    call.upload = true;
    call.received = &reply;
    return Perform(call);
}

// Runs one signed transfer to its end on the calling thread. The state of the transfer is in
// locals and in the Call, and the client's own fields are only read.
StorageResult ObjectStorageClient::Perform(Call& call) const {
    StorageResult r;
    sigv4::Endpoint e = sigv4::ParseEndpoint(endpoint_);
    if (!e.ok) {
        r.transportError = "the object-storage endpoint is not an http(s) URL";
        return r;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.transportError = "libcurl could not start a request";
        return r;
    }

    // The same encoded path is signed and sent. If the two differed, the server would compute
    // another signature and refuse the request.
    std::string uri = e.prefix + call.path;
    std::string amzDate = sigv4::AmzDateNow();
    sigv4::Request req;
    req.method = call.method;
    req.canonicalUri = uri;
    // The hash covers the whole body and goes out in a header, so all the bytes must be at hand
    // before sending starts.
    req.payloadHash = sigv4::Sha256Hex(call.body);
    req.headers = {{"host", e.host}, {"x-amz-content-sha256", req.payloadHash}, {"x-amz-date", amzDate}};
    std::string auth = sigv4::Authorization(accessKeyId_, secret_, region_, "s3", amzDate, req);

    curl_slist* headers = nullptr;
    // Host, hash and date repeat the values signed above and must stay equal to them. Content-Type
    // is not among the signed names, so it can be added for uploads without affecting the
    // signature.
    headers = curl_slist_append(headers, ("Host: " + e.host).c_str());
    headers = curl_slist_append(headers, ("x-amz-content-sha256: " + req.payloadHash).c_str());
    headers = curl_slist_append(headers, ("x-amz-date: " + amzDate).c_str());
    headers = curl_slist_append(headers, ("Authorization: " + auth).c_str());
    // A name with nothing after the colon removes libcurl's own header, so uploads do not pause
    // for a "100 Continue" reply.
    headers = curl_slist_append(headers, "Expect:");
    if (call.upload) headers = curl_slist_append(headers, "Content-Type: application/octet-stream");

    std::string url = e.scheme + "://" + e.host + uri;
    Upload up{call.body, 0};
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);  // a key's "." and ".." segments are its own text
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle_.c_str());
    call.curl = curl;
    if (call.file) {
        // Only a successful reply's body goes to the file; an error reply's XML is kept to read its code.
        curl_write_callback toFile = [](char* data, std::size_t size, std::size_t n, void* user) -> std::size_t {
            auto* c = static_cast<Call*>(user);
            long status = 0;
            curl_easy_getinfo(static_cast<CURL*>(c->curl), CURLINFO_RESPONSE_CODE, &status);
            if (status >= 300) {
                // The limit is tested before appending, so the last piece may carry the text past
                // 64 KiB. Later pieces are counted as taken but dropped, which lets the transfer
                // end normally and keeps its status.
                if (c->received->size() < 64 * 1024) c->received->append(data, size * n);
                return size * n;
            }
            if (std::fwrite(data, 1, size * n, c->file) != size * n) {
                c->writeFailed = true;
                // A short count ends the transfer; writeFailed lets the code below name the file
                // as the cause in place of libcurl's general write error.
                return 0;
            }
            c->written += size * n;
            return size * n;
        };
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, toFile);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &call);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, call.received);
    }
    if (call.upload) {
        // Makes libcurl send a PUT. call.method goes into the signature alone, so "PUT" has to
        // come with upload set and "GET" without it.
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadBody);
        curl_easy_setopt(curl, CURLOPT_READDATA, &up);
        // A known size goes out as Content-Length; without it libcurl would fall back to chunked
        // transfer over HTTP/1.1.
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_xferinfo_callback onProgress = [](void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                                           curl_off_t ulNow) -> int {
        auto* c = static_cast<Call*>(user);
        // A nonzero return aborts the transfer, reported below as "stopped". libcurl also calls
        // this while no data moves, so a stalled transfer can be cancelled too.
        if (c->cancel && c->cancel->load()) return 1;
        if (c->progress) {
            auto now = static_cast<std::uint64_t>(c->upload ? ulNow : dlNow);
            auto total = static_cast<std::uint64_t>(c->upload ? ulTotal : dlTotal);
            // libcurl calls far more often than the numbers change, so repeats are filtered out
            // here.
            if (now != c->lastNow || total != c->lastTotal) {
                c->lastNow = now;
                c->lastTotal = total;
                (*c->progress)(now, total);
            }
        }
        return 0;
    };
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &call);
    // Despite its name this option has to be 0 for libcurl to call the progress function at all.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    CURLcode rc = curl_easy_perform(curl);
    if (rc != CURLE_OK) {
        // libcurl does not fill the buffer for every error, hence the general text as a fallback.
        r.transportError = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        if (rc == CURLE_ABORTED_BY_CALLBACK) r.transportError = "stopped";
    }
    // The status and the announced length are read before the cleanup below, which ends the
    // handle's life.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (call.writeFailed) r.transportError = "the download file cannot be written";
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Applies to file downloads with an announced length; -1 means that none was given. With 1000
    // announced and 600 written the call fails although the status is 2xx.
    const bool whole = !call.file || announced < 0 || static_cast<std::uint64_t>(announced) == call.written;
    if (rc == CURLE_OK && r.httpStatus >= 200 && r.httpStatus < 300 && !whole) {
        r.transportError = "the reply ended after " + std::to_string(call.written) + " of " +
                           std::to_string(static_cast<std::uint64_t>(announced)) + " bytes";
    } else if (rc == CURLE_OK && r.httpStatus >= 200 && r.httpStatus < 300) {
        r.ok = true;
        // The last report always says the whole.
        std::uint64_t size = call.upload ? call.body.size() : call.file ? call.written : call.received->size();
        // Sent only if the last report said something else. A download without an announced length
        // has reported a total of 0 so far and gets its real size here.
        if (call.progress && (call.lastNow != size || call.lastTotal != size)) (*call.progress)(size, size);
    } else if (r.httpStatus != 0 && call.received) {
        // Reached for replies outside 2xx, and for 2xx replies whose transfer broke off. In a file
        // download received holds just the text of a reply with status 300 or above.
        r.errorCode = XmlElementText(*call.received, "Code");
        r.errorMessage = XmlElementText(*call.received, "Message");
    }
    return r;
}

// ---- The async wrapper ----

ObjectStorageService::~ObjectStorageService() {
    // All jobs are told to stop before the first join, so they wind down side by side and not one
    // after another. The joins must finish before the jobs are destroyed, because each thread
    // works on its Job through a raw pointer.
    for (auto& job : jobs_) job->cancel = true;
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
}

// The returned function runs on the worker thread and holds a plain pointer to the job, so it must
// not be used after the job is gone. It only stores the numbers; OnPhase passes them on to the
// operation.
ObjectStorageClient::Progress ObjectStorageService::Job::ProgressSink() {
    return [this](std::uint64_t now, std::uint64_t all) {
        std::lock_guard<std::mutex> lock(mutex);
        transferred = now;
        total = all;
    };
}

std::shared_ptr<ObjectStorageOperation> ObjectStorageService::Start(std::string what,
                                                                    std::function<GetObjectResult(Job&)> work) {
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<ObjectStorageOperation>();
    job->what = std::move(what);
    // The thread keeps this pointer. It stays valid when jobs_ grows, since the vector moves the
    // unique_ptr and not the Job.
    Job* j = job.get();
    j->thread = std::thread([j, work = std::move(work)] {
        // Runs without the lock, because ProgressSink takes the same mutex during the transfer and
        // std::mutex cannot be locked twice by one thread.
        GetObjectResult result = work(*j);
        std::lock_guard<std::mutex> lock(j->mutex);
        j->result = std::move(result);
        j->finished = true;
    });
    // Copied before job is moved into the list, after which job is null.
    auto op = job->op;
    jobs_.push_back(std::move(job));
    return op;
}

std::shared_ptr<ObjectStorageOperation> ObjectStorageService::GetObject(const ObjectStorageClient& client,
                                                                        const std::string& bucket,
                                                                        const std::string& key) {
    // Client, bucket and key are captured by value, as the thread may still run when the caller's
    // own are gone.
    return Start("GET " + bucket + "/" + key, [client, bucket, key](Job& j) {
        return client.GetObject(bucket, key, j.ProgressSink(), &j.cancel);
    });
}

std::shared_ptr<ObjectStorageOperation> ObjectStorageService::GetObjectToFile(const ObjectStorageClient& client,
                                                                              const std::string& bucket,
                                                                              const std::string& key,
                                                                              const std::string& path) {
    return Start("GET " + bucket + "/" + key, [client, bucket, key, path](Job& j) {
        GetObjectResult r;
        // Fills the status part only; content stays empty because the data went to the file.
        static_cast<StorageResult&>(r) = client.GetObjectToFile(bucket, key, path, j.ProgressSink(), &j.cancel);
        return r;
    });
}

std::shared_ptr<ObjectStorageOperation> ObjectStorageService::PutObject(const ObjectStorageClient& client,
                                                                        const std::string& bucket,
                                                                        const std::string& key, std::string bytes) {
    // The closure owns the bytes for the whole upload, which the client's PutObject needs since it
    // just views them.
    return Start("PUT " + bucket + "/" + key, [client, bucket, key, bytes = std::move(bytes)](Job& j) {
        GetObjectResult r;
        static_cast<StorageResult&>(r) = client.PutObject(bucket, key, bytes, j.ProgressSink(), &j.cancel);
        return r;
    });
}

// Carries each job's progress and result over to its operation, so operations change here and not
// on the workers. A finished job is joined, completed and removed within one pass.
void ObjectStorageService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& j = **it;
        bool finished;
        {
            // Held just long enough to copy the shared values, so a worker reporting progress is
            // hardly delayed and Complete runs without the lock.
            std::lock_guard<std::mutex> lock(j.mutex);
            j.op->transferred_ = j.transferred;
            j.op->total_ = j.total;
            // A total of 0 means the size is not known yet and would divide by zero. 300 of 1200
            // bytes reports 0.25.
            if (j.total > 0) j.op->SetProgress(static_cast<float>(j.transferred) / static_cast<float>(j.total));
            finished = j.finished;
        }
        if (!finished) {
            ++it;
            continue;
        }
        // finished is the last thing the worker sets, so this wait is short. After it no other
        // thread uses the job, and result can be moved without the lock.
        j.thread.join();
        j.op->result_ = std::move(j.result);
        if (!j.op->result_.ok) Log::Warning("Object storage " + j.what + " failed: " + j.op->result_.Describe());
        // Comes after result_ is in place, so whoever the completion wakes can read it at once.
        j.op->Complete();
        // Destroys the Job, which requires the join above: destroying a std::thread that is still
        // joinable ends the program.
        it = jobs_.erase(it);
    }
}

}  // namespace eng
