// The cloud SMS client: one operation, the send of a templated text message, through the HTTP client.
//
// The request (the service is set up to take this form):
//   POST <endpoint>                         the endpoint's path, no query; https outside tests
//   Content-Type: application/x-www-form-urlencoded; charset=utf-8
//   X-Amz-Date: 20270101T125500Z            the request time, UTC
//   X-Amz-Content-Sha256: <hex SHA-256 of the body>
//   Authorization: AWS4-HMAC-SHA256 Credential=<key id>/<date>/<region>/<service>/aws4_request,
//                  SignedHeaders=content-type;host;x-amz-content-sha256;x-amz-date, Signature=<hex>
//   body: Action=SendSms&PhoneNumber=<number>&SignName=<sign name>&TemplateCode=<template code>
//         &TemplateParam=<parameter text>   (URL-encoded, in this order)
// signed with signature version 4 (the object-storage client's signing code) by the cloud access-key
// pair, for the service name and region of the configuration ("sms.service", "sms.region").
//
// The reply: a status of 400 or more, or a JSON object whose "Code" is a text other than "OK", is a
// send error; any other reply counts as sent (its body is not read further). The error text names the
// status and the service's code only: the service's free-form message may quote the request, so it is
// left out, and nothing here carries the key id, the secret or a signature. Nothing here logs.
#pragma once
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace eng {

class SmsClient {
public:
    SmsClient(std::string endpoint, std::string accessKeyId, std::string accessKeySecret, std::string region,
              std::string service);
    // The endpoint, region and service name from the configuration ("sms.endpoint", "sms.region",
    // default "us-east-1", "sms.service", default "sms"), with this access-key pair.
    static SmsClient FromAppConfig(std::string accessKeyId, std::string accessKeySecret);

    // Starts the send and returns the request; the caller waits for it and reads SendError.
    std::shared_ptr<HttpRequest> SendSms(const std::string& phoneNumber, const std::string& signName,
                                         const std::string& templateCode, const std::string& templateParam) const;
    // After the request ended: empty when the message went out, else the error text.
    static std::string SendError(const HttpRequest& done);

    const std::string& endpoint() const { return endpoint_; }
    const std::string& region() const { return region_; }
    const std::string& service() const { return service_; }

private:
    std::string endpoint_, accessKeyId_, secret_, region_, service_;
};

}  // namespace eng
