// The event log: the exact bytes of its records on a fixed clock, seeding from the server copy (a
// public-bucket GET answered by the makers' fake), the unseeded rule after a failed seeding, the
// serialised records of callers started in one frame, and the upload to moto_server with its
// signature checks on (key per account or per channel and device, a failed put, an unsafe account id).
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fakes/MakersServerFake.h"
#include "fakes/MotoServer.h"
#include "online/UpdateMessage.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ObjectStorageClient.h"
#include "shell/InitSet.h"
#include "support/TestWorld.h"

namespace {

using qm::UpdateMessage;

// A caller as the system's callers are: it takes the UpdateMessage of its own object (adding one) and
// waits for the record in a routine of its own.
class Caller : public eng::Component {
public:
    // Counts finished records. Run() compares it with its earlier value, so one caller can be used
    // for several records.
    int done = 0;
    // The parameters are taken by value: the routine goes on after the calling expression has
    // ended, and references to temporary strings would then dangle.
    eng::Routine Record(std::string msg, bool isUp, std::string pn) {
        auto* um = gameObject()->GetComponent<UpdateMessage>();
        if (!um) um = gameObject()->AddComponent<UpdateMessage>();
        // The count goes up only after OnUpdate has ended, including the upload if one was asked
        // for.
        co_await um->OnUpdate(msg, isUp, pn);
        ++done;
    }
};

// The first segment is the bucket and the rest the start of the key. With "usereventrecords/" and
// an account id behind it, this names the same object as UploadKey(), so the copy read for seeding
// is the one that an upload replaces.
constexpr const char* kBase = "/quelmora/apps/quelmora/";  // the storage base URL's path on the fake
// Built from the values set in SetUp: channel mark, version, operating system, device name and
// identifier, with two spaces between the parts.
constexpr const char* kDevice = "xiaomi  6.1.5  Android OS 13 / API-33  Phone  dev-42";

// The expected bytes of one record: the time line, the device line, the message, then an empty
// line that closes it.
std::string Record(const std::string& time, const std::string& msg) {
    return time + "\n" + kDevice + "\n" + msg + "\n\n";
}

// Expected texts are compared byte for byte, so SetUp fixes all that goes into a record: the
// channel mark, the device facts and the clock. The server fake answers the seeding requests;
// without an object stored in it, a record starts from an empty copy.
class EventLogTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        qm::InitSet::urlqorv = server.url(kBase);
        qm::InitSet::PlatformMark = "xiaomi";
        auto& info = world.engine().Service<eng::SystemInfoService>();
        info.SetDeviceUniqueIdentifier("dev-42");
        info.SetDeviceName("Phone");
        info.SetOperatingSystem("Android OS 13 / API-33");
        // Single digits are chosen on purpose, as they show that the time line does not pad:
        // 9:7:0, not 09:07:00.
        eng::Clock::SetNow({2024, 3, 5, 9, 7, 0});
    }
    void TearDown() override { eng::AppConfig::Clear(); }

    Caller* NewCaller(const std::string& name = "caller") {
        return eng::Object::Create(name)->AddComponent<Caller>();
    }
    // Starts a record and runs frames until it ended; between frames waits for the loopback peers.
    bool Run(Caller* c, const std::string& msg, bool isUp = false, const std::string& pn = "") {
        // Taken before the start, so a record that ends during StartCoroutine itself is still
        // noticed.
        const int before = c->done;
        c->StartCoroutine(c->Record(msg, isUp, pn));
        return StepUntil([&] { return c->done > before; });
    }
    // Gives up after 20 seconds of real time and returns the state of the condition at that point,
    // so the caller's ASSERT reports a record that never ended.
    template <class F>
    bool StepUntil(F done) {
        auto& http = world.engine().Service<eng::HttpService>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < until) {
            // A put runs on a worker thread in real time: give it a moment between frames.
            if (http.running()) http.WaitForActivity(2);
            else std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        return done();
    }
    static std::string FileText() {
        // An absent file reads as empty text. Binary mode keeps the line breaks as they were
        // written.
        std::ifstream in(UpdateMessage::FilePath(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::string> Seeds() {
        std::vector<std::string> out;
        // Cuts off the base path; each request is expected to begin with it.
        for (const auto& g : server.gets()) out.push_back(g.substr(std::string(kBase).size()));
        return out;
    }

    qmtest::MakersServerFake server;
};

TEST_F(EventLogTest, LinesFollowTheFixedForms) {
    EXPECT_EQ(UpdateMessage::TimeLine({2024, 3, 5, 9, 7, 0}), "2024-3-5 9:7:0");
    EXPECT_EQ(UpdateMessage::TimeLine({2023, 12, 31, 23, 59, 58}), "2023-12-31 23:59:58");
    EXPECT_EQ(UpdateMessage::DeviceLine(), kDevice);
    struct Case {
        std::string account;
        bool safe;
    };
    // A slash, a backslash, a control character or two dots in a row make an id unfit for a key,
    // even inside a word as in "a..b". A single dot is fine, as mail addresses have one. The last
    // id needs its length given, since the plain literal would end at the zero byte.
    for (const Case& c : std::vector<Case>{{"13800000000", true},
                                           {"a@b.com", true},
                                           {"oWx-_9AbC", true},
                                           {"", true},  // channel + device id
                                           {"a/b", false},
                                           {"a\\b", false},
                                           {"..", false},
                                           {"a..b", false},
                                           {"a\nb", false},
                                           {std::string("a\0b", 3), false}})
        EXPECT_EQ(UpdateMessage::IsKeySafe(c.account), c.safe) << c.account;
    // Without an account the name is the channel mark followed directly by the device id, so
    // signed-out devices do not share one object.
    EXPECT_EQ(UpdateMessage::UploadKey(""), "apps/quelmora/usereventrecords/xiaomidev-42.txt");
    EXPECT_EQ(UpdateMessage::UploadKey("a b+c"), "apps/quelmora/usereventrecords/a b+c.txt") << "keys keep their text";
}

TEST_F(EventLogTest, AFirstRecordIsAppendedToTheServerCopyAndLaterOnesToTheFile) {
    eng::Prefs::SetString("phoneNumber", "13800000000");
    // An earlier time than the fixed clock, so the old record can be told from the new ones and
    // must come through unchanged.
    const std::string copy = Record("2024-1-2 3:4:5", "13800000000  注册");
    server.SetObject(std::string(kBase) + "usereventrecords/13800000000.txt", copy);
    Caller* c = NewCaller();
    ASSERT_TRUE(Run(c, "13800000000  登录"));
    ASSERT_TRUE(Run(c, "第一行\n第二行"));
    EXPECT_EQ(FileText(), copy + Record("2024-3-5 9:7:0", "13800000000  登录") +
                              "2024-3-5 9:7:0\n" + kDevice + "\n第一行\n第二行\n\n");
    // The second record finds the local file and sends no request of its own.
    EXPECT_EQ(Seeds(), std::vector<std::string>{"usereventrecords/13800000000.txt"}) << "seeded once";
    EXPECT_FALSE(eng::Prefs::HasKey(UpdateMessage::kUnseededKey));
}

TEST_F(EventLogTest, TheSeedingAddressNamesTheAccountEscaped) {
    struct Case {
        std::string stored, pn, seed;
    };
    // The space becomes %20 and the slash %2F, so "a b/c" stays a single path segment. An account
    // passed by the caller goes before the stored one.
    for (const Case& c : std::vector<Case>{
             {"13800000000", "", "usereventrecords/13800000000.txt"},
             {"", "", "usereventrecords/.txt"},  // signed out: the Part's address without an id
             {"13800000000", "a b/c", "usereventrecords/a%20b%2Fc.txt"},  // pn changes only the source
         }) {
        // Seeding happens only while there is no local file, so it is removed before each case.
        std::filesystem::remove(UpdateMessage::FilePath());
        if (c.stored.empty()) eng::Prefs::DeleteKey("phoneNumber");
        else eng::Prefs::SetString("phoneNumber", c.stored);
        const std::size_t before = server.gets().size();
        ASSERT_TRUE(Run(NewCaller(), "m", false, c.pn));
        ASSERT_EQ(Seeds().size(), before + 1);
        EXPECT_EQ(Seeds().back(), c.seed);
        EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "m")) << "one local file, whatever the account";
    }
}

