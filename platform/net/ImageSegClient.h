// The cloud image-segmentation client (high-definition human-body segmentation), through the HTTP
// client. One call: a picture in, the address of the cut-out picture out.
//
// The request (the service is set up to take this form):
//   POST <segmentation.endpoint>          signed as SignedPost.h says, by the cloud access-key pair, for
//                                         the service "segmentation.service" (default "imageseg") in
//                                         "segmentation.region" (default "us-east-1")
//   Content-Type: application/octet-stream
//   body: the picture's bytes as read from the stream
// The reply: {"RequestId": "...", "Data": {"ImageURL": "<address of the cut-out PNG>"}}.
//   A status of 400 or more, or a JSON object with a text "Code", is a service error; a transport error
//   (no connection, the time-out) another error; a reply without Data.ImageURL (or not JSON) is an error
//   "reply without data". The whole call times out after "segmentation.timeoutMs" (default 60000).
// Error texts carry the status and the service's code only; nothing here logs, and nothing carries the
// key id, the secret or a signature.
#pragma once
#include <istream>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/SignedPost.h"

namespace eng {

class ImageSegClient {
public:
    static constexpr long kDefaultTimeoutMs = 60000;

    ImageSegClient(std::string endpoint, sigv4::Credentials credentials, long timeoutMs = kDefaultTimeoutMs);

    // Reads the stream to its end and starts the request; the caller waits for it, then ReadResult.
    std::shared_ptr<HttpRequest> SegmentHDBody(std::istream& image) const;

    struct Result {
        std::string imageUrl;  // set on success
        std::string error;     // empty on success
        bool serviceError = false;  // the service answered with an error (else transport or reply)
        bool ok() const { return error.empty(); }
    };
    static Result ReadResult(const HttpRequest& done);

    const std::string& endpoint() const { return endpoint_; }

private:
    std::string endpoint_;
    sigv4::Credentials credentials_;
    long timeoutMs_;
};

}  // namespace eng
