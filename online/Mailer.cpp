/*
 * Turns a mail into an operation that the caller can wait for, whether or not a send was possible.
 * Both the early exit and the service's callback end in LogOutcome, so a failure shows up in the
 * log and not in the returned operation.
 */
#include "online/Mailer.h"

#include <random>
#include <utility>

#include "platform/engine/Log.h"

namespace qm {

namespace {

// The two mailboxes write their failures with different colons; kept as the log readers know them.
std::string FailurePrefix(bool is163) { return is163 ? "邮件发送失败: " : "邮件发送失败："; }

void LogOutcome(const eng::SmtpResult& r, bool is163) {
    if (r.ok)
        eng::Log::Info("邮件发送成功！");
    else
        eng::Log::Error(FailurePrefix(is163) + r.error);
}

}  // namespace

int Mailer::DrawMailbox() {
    // Seeded once, at the first draw; later calls continue the same sequence.
    static std::mt19937 gen{std::random_device{}()};
    return std::uniform_int_distribution<int>(0, 1)(gen);
}

std::shared_ptr<eng::MailOperation> Mailer::Send(const std::string& subject, const std::string& body,
                                                 const std::string& toEmail, bool is163) {
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    eng::SmtpClient client;
    // The engine is tested first, as its service is needed for the send below.
    if (!engine || !eng::SmtpClient::FromAppConfig(is163 ? 0 : 1, client)) {
        eng::SmtpResult r;
        r.error = engine ? "the sender mailbox is not configured" : "no engine";
        LogOutcome(r, is163);
        auto op = std::make_shared<eng::MailOperation>();
        // Completed before it is returned, so a routine waiting on it goes on instead of hanging.
        op->Complete();
        return op;
    }
    eng::MailMessage m;
    m.to = toEmail;
    m.subject = subject;
    m.body = body;
    return engine->Service<eng::MailService>().Send(client, std::move(m),
                                                    [is163](const eng::SmtpResult& r) { LogOutcome(r, is163); });
}

}  // namespace qm
