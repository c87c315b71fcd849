// The object-storage client: S3 API, path-style requests (endpoint/bucket/key), signed with AWS
// signature version 4. Object keys keep their exact text; only the request path is percent-encoded.
//
// ObjectStorageClient is synchronous and holds no shared state, so it may be used from any worker
// thread. ObjectStorageService runs one on a worker thread per request and completes the returned
// operation on the main thread (frame phase Devices), so routines can wait for it:
//   auto op = engine.Service<eng::ObjectStorageService>().GetObject(client, bucket, key);
//   auto w = eng::WaitFor(op);
//   co_await w;
// Nothing here logs the secret, a signature or the Authorization header; libcurl's trace stays off.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace eng {

// The pieces of signature version 4, public so they can be checked against published examples.
namespace sigv4 {

std::string Hex(std::string_view raw);
std::string Sha256Hex(std::string_view data);
std::string HmacSha256(std::string_view key, std::string_view data);  // raw digest
// Percent-encodes every byte but A-Z a-z 0-9 - . _ ~ (and '/', when kept), upper-case hex.
std::string UriEncode(std::string_view text, bool keepSlash);

struct Request {
    std::string method;
    std::string canonicalUri;    // already encoded, as sent
    std::string canonicalQuery;  // already encoded and sorted, as sent
    std::vector<std::pair<std::string, std::string>> headers;  // the signed headers, as sent
    std::string payloadHash;     // hex SHA-256 of the body
};

std::string CanonicalRequest(const Request& r);
std::string SignedHeaders(const Request& r);
std::string StringToSign(const std::string& amzDate, const std::string& scope, const std::string& canonicalRequest);
std::string SigningKey(const std::string& secret, const std::string& date, const std::string& region,
                       const std::string& service);
// "20270101T125500Z": the request time in UTC, as x-amz-date carries it.
std::string AmzDateNow();
// Scheme, authority (as the Host header carries it: host, and ":port" when given) and path prefix
// (without a trailing "/") of an http(s) endpoint URL; ok is false for anything else.
struct Endpoint {
    std::string scheme, host, prefix;
    bool ok = false;
};
Endpoint ParseEndpoint(const std::string& url);
// The whole Authorization header value.
std::string Authorization(const std::string& accessKeyId, const std::string& secret, const std::string& region,
                          const std::string& service, const std::string& amzDate, const Request& r);

}  // namespace sigv4

// The text of the first <name>...</name> element (entities decoded), or empty. Enough for the one
// element an S3 error reply carries; not a parser.
std::string XmlElementText(std::string_view xml, std::string_view name);

// The outcome of a request. httpStatus is 0 when no reply came (transportError says why).
struct StorageResult {
    bool ok = false;
    long httpStatus = 0;
    std::string errorCode;      // S3's <Code>, e.g. "NoSuchKey", "SignatureDoesNotMatch"
    std::string errorMessage;   // S3's <Message>
    std::string transportError;
    // One line for logs: status and code, never credentials.
    std::string Describe() const;
};

struct GetObjectResult : StorageResult {
    std::string content;
    std::istringstream ContentStream() const { return std::istringstream(content); }
};

class ObjectStorageClient {
public:
    // Bytes transferred so far and the total (0 while unknown).
    using Progress = std::function<void(std::uint64_t transferred, std::uint64_t total)>;

    ObjectStorageClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret,
                        std::string region, std::string caBundle = "");
    // From the configuration: "objectStorage.endpoint", "objectStorage.region", "accId", "accSecret",
    // "caBundle".
    static ObjectStorageClient FromAppConfig();

    // A set flag stops the transfer (the result then carries a transport error).
    GetObjectResult GetObject(const std::string& bucket, const std::string& key, const Progress& progress = {},
                              const std::atomic<bool>* cancel = nullptr) const;
    // Streams the body into the file at `path` (created, or truncated), never holding the object in
    // memory; an error reply stays out of the file. Done only when the bytes written match the announced
    // length: an early end of the stream is a transport error. The file is the caller's on every outcome.
    StorageResult GetObjectToFile(const std::string& bucket, const std::string& key, const std::string& path,
                                  const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr) const;
    StorageResult PutObject(const std::string& bucket, const std::string& key, std::string_view bytes,
                            const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr) const;
    StorageResult CreateBucket(const std::string& bucket) const;

    // The request URL of an object (percent-encoded path).
    std::string ObjectUrl(const std::string& bucket, const std::string& key) const;
    const std::string& endpoint() const { return endpoint_; }
    const std::string& region() const { return region_; }

private:
    struct Call;
    StorageResult Perform(Call& call) const;
    std::string Path(const std::string& bucket, const std::string& key, bool withKey) const;

    std::string endpoint_, accessKeyId_, secret_, region_, caBundle_;
};

// A request running on a worker thread. Done (and its result filled) on the main thread.
class ObjectStorageOperation : public AsyncOperation {
public:
    const GetObjectResult& result() const { return result_; }   // content is empty for puts
    std::uint64_t bytesTransferred() const { return transferred_; }
    std::uint64_t totalBytes() const { return total_; }

private:
    friend class ObjectStorageService;
    GetObjectResult result_;
    std::uint64_t transferred_ = 0, total_ = 0;
};

class ObjectStorageService : public EngineService {
public:
    explicit ObjectStorageService(Engine&) {}
    // Stops the transfers still running and waits for their threads.
    ~ObjectStorageService() override;

    std::shared_ptr<ObjectStorageOperation> GetObject(const ObjectStorageClient& client, const std::string& bucket,
                                                      const std::string& key);
    // The body goes to the file at `path` (see ObjectStorageClient::GetObjectToFile); the operation's
    // progress follows the bytes received.
    std::shared_ptr<ObjectStorageOperation> GetObjectToFile(const ObjectStorageClient& client, const std::string& bucket,
                                                            const std::string& key, const std::string& path);
    std::shared_ptr<ObjectStorageOperation> PutObject(const ObjectStorageClient& client, const std::string& bucket,
                                                      const std::string& key, std::string bytes);

    void OnPhase(FramePhase phase) override;
    std::size_t running() const { return jobs_.size(); }

private:
    struct Job {
        std::shared_ptr<ObjectStorageOperation> op;
        std::string what;  // "GET bucket/key" for the log
        std::atomic<bool> cancel{false};
        std::mutex mutex;  // guards the fields below
        bool finished = false;
        std::uint64_t transferred = 0, total = 0;
        GetObjectResult result;
        std::thread thread;
        // The worker thread's progress callback: stores the counts for the next Devices phase.
        ObjectStorageClient::Progress ProgressSink();
    };
    std::shared_ptr<ObjectStorageOperation> Start(std::string what,
                                                  std::function<GetObjectResult(Job&)> work);
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace eng
