// The second AI service's body-segmentation client, through the HTTP client. One call: the picture's
// bytes and a text-to-text options map in, the service's JSON object out.
//
// The request (the service is set up to take this form):
//   POST <portraitSegmentation.endpoint>
//   Content-Type: application/x-www-form-urlencoded
//   X-Api-Key: <API key>
//   X-Date: 20270101T125500Z                  the request time, UTC
//   X-Signature: <hex HMAC-SHA256 with the secret key of X-Date + "\n" + hex SHA-256 of the body>
//   body: image=<Base64 of the bytes>&<option>=<value>...   (URL-encoded, options in key order)
// The reply: a JSON object (the foreground comes as a Base64 text member "foreground").
//   A status of 400 or more, a transport error (the time-out included), a reply that is not a JSON
//   object, or one with an "error_code" other than 0 fails the call: ReadReply throws with the status
//   and code only. The secret key never leaves this process, and nothing here logs.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"

namespace eng {

class BodySegClient {
public:
    BodySegClient(std::string endpoint, std::string apiKey, std::string secretKey);
    // The endpoint from the configuration ("portraitSegmentation.endpoint").
    static BodySegClient FromAppConfig(std::string apiKey, std::string secretKey);

    void SetTimeoutMs(long ms) { timeoutMs_ = ms; }
    long timeoutMs() const { return timeoutMs_; }

    // Starts the request; the caller waits for it, then ReadReply.
    std::shared_ptr<HttpRequest> BodySeg(const std::vector<std::uint8_t>& image,
                                         const std::map<std::string, std::string>& options) const;
    // The reply's JSON object; throws std::runtime_error for a failed call.
    static nlohmann::json ReadReply(const HttpRequest& done);

private:
    std::string endpoint_, apiKey_, secretKey_;
    long timeoutMs_ = 0;
};

}  // namespace eng
