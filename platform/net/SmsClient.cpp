/*
 * Sends a templated text message as a signed form POST and later turns the ended request into an
 * error text. Sending returns at once with the request in flight; the error text can be read only
 * after the request has ended, from its status first and then its JSON reply.
 */
#include "platform/net/SmsClient.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AppConfig.h"
#include "platform/net/SignedPost.h"

namespace eng {

namespace {

constexpr const char* kContentType = "application/x-www-form-urlencoded; charset=utf-8";

// The service's error code of a JSON reply, or empty when it reports none (or "OK").
std::string ReplyCode(const std::string& text) {
    // With exceptions off, a reply that is not JSON parses to a discarded value, which the object
    // test turns into "no code".
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return "";
    auto it = j.find("Code");
    if (it == j.end() || !it->is_string()) return "";
    std::string code = it->get<std::string>();
    return code == "OK" ? "" : code;
}

}  // namespace

SmsClient::SmsClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret, std::string region,
                     std::string service)
    : endpoint_(std::move(endpoint)), accessKeyId_(std::move(accessKeyId)), secret_(std::move(accessKeySecret)),
      region_(std::move(region)), service_(std::move(service)) {}

SmsClient SmsClient::FromAppConfig(std::string accessKeyId, std::string accessKeySecret) {
    return SmsClient(AppConfig::GetString("sms.endpoint"), std::move(accessKeyId), std::move(accessKeySecret),
                     AppConfig::GetString("sms.region", "us-east-1"), AppConfig::GetString("sms.service", "sms"));
}

std::shared_ptr<HttpRequest> SmsClient::SendSms(const std::string& phoneNumber, const std::string& signName,
                                                const std::string& templateCode,
                                                const std::string& templateParam) const {
    const std::string body = EncodeForm({{"Action", "SendSms"},
                                         {"PhoneNumber", phoneNumber},
                                         {"SignName", signName},
                                         {"TemplateCode", templateCode},
                                         {"TemplateParam", templateParam}});
    // The four credentials are all strings filled by position, so a swapped pair would compile and
    // only spoil the signature.
    auto req = sigv4::SignedPost(endpoint_, body, kContentType, {accessKeyId_, secret_, region_, service_});
    req->Send();
    return req;
}

std::string SmsClient::SendError(const HttpRequest& done) {
    const std::string code = done.status() > 0 ? ReplyCode(done.text()) : "";
    // The status is tested before failed(), so an error reply keeps its code: 403 with Code
    // "Denied" gives "HTTP 403 Denied", while 200 with the same code gives "Denied" and 200 with
    // "OK" gives an empty text.
    if (done.status() >= 400) return "HTTP " + std::to_string(done.status()) + (code.empty() ? "" : " " + code);
    if (done.failed()) return done.error();
    return code;
}

}  // namespace eng
