// A POST through the HTTP client, signed with signature version 4 (the object-storage client's signing
// code) by an access-key pair: the one signed-request form the cloud service clients share.
//
//   POST <endpoint>                     the endpoint's path, no query
//   Content-Type: <contentType>
//   X-Amz-Date: 20270101T125500Z        the request time, UTC
//   X-Amz-Content-Sha256: <hex SHA-256 of the body>
//   Authorization: AWS4-HMAC-SHA256 Credential=<key id>/<date>/<region>/<service>/aws4_request,
//                  SignedHeaders=content-type;host;x-amz-content-sha256;x-amz-date, Signature=<hex>
//
// An endpoint that is not an http(s) URL gives a request that fails at Send without going anywhere.
#pragma once
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace eng::sigv4 {

struct Credentials {
    std::string accessKeyId, secret, region, service;
};

// Made and signed, not yet sent (the caller may set a time-out or a cap, then Send).
std::shared_ptr<HttpRequest> SignedPost(const std::string& endpoint, std::string body, const std::string& contentType,
                                        const Credentials& credentials);

}  // namespace eng::sigv4
