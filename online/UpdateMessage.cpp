/*
 * Keeps a local event log as one text file and, on request, uploads the whole of it to object
 * storage. OnUpdate takes a turn in a queue, reads the file, puts the server's history in front
 * when the log has not been seeded yet, appends the record and writes everything back. The turn is
 * held until the upload has ended, so two records never interleave their reads and writes. The
 * kUnseededKey preference carries the need for seeding over to later records and later runs.
 */
#include "online/UpdateMessage.h"

#include <algorithm>
#include <cstdint>
#include <deque>

#include "online/ComBoScript.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Statics.h"
#include "platform/engine/TextFile.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ObjectStorageClient.h"
#include "shell/InitSet.h"

namespace qm {

namespace {

// The records under way, oldest first; a record runs while it is at the front. A turn leaves the queue
// when its routine ends or is destroyed with its caller, so a dropped record never blocks the next.
struct RecordQueue {
    std::deque<std::uint64_t> ids;
    std::uint64_t next = 1;
};
RecordQueue& Queue() {
    static RecordQueue q;
    return q;
}
const bool kReset = eng::Statics::Register([] { Queue() = RecordQueue{}; });

struct RecordTurn {
    std::uint64_t id;
    RecordTurn() : id(Queue().next++) { Queue().ids.push_back(id); }
    ~RecordTurn() {
        auto& ids = Queue().ids;
        // Removed by value and not from the front, because a record that is still waiting can be
        // destroyed in the middle of the queue.
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    }
    // A copy's destructor would take the original's id out of the queue and let the next record
    // start too early.
    RecordTurn(const RecordTurn&) = delete;
    RecordTurn& operator=(const RecordTurn&) = delete;
    static bool IsFront(std::uint64_t id) { return !Queue().ids.empty() && Queue().ids.front() == id; }
};

// The reason of a failed put, with the access-key pair taken out should a lower layer ever echo it.
std::string Redacted(std::string text) {
    for (const std::string& secret : {InitSet::accSecret, InitSet::accId}) {
        // An empty string is found at every position, so without this test the loop below would
        // never end.
        if (secret.empty()) continue;
        for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
            text.replace(at, secret.size(), "***");
    }
    return text;
}

std::string Reason(const eng::HttpRequest& req) {
    // A status of 0 means no HTTP answer came, and the request's own error text is used.
    return req.status() ? "HTTP " + std::to_string(req.status()) : req.error();
}

}  // namespace

std::string UpdateMessage::TimeLine(const eng::DateTime& t) {
    // Numbers are not padded: 5 March 2024, 07:04:09 gives "2024-3-5 7:4:9".
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) + " " +
           std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second);
}

std::string UpdateMessage::DeviceLine() {
    return InitSet::PlatformMark + "  " + ComBoScript::kVersion + "  " + eng::SystemInfo::operatingSystem() + "  " +
           eng::SystemInfo::deviceName() + "  " + eng::SystemInfo::deviceUniqueIdentifier();
}

std::string UpdateMessage::UploadKey(const std::string& accountId) {
    return std::string(kKeyPrefix) +
           (accountId.empty() ? InitSet::PlatformMark + eng::SystemInfo::deviceUniqueIdentifier() : accountId) + ".txt";
}

bool UpdateMessage::IsKeySafe(const std::string& accountId) {
    // The same choice of name as in UploadKey; the two have to change together, or the check
    // covers a different key from the one used.
    const std::string name =
        accountId.empty() ? InitSet::PlatformMark + eng::SystemInfo::deviceUniqueIdentifier() : accountId;
    if (name.find("..") != std::string::npos) return false;
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Plain char may be signed, and the bytes of a Chinese character would then be negative
        // and count as control characters. So "a/b" is refused, while non-ASCII text passes.
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || u < 0x20 || u == 0x7f;
    });
}

std::string UpdateMessage::SeedUrl(const std::string& accountId) {
    return InitSet::urlqorv + kSeedFolder + eng::sigv4::UriEncode(accountId, false) + ".txt";
}

std::string UpdateMessage::FilePath() { return eng::AppFolders::DataFolder() + "/" + kFileName; }

