// The makers' server: the six form actions, each a POST with "action" first and the further fields in
// the peer's order. Accounts go to the main endpoint (InitSet::url), the update check and the contact
// form to the second (InitSet::urlb), the usage report to the configuration's "usageReportUrl".
// No header, timeout or retry is added. Each call returns the request already sent; the caller waits
// for it in a routine, reads text(), and disposes of it.
#pragma once
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"

namespace qm::makers {

std::shared_ptr<eng::HttpRequest> RegisterLogin(const std::string& accountId);
std::shared_ptr<eng::HttpRequest> ChangeAccount(const std::string& storedAccountId, const std::string& newAccountId);
std::shared_ptr<eng::HttpRequest> DeleteUser(const std::string& accountId);
std::shared_ptr<eng::HttpRequest> ContactUs(const std::string& email, const std::string& content);
std::shared_ptr<eng::HttpRequest> HandleUpdate(const std::string& identityShort);
std::shared_ptr<eng::HttpRequest> UsageReport(const std::string& identityLong);

// The replies the senders rely on.
bool IsLoginReply(const std::string& reply);     // the account existed ("登录") or was created ("注册")
bool IsChangeAccountReply(const std::string& reply, const std::string& newAccountId);
bool IsDeleteReply(const std::string& reply);

}  // namespace qm::makers
