// The system's mail sender: one plain-text mail from one of the two configured sender mailboxes
// ("mailboxes.0" when is163, else "mailboxes.1"), both over TLS. The send runs on a worker thread so
// the frame is not held; its outcome is only logged, on the main thread, and never fails towards the
// caller. A routine that needs the send finished waits for the returned operation.
#pragma once
#include <memory>
#include <string>

#include "platform/net/SmtpClient.h"

namespace qm {

class Mailer {
public:
    static std::shared_ptr<eng::MailOperation> Send(const std::string& subject, const std::string& body,
                                                    const std::string& toEmail, bool is163);
    // The sender mailbox of a mail, as every caller draws it: 0 = the first (is163), 1 = the second.
    static int DrawMailbox();
};

}  // namespace qm