eng::Routine UpdateMessage::OnUpdate(std::string msg, bool isUp, std::string pn) {
    // Lives in the routine's frame, so each co_return below also frees the queue for the next
    // record.
    RecordTurn turn;
    if (!RecordTurn::IsFront(turn.id)) {
        auto myTurn = eng::WaitUntil([id = turn.id] { return RecordTurn::IsFront(id); });
        co_await myTurn;
    }
    co_await eng::WaitForSeconds(0.02f);
    const std::string timeLine = TimeLine(eng::Clock::Now());
    const std::string deviceLine = DeviceLine();
    co_await eng::WaitForSeconds(0.02f);

    const std::string account = pn.empty() ? eng::Prefs::GetString("phoneNumber") : pn;
    const std::string file = FilePath();
    std::string old, error;
    const auto status = eng::TextFile::Read(file, old, &error);
    // A missing file is a normal start, but a failed read is not: writing on would replace the
    // existing log with this one record.
    if (status == eng::TextFile::ReadStatus::Failed) {
        eng::Log::Error("ddd UpdateMessage: the event log cannot be read, so the record is not written: " + error);
        co_return;
    }
    const bool wasUnseeded = eng::Prefs::HasKey(kUnseededKey);
    bool seeded = !wasUnseeded, seedFailed = false;
    // Fetches the server copy when there is no local log, or when an earlier record could not get
    // it.
    if (status == eng::TextFile::ReadStatus::Missing || wasUnseeded) {
        auto req = eng::HttpRequest::Get(SeedUrl(account));
        req->Send();
        auto fetched = eng::WaitFor(req);
        co_await fetched;
        if (!req->failed()) {
            std::string copy = req->text();
            // Drops a UTF-8 byte order mark, which is 3 bytes long, from the server's text.
            if (copy.compare(0, 3, "\xEF\xBB\xBF") == 0) copy.erase(0, 3);
            old = copy + old;  // the server's history first, then what was kept here meanwhile
            seeded = true;
        } else if (req->status() == 404) {
            seeded = true;  // no server copy yet
        } else {
            seeded = false;
            seedFailed = true;
            eng::Log::Warning("ddd UpdateMessage: the server copy of the event log could not be read (" + Reason(*req) +
                              "); the record is kept here and no upload replaces the server copy until it is read");
        }
        req->Dispose();
    }
    co_await eng::WaitForSeconds(0.02f);

    // The file is rewritten whole: the old text, then the time line, the device line, the message
    // and an empty line.
    const std::string text = old + timeLine + "\n" + deviceLine + "\n" + msg + "\n\n";
    // Marked before the write, so a log written without its server history is never taken as seeded.
    if (seedFailed && !wasUnseeded) eng::Prefs::SetInt(kUnseededKey, 1);
    if (!eng::TextFile::Write(file, text, &error)) {
        eng::Log::Error("ddd UpdateMessage: the event log could not be written: " + error);
        co_return;
    }
    // Cleared only after the merged log is on disk. Cleared earlier, a failed write would lose the
    // history, and a later upload could replace the server copy without it.
    if (seeded && wasUnseeded) eng::Prefs::DeleteKey(kUnseededKey);
    if (!isUp) co_return;

    // The upload replaces the whole object, so a log that lacks the server's history must not be
    // sent.
    if (!seeded) {
        eng::Log::Warning("ddd UpdateMessage: upload skipped: the event log is not seeded from the server copy yet");
        co_return;
    }
    if (!IsKeySafe(account)) {
        eng::Log::Warning("ddd UpdateMessage: upload skipped: the account id cannot be part of an object key");
        co_return;
    }
    eng::ObjectStorageClient client(eng::AppConfig::GetString("objectStorage.endpoint"), InitSet::accId,
                                    InitSet::accSecret, eng::AppConfig::GetString("objectStorage.region", "us-east-1"),
                                    eng::AppConfig::GetString("caBundle"));
    auto put = eng::Engine::Current().Service<eng::ObjectStorageService>().PutObject(
        client, eng::AppConfig::GetString("objectStorage.bucket"), UploadKey(account), text);
    auto stored = eng::WaitFor(put);
    co_await stored;
    // A failed upload loses nothing: the record is in the local file, and the next upload sends
    // the full text again.
    if (!put->result().ok) eng::Log::Error("Put object failed, " + Redacted(put->result().Describe()));
}

}  // namespace qm