TEST_F(EventLogTest, OnlyNotFoundCountsAsAnEmptyServerCopy) {
    eng::Prefs::SetString("phoneNumber", "13800000000");
    // A server error says nothing about whether a history exists, so it must not be taken for an
    // empty one.
    server.SetGetStatus(500);
    Caller* c = NewCaller();
    // An upload is asked for and must be refused: a put replaces the whole object, and this file
    // holds one record without the history that may be on the server.
    ASSERT_TRUE(Run(c, "one", true));
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "one")) << "kept locally";
    EXPECT_TRUE(eng::Prefs::HasKey(UpdateMessage::kUnseededKey));
    EXPECT_TRUE(world.log().Contains("upload skipped: the event log is not seeded"));
    EXPECT_FALSE(world.log().Contains("Put object failed")) << "no put was tried";

    // Still failing: the local records stay and the log stays unseeded.
    ASSERT_TRUE(Run(c, "two"));
    EXPECT_TRUE(eng::Prefs::HasKey(UpdateMessage::kUnseededKey));

    // The copy can be read again: it goes first, then the records kept meanwhile.
    const std::string copy = Record("2024-1-2 3:4:5", "history");
    server.SetObject(std::string(kBase) + "usereventrecords/13800000000.txt", copy);
    server.SetGetStatus(0);
    ASSERT_TRUE(Run(c, "three"));
    // The history is put in front of the records kept meanwhile, so the file is in order of time
    // again and the mark can go.
    EXPECT_EQ(FileText(), copy + Record("2024-3-5 9:7:0", "one") + Record("2024-3-5 9:7:0", "two") +
                              Record("2024-3-5 9:7:0", "three"));
    EXPECT_FALSE(eng::Prefs::HasKey(UpdateMessage::kUnseededKey));

    // A "not found" seeds an empty copy.
    std::filesystem::remove(UpdateMessage::FilePath());
    // An account with no object in the fake, which therefore answers "not found".
    eng::Prefs::SetString("phoneNumber", "13900000000");
    ASSERT_TRUE(Run(c, "four"));
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "four"));
    EXPECT_FALSE(eng::Prefs::HasKey(UpdateMessage::kUnseededKey));
}

