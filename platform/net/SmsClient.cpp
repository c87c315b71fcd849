#include "platform/net/SmsClient.h"

#include <nlohmann/json.hpp>

#include "platform/engine/AppConfig.h"
#include "platform/net/ObjectStorageClient.h"

namespace eng {

namespace {

constexpr const char* kContentType = "application/x-www-form-urlencoded; charset=utf-8";

// The service's error code of a JSON reply, or empty when it reports none (or "OK").
std::string ReplyCode(const std::string& text) {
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
    const sigv4::Endpoint e = sigv4::ParseEndpoint(endpoint_);
    if (!e.ok) {
        // Not sent anywhere: the client's own failure for a URL it cannot use.
        auto req = HttpRequest::Post("", body);
        req->Send();
        return req;
    }
    const std::string uri = e.prefix.empty() ? "/" : e.prefix;
    const std::string amzDate = sigv4::AmzDateNow();
    sigv4::Request r;
    r.method = "POST";
    r.canonicalUri = uri;
    r.payloadHash = sigv4::Sha256Hex(body);
    r.headers = {{"content-type", kContentType},
                 {"host", e.host},
                 {"x-amz-content-sha256", r.payloadHash},
                 {"x-amz-date", amzDate}};
    auto req = HttpRequest::Post(e.scheme + "://" + e.host + uri, body);
    req->SetRequestHeader("Content-Type", kContentType);
    req->SetRequestHeader("X-Amz-Date", amzDate);
    req->SetRequestHeader("X-Amz-Content-Sha256", r.payloadHash);
    req->SetRequestHeader("Authorization", sigv4::Authorization(accessKeyId_, secret_, region_, service_, amzDate, r));
    req->Send();
    return req;
}

std::string SmsClient::SendError(const HttpRequest& done) {
    const std::string code = done.status() > 0 ? ReplyCode(done.text()) : "";
    if (done.status() >= 400) return "HTTP " + std::to_string(done.status()) + (code.empty() ? "" : " " + code);
    if (done.failed()) return done.error();
    return code;
}

}  // namespace eng
