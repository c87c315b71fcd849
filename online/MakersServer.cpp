/*
 * Builds the form for each server action and judges the replies of three of them. The action
 * functions go through one helper that posts and starts the request, so a caller must not send it
 * again. The reply tests work on plain text and keep no state.
 */
#include "online/MakersServer.h"

#include "platform/engine/AppConfig.h"
#include "shell/InitSet.h"

namespace qm::makers {

namespace {

std::shared_ptr<eng::HttpRequest> Send(const std::string& url, const eng::FormFields& fields) {
    auto req = eng::HttpRequest::PostForm(url, fields);
    req->Send();
    return req;
}

}  // namespace

std::shared_ptr<eng::HttpRequest> RegisterLogin(const std::string& accountId) {
    return Send(InitSet::url, {{"action", "registerlogin"}, {"phoneNumber", accountId}});
}

std::shared_ptr<eng::HttpRequest> ChangeAccount(const std::string& storedAccountId, const std::string& newAccountId) {
    // Both ids travel together, the stored one as "ophoneNumber" and its replacement as
    // "nphoneNumber"; swapping them would reverse the change.
    return Send(InitSet::url,
                {{"action", "changeacc"}, {"ophoneNumber", storedAccountId}, {"nphoneNumber", newAccountId}});
}

std::shared_ptr<eng::HttpRequest> DeleteUser(const std::string& accountId) {
    return Send(InitSet::url, {{"action", "delet_user"}, {"phoneNumber", accountId}});
}

std::shared_ptr<eng::HttpRequest> ContactUs(const std::string& email, const std::string& content) {
    return Send(InitSet::urlb, {{"action", "contact_us"}, {"email", email}, {"content", content}});
}

std::shared_ptr<eng::HttpRequest> HandleUpdate(const std::string& identityShort) {
    return Send(InitSet::urlb, {{"action", "handleupdate2"}, {"handls", identityShort}});
}

std::shared_ptr<eng::HttpRequest> UsageReport(const std::string& identityLong) {
    // The address is looked up at each call, unlike the two endpoints held by InitSet.
    return Send(eng::AppConfig::GetString("usageReportUrl"), {{"action", "anastability"}, {"ana", identityLong}});
}

bool IsLoginReply(const std::string& reply) {
    // Searches the whole text, so words around the mark do not matter.
    return reply.find("登录") != std::string::npos || reply.find("注册") != std::string::npos;
}

bool IsChangeAccountReply(const std::string& reply, const std::string& newAccountId) {
    // The whole text must match, including the new id, so a reply about another id counts as a
    // failure.
    return reply == "updated successfully ---- " + newAccountId;
}

bool IsDeleteReply(const std::string& reply) { return reply == "succeed"; }

}  // namespace qm::makers