TEST_F(EventLogTest, CallersStartedInOneFrameWriteOneAfterTheOtherAndAGoneCallerIsDropped) {
    Caller* a = NewCaller("a");
    Caller* b = NewCaller("b");
    Caller* c = NewCaller("c");
    // The start order sets the writing order: A goes first and seeds, and the others wait for
    // their turn.
    a->StartCoroutine(a->Record("A", false, ""));
    b->StartCoroutine(b->Record("B", false, ""));
    c->StartCoroutine(c->Record("C", false, ""));
    eng::Clock::SetNow({2024, 3, 5, 9, 7, 0});
    eng::Destroy(b->gameObject());  // its record has not had its turn yet
    ASSERT_TRUE(StepUntil([&] { return a->done && c->done; }));
    // The dropped caller leaves neither a record nor a gap, and C still gets its turn after it.
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "A") + Record("2024-3-5 9:7:0", "C"));
    EXPECT_EQ(server.gets().size(), 1u) << "only the first record seeded";
}

TEST_F(EventLogTest, AFileThatCannotBeReadIsLeftAlone) {
    // A directory under the file's name exists but cannot be read as a file. It must not be taken
    // for a missing log, which would lead to seeding and writing over it.
    std::filesystem::create_directory(UpdateMessage::FilePath());  // there, but no readable file
    Caller* c = NewCaller();
    ASSERT_TRUE(Run(c, "m"));
    EXPECT_TRUE(std::filesystem::is_directory(UpdateMessage::FilePath()));
    EXPECT_TRUE(world.log().Contains("the event log cannot be read"));
    // The reading check comes before any request to the server.
    EXPECT_TRUE(server.gets().empty());
}

// ---- Uploads, against moto_server with its signature checks on ----

