/*
 * Turns an endpoint, a body and a key pair into a request ready to send: the URL is split, the
 * body hashed, and the signature computed over the same path, date and hash that go out, so signed
 * and sent values agree.
 */
#include "platform/net/SignedPost.h"

#include "platform/net/ObjectStorageClient.h"

namespace eng::sigv4 {

std::shared_ptr<HttpRequest> SignedPost(const std::string& endpoint, std::string body, const std::string& contentType,
                                        const Credentials& c) {
    const Endpoint e = ParseEndpoint(endpoint);
    if (!e.ok) return HttpRequest::Post("", std::move(body));  // the client's own failure at Send
    const std::string uri = e.prefix.empty() ? "/" : e.prefix;
    const std::string amzDate = AmzDateNow();
    Request r;
    r.method = "POST";
    r.canonicalUri = uri;
    // Hashed here because the body is moved into the request further down.
    r.payloadHash = Sha256Hex(body);
    // Lower-case names in alphabetical order, as signature version 4 lists signed headers.
    r.headers = {{"content-type", contentType},
                 {"host", e.host},
                 {"x-amz-content-sha256", r.payloadHash},
                 {"x-amz-date", amzDate}};
    auto req = HttpRequest::Post(e.scheme + "://" + e.host + uri, std::move(body));
    req->SetRequestHeader("Content-Type", contentType);
    req->SetRequestHeader("X-Amz-Date", amzDate);
    req->SetRequestHeader("X-Amz-Content-Sha256", r.payloadHash);
    req->SetRequestHeader("Authorization", Authorization(c.accessKeyId, c.secret, c.region, c.service, amzDate, r));
    return req;
}

}  // namespace eng::sigv4
