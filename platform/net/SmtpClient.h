// The SMTP sender: libcurl with login and TLS (STARTTLS or implicit), certificate checks on, the CA
// bundle from the configuration. Plain-text mails only.
//
// SmtpClient is synchronous and holds no shared state, so it may run on any worker thread. MailService
// runs one send per worker thread and completes the returned operation on the main thread (frame phase
// Devices), so routines can wait for it:
//   auto op = engine.Service<eng::MailService>().Send(client, message);
//   auto w = eng::WaitFor(op);
//   co_await w;
// Nothing here logs the password; libcurl's trace stays off.
#pragma once
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

namespace eng {

struct MailMessage {
    std::string from;     // a bare address
    std::string to;       // one bare address
    std::string subject;  // UTF-8
    std::string body;     // UTF-8 plain text, any line ends
};

namespace mail {

// One bare address: local part "@" domain, no whitespace, control characters or any of ",<>;", so it
// can name neither a second recipient nor a header of its own.
bool ValidAddress(std::string_view address);
// A header text as RFC 2047 encoded words (UTF-8, base64), each at most 75 characters, folded with
// CRLF SP; a multi-byte character is never split between words.
std::string EncodeHeaderText(std::string_view utf8);
// "Fri, 01 Jan 2027 09:20:29 +0000", independent of the locale.
std::string DateHeader(std::time_t when);
// The whole message: headers, a blank line, the body in base64; every line ends in CRLF.
// The addresses must be valid (see ValidAddress).
std::string BuildMessage(const MailMessage& message, std::time_t when);

}  // namespace mail

struct SmtpMailbox {
    enum class Tls { StartTls, Implicit };
    std::string host;
    int port = 0;
    Tls tls = Tls::StartTls;
    std::string user;      // also the sender address
    std::string password;  // secret: never logged

    // "mailboxes.<index>.{host,port,tls,user,password}". False (and a log line naming the key) when a
    // key is missing or "tls" is neither "starttls" nor "implicit".
    static bool FromAppConfig(int index, SmtpMailbox& out);
};

struct SmtpResult {
    bool ok = false;
    std::string error;  // why it failed; never holds the password
};

class SmtpClient {
public:
    SmtpClient() = default;
    SmtpClient(SmtpMailbox mailbox, std::string caBundle = "", long timeoutSeconds = 30);
    // The mailbox at this index, the CA bundle from "caBundle". False when the mailbox is incomplete.
    static bool FromAppConfig(int index, SmtpClient& out);

    // Sends from the mailbox's user to message.to (message.from is overwritten with it). An invalid
    // address fails before any connection.
    SmtpResult Send(MailMessage message) const;

    const SmtpMailbox& mailbox() const { return mailbox_; }

private:
    SmtpMailbox mailbox_;
    std::string caBundle_;
    long timeoutSeconds_ = 30;
};

// A send running on a worker thread. Done (and its result filled) on the main thread.
class MailOperation : public AsyncOperation {
public:
    const SmtpResult& result() const { return result_; }

private:
    friend class MailService;
    SmtpResult result_;
};

class MailService : public EngineService {
public:
    explicit MailService(Engine&) {}
    // Waits for the sends still running (each ends at the latest with the client's time-out).
    ~MailService() override;

    // onDone, if given, runs on the main thread just before the operation completes.
    std::shared_ptr<MailOperation> Send(const SmtpClient& client, MailMessage message,
                                        std::function<void(const SmtpResult&)> onDone = {});

    void OnPhase(FramePhase phase) override;
    std::size_t running() const { return jobs_.size(); }

private:
    struct Job {
        std::shared_ptr<MailOperation> op;
        std::function<void(const SmtpResult&)> onDone;
        std::mutex mutex;  // guards the fields below
        bool finished = false;
        SmtpResult result;
        std::thread thread;
    };
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace eng