class EventLogUpload : public EventLogTest {
protected:
    // One server for the whole suite, so objects put by one test stay there for the next one in
    // the same run.
    static void SetUpTestSuite() { moto.Start(kBucket); }
    static void TearDownTestSuite() { moto.Stop(); }
    void SetUp() override {
        // A machine without the server skips these tests, but a server that is there and did not
        // start is a failure. Both leave SetUp before anything is built.
        if (!moto.available()) GTEST_SKIP() << moto.why();
        ASSERT_TRUE(moto.running()) << moto.why();
        EventLogTest::SetUp();
        ASSERT_TRUE(eng::AppConfig::LoadText(R"({"objectStorage": {"endpoint": ")" + moto.endpoint() +
                                             R"(", "region": "us-east-1", "bucket": ")" + kBucket + R"("}})"));
        // The server checks signatures, so the program must sign with the very key pair that the
        // server knows.
        qm::InitSet::accId = moto.keyId();
        qm::InitSet::accSecret = moto.secret();
    }
    static std::string Stored(const std::string& key) {
        auto got = moto.Client().GetObject(kBucket, key);
        // A failed read comes back in angle brackets, such as "<HTTP 404 ...", so it cannot be
        // mistaken for the text of a log.
        return got.ok ? got.content : "<" + got.Describe() + ">";
    }

    static constexpr const char* kBucket = "quelmora";
    static inline qmtest::MotoServer moto;
};

TEST_F(EventLogUpload, TheWholeLogGoesUnderTheAccountOrTheChannelAndDevice) {
    struct Case {
        std::string account, key;
    };
    // The local file is not removed between the cases. The second upload therefore carries both
    // records, although the account has changed.
    for (const Case& c : std::vector<Case>{{"13800000000", "apps/quelmora/usereventrecords/13800000000.txt"},
                                           {"", "apps/quelmora/usereventrecords/xiaomidev-42.txt"}}) {
        if (c.account.empty()) eng::Prefs::DeleteKey("phoneNumber");
        else eng::Prefs::SetString("phoneNumber", c.account);
        eng::Clock::SetNow({2024, 3, 5, 9, 7, 0});  // the clock runs on while a put is under way
        Caller* caller = NewCaller();
        ASSERT_TRUE(Run(caller, "重复下载：CitySquare x 1", true));
        // The put is part of the record that Run() waits for, so the object can be read straight
        // away.
        EXPECT_EQ(Stored(c.key), FileText()) << c.key;
    }
    EXPECT_FALSE(world.log().Contains("Put object failed"));
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "重复下载：CitySquare x 1") +
                              Record("2024-3-5 9:7:0", "重复下载：CitySquare x 1"));
}

TEST_F(EventLogUpload, AFailedPutIsLoggedWithoutCredentialsAndTheRecordStays) {
    // Only the secret is wrong, so the request reaches the server and is refused there with status
    // 403.
    qm::InitSet::accSecret = "not-the-secret-value";
    Caller* c = NewCaller();
    ASSERT_TRUE(Run(c, "删除账号  13800000000", true));
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "删除账号  13800000000"));
    EXPECT_TRUE(world.log().Contains("Put object failed, HTTP 403 SignatureDoesNotMatch"));
    // Every line is searched, not only the failure message, for the secret, the signature and the
    // header that carries it.
    for (const auto& line : world.log().Lines()) {
        EXPECT_EQ(line.find("not-the-secret-value"), std::string::npos) << line;
        EXPECT_EQ(line.find("Signature="), std::string::npos) << line;
        EXPECT_EQ(line.find("Authorization"), std::string::npos) << line;
    }
    EXPECT_EQ(Stored("apps/quelmora/usereventrecords/xiaomidev-42.txt").rfind("<HTTP 404", 0), 0u);
}

TEST_F(EventLogUpload, AnAccountIdThatWouldReachAnotherKeyIsNotUploaded) {
    Caller* c = NewCaller();
    // Joined without a check, this id would lead from "usereventrecords/" up to
    // "apps/quelmora/13800000000.txt". The upload is dropped, but the record is still kept
    // locally.
    ASSERT_TRUE(Run(c, "m", true, "../13800000000"));
    EXPECT_EQ(FileText(), Record("2024-3-5 9:7:0", "m"));
    EXPECT_TRUE(world.log().Contains("upload skipped: the account id cannot be part of an object key"));
    EXPECT_EQ(Stored("apps/quelmora/13800000000.txt").rfind("<HTTP 404", 0), 0u);
    // The seeding request still goes out, with the slash as %2F, so the dots cannot climb to
    // another directory.
    EXPECT_EQ(Seeds(), std::vector<std::string>{"usereventrecords/..%2F13800000000.txt"}) << "escaped, not joined";
}

}  // namespace
