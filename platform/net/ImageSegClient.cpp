/*
 * Posts a picture to the segmentation service as a signed raw body and reads the address of the
 * cut-out from the reply. SegmentHDBody starts the request, and ReadResult takes it once complete,
 * reporting failure in the Result instead of throwing.
 */
#include "platform/net/ImageSegClient.h"

#include <iterator>

#include <nlohmann/json.hpp>

namespace eng {

ImageSegClient::ImageSegClient(std::string endpoint, sigv4::Credentials credentials, long timeoutMs)
    : endpoint_(std::move(endpoint)), credentials_(std::move(credentials)), timeoutMs_(timeoutMs) {}

std::shared_ptr<HttpRequest> ImageSegClient::SegmentHDBody(std::istream& image) const {
    // The stream-buffer iterator skips no whitespace, which binary data needs. A stream at its end
    // gives an empty body.
    std::string body((std::istreambuf_iterator<char>(image)), std::istreambuf_iterator<char>());
    auto req = sigv4::SignedPost(endpoint_, std::move(body), "application/octet-stream", credentials_);
    req->SetTimeoutMs(timeoutMs_);
    req->Send();
    return req;
}

ImageSegClient::Result ImageSegClient::ReadResult(const HttpRequest& done) {
    Result r;
    auto j = nlohmann::json::parse(done.text(), nullptr, false);
    std::string code;
    if (j.is_object() && j.contains("Code") && j["Code"].is_string()) code = j["Code"].get<std::string>();
    // Tested before failed(), which a status of 400 or more also sets, so such replies count as
    // service errors.
    if (done.status() >= 400 || !code.empty()) {
        r.serviceError = true;
        r.error = "service error" + (done.status() > 0 ? " HTTP " + std::to_string(done.status()) : "") +
                  (code.empty() ? "" : " " + code);
        return r;
    }
    if (done.failed()) {
        r.error = done.error();
        return r;
    }
    if (j.is_object() && j.contains("Data") && j["Data"].is_object()) {
        const auto& d = j["Data"];
        // An empty address is treated like a missing one.
        if (d.contains("ImageURL") && d["ImageURL"].is_string() && !d["ImageURL"].get<std::string>().empty()) {
            r.imageUrl = d["ImageURL"].get<std::string>();
            return r;
        }
    }
    r.error = "reply without data";
    return r;
}

}  // namespace eng
