/*
 * Builds a plain-text mail and delivers it over SMTP with libcurl, either blocking or on a worker
 * thread per message. The blocking send checks the addresses and host, renders the whole message
 * in memory and lets libcurl pull it through a read callback. The service keeps one job per
 * message: the worker stores its result under the job's mutex, and the Devices phase collects
 * finished jobs, runs their callbacks and completes their operations. The job list has no lock of
 * its own, so starting sends, running phases and destroying the service belong on one thread.
 */
#include "platform/net/SmtpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/net/Base64.h"

namespace eng {

namespace {

// Length of the UTF-8 sequence a lead byte starts (1 for stray bytes, so the split never stalls).
std::size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

namespace mail {

// Checks the shape only: "a@b" passes, while "@b", "a@" and "a@b@c" fail. Separators and angle
// brackets are refused because the address is later written unescaped between "<" and ">".
bool ValidAddress(std::string_view a) {
    if (a.empty() || a.size() > 254) return false;
    for (unsigned char c : a) {
        if (c <= 0x20 || c == 0x7F) return false;  // whitespace and control characters
        if (c == ',' || c == '<' || c == '>' || c == ';') return false;
    }
    std::size_t at = a.find('@');
    return at != std::string_view::npos && at > 0 && at + 1 < a.size() && a.find('@', at + 1) == std::string_view::npos;
}

std::string EncodeHeaderText(std::string_view utf8) {
    // "=?UTF-8?B?" + 60 base64 characters + "?=" is 72 characters: 45 raw bytes a word at most.
    constexpr std::size_t kRawPerWord = 45;
    if (utf8.empty()) return {};
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t end = pos;
        while (end < utf8.size()) {
            // A sequence cut off at the end of the text is clamped to the bytes that remain.
            std::size_t len = std::min(Utf8Length(static_cast<unsigned char>(utf8[end])), utf8.size() - end);
            // Words break between characters, never inside one: fifteen 3-byte characters fill 45
            // bytes exactly, but with 4-byte ones the twelfth would reach 48 and starts the next
            // word. A sequence is at most 4 bytes, so each word takes at least one and the outer
            // loop ends.
            if (end + len - pos > kRawPerWord) break;
            end += len;
        }
        // A line break plus a space folds the header; decoders drop that white space between two
        // encoded words, so the text joins up again.
        if (!out.empty()) out += "\r\n ";
        out += "=?UTF-8?B?" + base64::Encode(utf8.substr(pos, end - pos)) + "?=";
        pos = end;
    }
    return out;
}

std::string DateHeader(std::time_t when) {
    // Fixed tables rather than strftime, whose names follow the process locale; mail dates need
    // the English ones.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm tm{};
    gmtime_r(&when, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday % 7], tm.tm_mday,
                  kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string BuildMessage(const MailMessage& m, std::time_t when) {
    // The body as CRLF lines, then base64 in lines of 76: no bare CR or LF, no line-length limits and
    // no leading dots can reach the wire.
    std::string body;
    body.reserve(m.body.size() + m.body.size() / 16);
    for (std::size_t i = 0; i < m.body.size(); ++i) {
        char c = m.body[i];
        if (c == '\r') {
            // A CRLF pair counts as one break, a lone CR or LF as one too: "a\r\nb\rc\n" comes out
            // with three CRLFs.
            if (i + 1 < m.body.size() && m.body[i + 1] == '\n') ++i;
            body += "\r\n";
        } else if (c == '\n') {
            body += "\r\n";
        } else {
            body += c;
        }
    }
    std::string encoded = base64::Encode(body);

    std::string out;
    out += "Date: " + DateHeader(when) + "\r\n";
    out += "From: <" + m.from + ">\r\n";
    out += "To: <" + m.to + ">\r\n";
    out += "Subject: " + EncodeHeaderText(m.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: base64\r\n";
    out += "\r\n";
    // substr stops at the end, so 100 characters give lines of 76 and 24.
    for (std::size_t i = 0; i < encoded.size(); i += 76) out += encoded.substr(i, 76) + "\r\n";
    return out;
}

}  // namespace mail

bool SmtpMailbox::FromAppConfig(int index, SmtpMailbox& out) {
    const std::string base = "mailboxes." + std::to_string(index) + ".";
    for (const char* key : {"host", "port", "tls", "user", "password"}) {
        if (!AppConfig::Has(base + key)) {
            Log::Error("mail: configuration key " + base + key + " is missing");
            return false;
        }
    }
    SmtpMailbox m;
    m.host = AppConfig::GetString(base + "host");
    m.port = AppConfig::GetInt(base + "port");
    std::string tls = AppConfig::GetString(base + "tls");
    if (tls == "starttls") {
        m.tls = Tls::StartTls;
    } else if (tls == "implicit") {
        m.tls = Tls::Implicit;
    } else {
        Log::Error("mail: configuration key " + base + "tls must be \"starttls\" or \"implicit\"");
        return false;
    }
    if (m.port <= 0 || m.port > 65535) {
        Log::Error("mail: configuration key " + base + "port is not a port number");
        return false;
    }
    m.user = AppConfig::GetString(base + "user");
    m.password = AppConfig::GetString(base + "password");
    // Assigned only after all the checks, so a failure leaves the caller's mailbox as it was.
    out = std::move(m);
    return true;
}

SmtpClient::SmtpClient(SmtpMailbox mailbox, std::string caBundle, long timeoutSeconds)
    : mailbox_(std::move(mailbox)), caBundle_(std::move(caBundle)), timeoutSeconds_(timeoutSeconds) {}

bool SmtpClient::FromAppConfig(int index, SmtpClient& out) {
    SmtpMailbox m;
    if (!SmtpMailbox::FromAppConfig(index, m)) return false;
    out = SmtpClient(std::move(m), AppConfig::GetString("caBundle"));
    return true;
}

namespace {

struct Reader {
    std::string_view data;
    std::size_t pos = 0;
};

// Hands libcurl the next piece of the message, as much as its buffer takes. Once everything is
// read it returns 0, which libcurl takes as the end of the upload.
std::size_t ReadMessage(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* r = static_cast<Reader*>(user);
    std::size_t n = std::min(size * count, r->data.size() - r->pos);
    std::memcpy(buffer, r->data.data() + r->pos, n);
    r->pos += n;
    return n;
}

void GlobalInit() {
    static std::once_flag once;
    // Sends may start on several workers at once; call_once lets one initialise libcurl while the
    // others wait for it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The password never reaches a log line, not even through a server's echo in an error text.
std::string Scrub(std::string text, const std::string& secret) {
    // An empty search text matches at every position, so the loop below would never end.
    if (secret.empty()) return text;
    for (std::size_t p = text.find(secret); p != std::string::npos; p = text.find(secret, p)) {
        text.replace(p, secret.size(), "***");
        // Resumes after the inserted stars; otherwise a password of "*" would match its own
        // replacement forever.
        p += 3;
    }
    return text;
}

}  // namespace

SmtpResult SmtpClient::Send(MailMessage message) const {
    SmtpResult result;
    // Whatever sender the caller set is replaced by the login name, so the From header, the
    // envelope and the login agree. The mailbox user must therefore be a full address.
    message.from = mailbox_.user;
    if (!mail::ValidAddress(message.to)) {
        result.error = "the recipient address is not one plain address";
        return result;
    }
    if (!mail::ValidAddress(message.from)) {
        result.error = "the sender address is not one plain address";
        return result;
    }
    // The host is pasted into the URL as it stands, where any of these characters would change how
    // the URL is split. The colon also rules out IPv6 literals.
    if (mailbox_.host.empty() || mailbox_.host.find_first_of("/@:?#[] \t\r\n") != std::string::npos) {
        result.error = "the SMTP host is not a host name";
        return result;
    }

    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "libcurl could not start";
        return result;
    }
    const std::string payload = mail::BuildMessage(message, std::time(nullptr));
    // The reader only views the payload, so both must live until the transfer returns.
    Reader reader{payload};
    const bool implicit = mailbox_.tls == SmtpMailbox::Tls::Implicit;
    const std::string url =
        std::string(implicit ? "smtps://" : "smtp://") + mailbox_.host + ":" + std::to_string(mailbox_.port);
    const std::string from = "<" + message.from + ">";
    const std::string rcpt = "<" + message.to + ">";
    // libcurl copies string options but keeps only a pointer to this list, so it is freed after
    // the transfer.
    curl_slist* recipients = curl_slist_append(nullptr, rcpt.c_str());
    char errbuf[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caBundle_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caBundle_.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, mailbox_.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, mailbox_.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadMessage);
    curl_easy_setopt(curl, CURLOPT_READDATA, &reader);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(payload.size()));
    // Connecting gets at most 10 seconds of the total: a limit of 30 gives 10, a limit of 5 gives
    // 5.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(timeoutSeconds_, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds_);
    // Keeps libcurl from using signals for time-outs, which do not mix with sends on worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);

    CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        result.ok = true;
    } else {
        // Stays 0 when no server reply came, and the suffix is then left out.
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        std::string why = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        if (code > 0) why += " (server reply " + std::to_string(code) + ")";
        result.error = Scrub(why, mailbox_.password);
    }
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result;
}

// Waits for running sends without cancelling them, since each worker writes through a raw pointer
// to its job. Their callbacks are not run and their operations are not completed.
MailService::~MailService() {
    for (auto& job : jobs_)
        if (job->thread.joinable()) job->thread.join();
}

std::shared_ptr<MailOperation> MailService::Send(const SmtpClient& client, MailMessage message,
                                                 std::function<void(const SmtpResult&)> onDone) {
    auto job = std::make_unique<Job>();
    job->op = std::make_shared<MailOperation>();
    job->onDone = std::move(onDone);
    // Stays valid when the unique_ptr moves into the list, because the job itself does not move on
    // the heap.
    Job* j = job.get();
    if (!mail::ValidAddress(message.to)) {
        // Refused before any connection or thread; still completed on the next frame like any send.
        j->result.error = "the recipient address is not one plain address";
        j->finished = true;
        auto op = job->op;
        jobs_.push_back(std::move(job));
        return op;
    }
    // The client is captured by copy, so the caller's may go away during the send. The lock is
    // taken only after the network work, so the phase scan never waits for a transfer.
    j->thread = std::thread([j, client, message = std::move(message)]() mutable {
        SmtpResult r = client.Send(std::move(message));
        std::lock_guard<std::mutex> lock(j->mutex);
        j->result = std::move(r);
        j->finished = true;
    });
    auto op = job->op;
    jobs_.push_back(std::move(job));
    return op;
}

void MailService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    std::vector<std::unique_ptr<Job>> done;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        bool finished;
        {
            std::lock_guard<std::mutex> lock((*it)->mutex);
            finished = (*it)->finished;
        }
        if (finished) {
            done.push_back(std::move(*it));
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
    // Outside the scan: a callback may start another send.
    for (auto& job : done) {
        // The worker has already set its flag, so this wait is short; after it the result can be
        // read without the lock.
        if (job->thread.joinable()) job->thread.join();
        // The result is in place before the callback, and the callback has run before Complete, so
        // whoever waits on the operation finds both done.
        job->op->result_ = std::move(job->result);
        if (job->onDone) job->onDone(job->op->result_);
        job->op->Complete();
    }
}

}  // namespace eng
