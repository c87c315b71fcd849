/*
 * Signs a picture with the secret key, sends it as a form POST and turns the finished request into
 * a JSON object or an exception. BodySeg returns once the request has been handed to the HTTP
 * service, so the caller must wait for completion before calling ReadReply. ReadReply is static
 * and needs nothing from the client that sent the request.
 */
#include "platform/net/BodySegClient.h"

#include <stdexcept>

#include "platform/engine/AppConfig.h"
#include "platform/net/Base64.h"
#include "platform/net/ObjectStorageClient.h"

namespace eng {

BodySegClient::BodySegClient(std::string endpoint, std::string apiKey, std::string secretKey)
    : endpoint_(std::move(endpoint)), apiKey_(std::move(apiKey)), secretKey_(std::move(secretKey)) {}

BodySegClient BodySegClient::FromAppConfig(std::string apiKey, std::string secretKey) {
    return BodySegClient(AppConfig::GetString("portraitSegmentation.endpoint"), std::move(apiKey), std::move(secretKey));
}

std::shared_ptr<HttpRequest> BodySegClient::BodySeg(const std::vector<std::uint8_t>& image,
                                                     const std::map<std::string, std::string>& options) const {
    FormFields fields{{"image", base64::Encode({reinterpret_cast<const char*>(image.data()), image.size()})}};
    for (const auto& [k, v] : options) fields.emplace_back(k, v);
    // Encoded once: the same string is hashed for the signature and then sent, so any change to it
    // in between would break the match.
    std::string body = EncodeForm(fields);
    const std::string date = sigv4::AmzDateNow();
    const std::string signature = sigv4::Hex(sigv4::HmacSha256(secretKey_, date + "\n" + sigv4::Sha256Hex(body)));
    auto req = HttpRequest::Post(endpoint_, std::move(body));
    req->SetRequestHeader("Content-Type", "application/x-www-form-urlencoded");
    req->SetRequestHeader("X-Api-Key", apiKey_);
    req->SetRequestHeader("X-Date", date);
    req->SetRequestHeader("X-Signature", signature);
    req->SetTimeoutMs(timeoutMs_);
    req->Send();
    return req;
}

nlohmann::json BodySegClient::ReadReply(const HttpRequest& done) {
    // With exceptions off, text that is not JSON gives a discarded value, for which is_object() is
    // false.
    auto j = nlohmann::json::parse(done.text(), nullptr, false);
    std::string code;
    if (j.is_object() && j.contains("error_code") && !(j["error_code"].is_number() && j["error_code"].get<long>() == 0))
        code = j["error_code"].dump();
    // Tested before failed(), because a status of 400 or more also sets error() and would hide the
    // service's code.
    if (done.status() >= 400 || !code.empty())
        throw std::runtime_error("body segmentation failed" +
                                 (done.status() > 0 ? " HTTP " + std::to_string(done.status()) : "") +
                                 (code.empty() ? "" : " error_code " + code));
    if (done.failed()) throw std::runtime_error("body segmentation failed: " + done.error());
    if (!j.is_object()) throw std::runtime_error("body segmentation reply is not a JSON object");
    return j;
}

}  // namespace eng
