// The SMTP sender against aiosmtpd on loopback: STARTTLS and implicit TLS with a CA made here, login
// checked by the server; plus the message builder and the address checks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "online/Mailer.h"
#include "platform/engine/AppConfig.h"
#include "platform/net/SmtpClient.h"
#include "fakes/SmtpServerFake.h"
#include "fakes/TestCa.h"
#include "support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

using qmtest::DecodeHeader;
using qmtest::Unbase64;

// ---- the message builder and the address checks ----

TEST(MailAddress, AcceptsOnePlainAddressOnly) {
    // Commas, semicolons and angle brackets are refused because the value must be one bare
    // address, not a list or a display form. A line break would end the header line the address is
    // put in. In the last row the hex escape stops before the at sign, which is no hex digit.
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"a@b.com", true},
        {"first.last+tag@mail.example.org", true},
        {"", false},
        {"no-at-sign", false},
        {"@example.com", false},
        {"user@", false},
        {"a@b@c.com", false},
        {"a b@c.com", false},
        {"a@c.com\r\nBcc: x@y.com", false},
        {"a@c.com\n", false},
        {"a\t@c.com", false},
        {"a@c.com,b@d.com", false},
        {"a@c.com;b@d.com", false},
        {"<a@c.com>", false},
        {"a@c.com>", false},
        {"a\x7f@c.com", false},
    };
    for (const auto& c : cases) EXPECT_EQ(eng::mail::ValidAddress(c.address), c.valid) << c.address;
}

TEST(MailMessageBuilder, HeadersBodyAndCrlf) {
    // The body mixes LF, CRLF and a lone CR. Each must become exactly one CRLF: "line
    // three\r.leading dot" turns into two lines, while the CRLF after "line two" must not be
    // doubled. The leading dot has to come back unchanged.
    eng::MailMessage m{"from@example.com", "to@example.com", "联系 test",
                       "line one\nline two\r\nline three\r.leading dot\n"};
    // The time is passed in, so the Date header can be compared to the second.
    const std::string msg = eng::mail::BuildMessage(m, 1798795229);  // 2027-01-01 09:20:29 UTC, a Friday
    // Every line ends in CRLF: no bare LF or CR anywhere.
    for (std::size_t i = 0; i < msg.size(); ++i) {
        if (msg[i] == '\n') {
            ASSERT_TRUE(i > 0 && msg[i - 1] == '\r') << "bare LF at " << i;
        }
        if (msg[i] == '\r') {
            ASSERT_TRUE(i + 1 < msg.size() && msg[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    const std::size_t split = msg.find("\r\n\r\n");
    ASSERT_NE(split, std::string::npos);
    // The head keeps the CRLF of its last header line, so every header can be searched for
    // together with its line end. The body starts after all four bytes of the separator.
    const std::string head = msg.substr(0, split + 2), body = msg.substr(split + 4);
    EXPECT_NE(head.find("Date: Fri, 01 Jan 2027 09:20:29 +0000\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("From: <from@example.com>\r\n"), std::string::npos);
    EXPECT_NE(head.find("To: <to@example.com>\r\n"), std::string::npos);
    EXPECT_NE(head.find("MIME-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(head.find("Content-Type: text/plain; charset=UTF-8\r\n"), std::string::npos);
    EXPECT_NE(head.find("Content-Transfer-Encoding: base64\r\n"), std::string::npos);
    const std::size_t s = head.find("Subject: ");
    ASSERT_NE(s, std::string::npos);
    EXPECT_EQ(DecodeHeader(head.substr(s, head.find("\r\n", s) - s)), "联系 test");
    EXPECT_EQ(Unbase64(body), "line one\r\nline two\r\nline three\r\n.leading dot\r\n");
    // Measures each base64 line without its CRLF against the MIME limit of 76 characters.
    for (std::size_t p = 0, e; (e = body.find("\r\n", p)) != std::string::npos; p = e + 2) EXPECT_LE(e - p, 76u);
}

TEST(MailMessageBuilder, LongSubjectFoldsIntoWordsOnCharacterBoundaries) {
    std::string subject;
    for (int i = 0; i < 40; ++i) subject += "邮件";  // 240 bytes of 3-byte characters
    subject += "x";
    const std::string encoded = eng::mail::EncodeHeaderText(subject);
    // Counts the folds, not the words: the loop leaves at the last word before the increment. More
    // than 3 therefore means at least five words.
    std::size_t words = 0;
    for (std::size_t p = 0;; ++words) {
        std::size_t e = encoded.find("\r\n ", p);
        std::string word = encoded.substr(p, e == std::string::npos ? std::string::npos : e - p);
        EXPECT_LE(word.size(), 75u);
        // Each word decodes to whole characters on its own.
        std::string raw = DecodeHeader(word);
        // All characters but the final x take 3 bytes, so a word cut inside a character would
        // decode to a length such as 44. Only the last word may have another remainder, and it
        // ends in x.
        EXPECT_TRUE(raw == "x" || raw.size() % 3 == 0 || raw.back() == 'x') << raw.size();
        if (e == std::string::npos) break;
        // Skips the CRLF and the one space that together make a fold.
        p = e + 3;
    }
    EXPECT_GT(words, 3u);
    EXPECT_EQ(DecodeHeader(encoded), subject);
}

// ---- against a server ----

constexpr const char* kUser = "sender1@example.com";
constexpr const char* kPassword = "Pw9oWsSnO6tEzX4l";

// One certificate authority and one server process serve the whole suite, as starting them for
// each test would be slow. Mails therefore pile up across tests, and a test may compare only the
// last mail or the change in the count.
class SmtpServerTest : public qmtest::WorldTest {
protected:
    static void SetUpTestSuite() {
        // The process id in the name keeps runs that go on at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("qm-smtp-" + std::to_string(getpid()));
        // The authority comes first because the server is started with it. A failed assertion
        // leaves this function early, and the ports then stay 0.
        ASSERT_TRUE(ca_.Make(dir_.string())) << ca_.why();
        smtp_.Start(dir_.string(), ca_, kUser, kPassword);
        ASSERT_TRUE(smtp_.running()) << "the aiosmtpd script did not start";
        starttls_ = smtp_.starttls;
        implicit_ = smtp_.implicit;
        plain_ = smtp_.plain;
        dead_ = smtp_.dead;
    }

    static void TearDownTestSuite() {
        // The server is stopped before its directory is removed. The error code overload keeps a
        // failed removal from throwing during the teardown.
        smtp_.Stop();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Without a ca argument the client trusts the suite's own authority; a test passes another
    // bundle to make the certificate check fail.
    static eng::SmtpClient Client(int port, eng::SmtpMailbox::Tls tls, const std::string& password = kPassword,
                                  const std::string& ca = "") {
        return eng::SmtpClient(eng::SmtpMailbox{"127.0.0.1", port, tls, kUser, password},
                               ca.empty() ? (dir_ / "ca.pem").string() : ca, 10);
    }

    static std::string LastMail() { return smtp_.LastMail(); }
    static int MailCount() { return smtp_.MailCount(); }

    // Steps frames until the operation is done; bounded by the client's own time-out.
    void StepUntilDone(const std::shared_ptr<eng::MailOperation>& op) {
        // The limit is in real time, so an operation that never ends fails the test instead of
        // hanging it. The assertion only leaves this helper; the calling test goes on after it.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!op->isDone() && std::chrono::steady_clock::now() < limit) world.Step();
        ASSERT_TRUE(op->isDone());
    }

    static inline fs::path dir_;
    static inline qmtest::TestCa ca_;
    static inline qmtest::SmtpServerFake smtp_;
    static inline int starttls_ = 0, implicit_ = 0, plain_ = 0, dead_ = 0;
};

TEST_F(SmtpServerTest, DeliversOverStartTlsAndImplicitTls) {
    for (auto [port, tls] : {std::pair{starttls_, eng::SmtpMailbox::Tls::StartTls},
                             std::pair{implicit_, eng::SmtpMailbox::Tls::Implicit}}) {
        SCOPED_TRACE(port);
        const std::string body = "CN 163 \n\n设备 | x\n\nhello\n";
        eng::SmtpResult r = Client(port, tls).Send({"", "inbox@example.com", "a@b.com 联系", body});
        ASSERT_TRUE(r.ok) << r.error;
        const std::string mail = LastMail();
        // The sender is the mailbox user both in the envelope and in the From header.
        EXPECT_NE(mail.find("MAIL " + std::string(kUser) + "\n"), std::string::npos) << mail;
        EXPECT_NE(mail.find("RCPT inbox@example.com\n"), std::string::npos);
        EXPECT_NE(mail.find("From: <" + std::string(kUser) + ">"), std::string::npos);
        EXPECT_NE(mail.find("To: <inbox@example.com>"), std::string::npos);
        EXPECT_NE(mail.find("Content-Type: text/plain; charset=UTF-8"), std::string::npos);
        const std::size_t s = mail.find("Subject: ");
        ASSERT_NE(s, std::string::npos);
        EXPECT_EQ(DecodeHeader(mail.substr(s, mail.find('\n', s) - s)), "a@b.com 联系");
        // The fake puts its MAIL and RCPT lines, which end in a bare LF, ahead of the message. The
        // first empty CRLF line is thus the end of the mail's own headers.
        const std::size_t split = mail.find("\r\n\r\n");
        ASSERT_NE(split, std::string::npos);
        EXPECT_EQ(Unbase64(mail.substr(split + 4)), "CN 163 \r\n\r\n设备 | x\r\n\r\nhello\r\n");
    }
}

TEST_F(SmtpServerTest, FailuresAreErrorsWithoutMail) {
    using Tls = eng::SmtpMailbox::Tls;
    // Each row breaks one thing and names a fragment its error must contain; 535 is the SMTP reply
    // to a failed login. The system bundle does not hold the suite's authority, so the certificate
    // is refused. The row with implicit TLS on the wrong port asks only for some error text.
    struct Case {
        const char* what;
        eng::SmtpClient client;
        const char* to;
        const char* why;  // a fragment of the error
    } cases[] = {
        {"refused login", Client(starttls_, Tls::StartTls, "wrong-password-16"), "inbox@example.com", "535"},
        {"refused login, implicit", Client(implicit_, Tls::Implicit, "wrong-password-16"), "inbox@example.com", "535"},
        {"server without TLS", Client(plain_, Tls::StartTls), "inbox@example.com", "STARTTLS"},
        {"untrusted certificate", Client(starttls_, Tls::StartTls, kPassword, "/etc/ssl/certs/ca-certificates.crt"),
         "inbox@example.com", "certificate"},
        {"implicit TLS against a STARTTLS port", Client(starttls_, Tls::Implicit), "inbox@example.com", ""},
        {"dead port", Client(dead_, Tls::StartTls), "inbox@example.com", "connect"},
        {"two recipients", Client(starttls_, Tls::StartTls), "a@example.com,b@example.com", "recipient"},
    };
    // The server is shared with the other tests, so the count is compared before and after instead
    // of with zero.
    const int before = MailCount();
    for (auto& c : cases) {
        eng::SmtpResult r = c.client.Send({"", c.to, "s", "b"});
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << c.what << ": " << r.error;
        // No error may repeat the password, not even where the right one was used.
        EXPECT_EQ(r.error.find(kPassword), std::string::npos) << c.what;
    }
    EXPECT_EQ(MailCount(), before);
}

TEST_F(SmtpServerTest, BadRecipientIsRefusedBeforeAnyConnection) {
    // Nothing listens on the dead port: a refusal that names the address proves no connection was tried.
    eng::SmtpResult r = Client(dead_, eng::SmtpMailbox::Tls::StartTls).Send({"", "x@y.com\r\nBcc: z@w.com", "s", "b"});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("recipient address"), std::string::npos) << r.error;
}

TEST_F(SmtpServerTest, MailerSendsOnAWorkerAndLogsTheOutcome) {
    // Two mailboxes that differ in TLS mode and password. The flag of Send picks between them:
    // true takes the first, which works, and false the second, whose login is refused.
    const std::string cfg = R"({"caBundle": ")" + (dir_ / "ca.pem").string() + R"(", "mailboxes": [
        {"host": "127.0.0.1", "port": )" + std::to_string(starttls_) + R"(, "tls": "starttls",
         "user": ")" + kUser + R"(", "password": ")" + kPassword + R"("},
        {"host": "127.0.0.1", "port": )" + std::to_string(implicit_) + R"(, "tls": "implicit",
         "user": ")" + kUser + R"(", "password": "wrong-password-16"}]})";
    ASSERT_TRUE(eng::AppConfig::LoadText(cfg));

    auto ok = qm::Mailer::Send("主题", "body", "inbox@example.com", true);
    EXPECT_FALSE(ok->isDone());  // the frame is not held by the exchange
    StepUntilDone(ok);
    EXPECT_TRUE(ok->result().ok) << ok->result().error;
    EXPECT_EQ(world.log().Count("邮件发送成功！"), 1);

    auto refused = qm::Mailer::Send("s", "b", "inbox@example.com", false);
    StepUntilDone(refused);
    EXPECT_FALSE(refused->result().ok);
    // The two failure texts differ in the colon: a wide one when the exchange with the server
    // failed, a plain one with a space when the message was turned down beforehand. They are
    // counted apart, so each failure must log its own text once.
    EXPECT_EQ(world.log().Count("邮件发送失败："), 1);

    auto bad = qm::Mailer::Send("s", "b", "in box@example.com", true);
    StepUntilDone(bad);
    EXPECT_EQ(world.log().Count("邮件发送失败: "), 1);

    for (const auto& line : world.log().Lines()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    // The configuration is global and would otherwise reach the tests that run after this one.
    eng::AppConfig::Clear();
}

TEST_F(SmtpServerTest, IncompleteMailboxConfigurationIsLoggedNotSent) {
    // The value "none" is no accepted TLS mode, so the mailbox counts as incomplete and there is
    // no plain-text sending.
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"mailboxes": [{"host": "127.0.0.1", "port": 25, "tls": "none",
        "user": "a@b.com", "password": "p"}]})"));
    auto op = qm::Mailer::Send("s", "b", "inbox@example.com", true);
    // Done at once, without stepping a frame, because no exchange is started. The log names the
    // bad entry by its path in the configuration: mailbox 0, field tls.
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->result().ok);
    EXPECT_TRUE(world.log().Contains("mailboxes.0.tls"));
    EXPECT_EQ(world.log().Count("邮件发送失败: "), 1);
    eng::AppConfig::Clear();
}

}  // namespace
