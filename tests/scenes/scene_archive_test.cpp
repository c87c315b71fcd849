// The platform pieces the environment scenes stand on: password ZIP extraction (both encryptions,
// the refusals of hostile entries, nothing half written, nothing deleted), MP3 sound into clips, and
// the object-storage get that streams to a file (against moto_server with signature checks on, and a
// loopback peer that closes early).
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fakes/MotoServer.h"
#include "platform/media/Mp3Clip.h"
#include "platform/media/ZipArchive.h"
#include "platform/net/ObjectStorageClient.h"
#include "platform/ui/AudioSource.h"
#include "support/Files.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using qmtest::ReadFile;
using qmtest::WriteFile;
using eng::ZipArchive;
using eng::ZipEncryption;

const std::string kPassword = "abcdefghijklmnopqrstuvwxyz12";  // 28 characters, as the settings hold

// Gives every path below the folder, with a slash after directories, so a check against it also
// notices an empty directory left behind. It is sorted because directory iteration has no fixed
// order.
std::vector<std::string> Listing(const fs::path& folder) {
    std::vector<std::string> out;
    // The recursive iterator throws on a folder that does not exist; here that case counts as an
    // empty listing.
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        out.push_back(fs::relative(e.path(), folder).string() + (e.is_directory() ? "/" : ""));
    std::sort(out.begin(), out.end());
    return out;
}

class ZipTest : public qmtest::WorldTest {
protected:
    fs::path Dir() const { return fs::path(world.folder()); }
    // Writes the archive with kPassword and returns its path. Calls that keep the default name
    // write to the same a.zip, so an archive must be used before the next one is made. A failed
    // write is recorded but does not stop the test.
    std::string Make(const std::vector<eng::ZipEntry>& entries, ZipEncryption enc = ZipEncryption::Aes256,
                     const std::string& name = "a.zip") {
        const std::string path = (Dir() / name).string();
        EXPECT_EQ(ZipArchive::Write(path, entries, kPassword, enc), "");
        return path;
    }
};

TEST_F(ZipTest, EachEncryptionExtractsWithItsPasswordAndNothingWithAWrongOne) {
    const std::string big(200000, 'x');
    for (auto enc : {ZipEncryption::None, ZipEncryption::Traditional, ZipEncryption::Aes128, ZipEncryption::Aes256}) {
        SCOPED_TRACE(static_cast<int>(enc));
        const std::string zip = Make({{"sky.png", "PNG"}, {"Texture/", ""}, {"Texture/ground.jpg", big}, {"loop.mp3", "ID3"}}, enc);
        // One output folder per encryption, so files extracted in an earlier round cannot make a
        // later listing or read succeed.
        const fs::path out = Dir() / ("out" + std::to_string(static_cast<int>(enc)));
        // An archive without encryption has no password to get wrong, so the refusal part applies
        // to the other three kinds.
        if (enc != ZipEncryption::None) {
            WriteFile(out / "keep.txt", "mine");
            auto wrong = ZipArchive::Extract(zip, "wrong-password-wrong-password", out.string());
            EXPECT_FALSE(wrong.ok);
            EXPECT_NE(wrong.error.find("password"), std::string::npos) << wrong.error;
            EXPECT_EQ(wrong.error.find("wrong-password-wrong"), std::string::npos) << "no password in the reason";
            // The folder entry Texture/ is in the archive as well, so this also shows that no
            // directory was created before the password was checked.
            EXPECT_EQ(Listing(out), std::vector<std::string>{"keep.txt"}) << "nothing written, nothing removed";
        }
        auto r = ZipArchive::Extract(zip, kPassword, out.string());
        ASSERT_TRUE(r.ok) << r.error;
        // Files come in archive order, and the folder entry Texture/ is not counted among them.
        EXPECT_EQ(r.files, (std::vector<std::string>{"sky.png", "Texture/ground.jpg", "loop.mp3"}));
        // The 6 is "PNG" plus "ID3", 3 bytes each, which makes 200006 in total.
        EXPECT_EQ(r.bytes, big.size() + 6);
        EXPECT_EQ(ReadFile(out / "Texture/ground.jpg"), big);
        EXPECT_EQ(ReadFile(out / "sky.png"), "PNG");
        if (enc != ZipEncryption::None) {
            EXPECT_EQ(ReadFile(out / "keep.txt"), "mine");
        }
    }
}

TEST_F(ZipTest, OneHostileEntryFailsTheWholeArchiveAndWritesNothing) {
    struct Case {
        const char* what;
        std::vector<eng::ZipEntry> bad;
        // The cases with a bad name or a link keep the default limit, so they are refused for the
        // entry itself and not for its size.
        std::uint64_t cap = ZipArchive::kDefaultMaxTotalBytes;
    };
    const std::vector<Case> cases = {
        {"absolute name", {{"/tmp/evil.png", "x"}}},
        {"parent folder", {{"../evil.png", "x"}}},
        {"parent inside", {{"Texture/../../evil.png", "x"}}},
        {"backslash", {{"..\\evil.png", "x"}}},
        {"drive", {{"C:/evil.png", "x"}}},
        {"link", {{"sky2.png", "/etc/passwd", true}}},
        {"over the cap", {{"huge.bin", std::string(5000, 'z')}}, 4000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bad entry sits between two good ones. Extraction that wrote as it went would already
        // have replaced sky.png by the time it reached the bad entry.
        std::vector<eng::ZipEntry> entries = {{"sky.png", "new sky"}};
        entries.insert(entries.end(), c.bad.begin(), c.bad.end());
        entries.push_back({"loop.mp3", "new loop"});
        const std::string zip = Make(entries);
        const fs::path out = Dir() / "scene";
        // Cleared for each case, so the listing below shows the effect of one archive alone.
        fs::remove_all(out);
        WriteFile(out / "sky.png", "old sky");
        auto r = ZipArchive::Extract(zip, kPassword, out.string(), c.cap);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(Listing(out), std::vector<std::string>{"sky.png"});
        EXPECT_EQ(ReadFile(out / "sky.png"), "old sky") << "the file that was there stays";
        // Both parent cases would land here: scene/../evil.png and scene/Texture/../../evil.png
        // each resolve to evil.png beside the scene folder, where the listing of scene would not
        // see it.
        EXPECT_FALSE(fs::exists(Dir() / "evil.png"));
    }
}

TEST_F(ZipTest, ALinkInTheFolderDoesNotLeadOutOfIt) {
    const fs::path out = Dir() / "scene";
    fs::create_directories(out);
    fs::create_directories(Dir() / "elsewhere");
    // The entry name Texture/sky.png is harmless as text. It leaves the folder because Texture is
    // already a link on disk, so looking at names alone would not catch it.
    fs::create_directory_symlink(Dir() / "elsewhere", out / "Texture");
    auto r = ZipArchive::Extract(Make({{"Texture/sky.png", "x"}}), kPassword, out.string());
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("outside"), std::string::npos) << r.error;
    // The error text is not enough: the target of the link must also have stayed empty.
    EXPECT_TRUE(fs::is_empty(Dir() / "elsewhere"));
}

TEST_F(ZipTest, ADamagedArchiveFailsAndKeepsWhatWasThere) {
    std::string noise(100000, '\0');
    // A fixed seed gives the same noise on every run. The unsigned 32-bit product wraps around by
    // definition, and the shift keeps the top byte, since the low bits of such a generator repeat
    // quickly.
    std::uint32_t x = 12345;
    for (char& c : noise) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);  // does not compress
    const std::string zip = Make({{"sky.png", noise}, {"loop.mp3", noise}});
    const fs::path out = Dir() / "scene";
    std::string bytes = ReadFile(zip);
    struct Case {
        const char* what;
        std::string data;
    };
    std::string flipped = bytes;
    // Two incompressible entries of 100000 bytes make an archive of a little over 200000, so a
    // quarter of the way in is near 50000, well within the first entry. XOR with a nonzero value
    // is certain to change the byte.
    flipped[bytes.size() / 4] ^= 0x55;  // inside the first entry's encrypted data
    // Cutting the archive in half also removes the central directory, which a ZIP file keeps at
    // its end. The flipped byte leaves that directory whole, so the damage can be found in the
    // data alone.
    for (const Case& c : std::vector<Case>{{"cut short", bytes.substr(0, bytes.size() / 2)},
                                           {"a flipped byte", flipped},
                                           {"not an archive", "hello"},
                                           {"empty", ""}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        WriteFile(out / "sky.png", "old");
        WriteFile(Dir() / "bad.zip", c.data);
        auto r = ZipArchive::Extract((Dir() / "bad.zip").string(), kPassword, out.string());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(Listing(out), std::vector<std::string>{"sky.png"});
        EXPECT_EQ(ReadFile(out / "sky.png"), "old");
    }
    // A path with no file behind it must come back as a failed result like the others, not as an
    // exception.
    auto missing = ZipArchive::Extract((Dir() / "none.zip").string(), kPassword, out.string());
    EXPECT_FALSE(missing.ok);
}

// ---- MP3 ----

std::string MakeMp3(const fs::path& path, int channels, int rate, double seconds) {
    // Makes a real MP3 with the ffmpeg command line tool, which must be installed with libmp3lame.
    // The -y flag lets a later case overwrite the file of the one before, and -nostdin keeps the
    // tool from waiting for input.
    const std::string cmd = "ffmpeg -nostdin -loglevel error -y -f lavfi -i sine=frequency=440:sample_rate=" +
                            std::to_string(rate) + ":duration=" + std::to_string(seconds) + " -ac " +
                            std::to_string(channels) + " -c:a libmp3lame -b:a 64k '" + path.string() + "'";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return ReadFile(path);
}

TEST_F(ZipTest, Mp3DecodesIntoAClipWithItsSamplesAndLength) {
    struct Case {
        int channels, rate;
        double seconds;
    };
    for (const Case& c : std::vector<Case>{{1, 44100, 1.0}, {2, 48000, 2.5}, {2, 22050, 0.5}}) {
        SCOPED_TRACE(std::to_string(c.channels) + "ch " + std::to_string(c.rate));
        const std::string bytes = MakeMp3(Dir() / "t.mp3", c.channels, c.rate, c.seconds);
        std::string error;
        eng::AudioClip* clip = eng::Mp3Clip::Decode(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "t.mp3", &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_EQ(clip->name(), "t.mp3");
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_NEAR(clip->length(), c.seconds, 0.06);  // the encoder's padding, where no gapless tag drops it
        // samplesCount counts per channel while samples holds the channels together. Two channels
        // at 48000 Hz for 2.5 s give about 120000 per channel and about 240000 values.
        EXPECT_EQ(clip->samples().size(), static_cast<std::size_t>(clip->samplesCount()) * c.channels);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.08f) << "a tone (lavfi's sine peaks at 1/8), not silence";
        // An upper bound as well, so samples left in integer scale, with values in the thousands,
        // would not pass for a tone.
        EXPECT_LE(peak, 1.5f);
    }
    // No bytes, text and a run of zeros each have to give a null clip and a reason.
    for (const std::string& bad : {std::string(), std::string("not a sound at all"), std::string(5000, '\0')}) {
        std::string error;
        EXPECT_EQ(eng::Mp3Clip::Decode({reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size()}, "x", &error),
                  nullptr);
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(ZipTest, ASourceOfADecodedClipPausesAndResumesWhereItWas) {
    const std::string bytes = MakeMp3(Dir() / "t.mp3", 1, 44100, 2.0);
    auto* clip = eng::Mp3Clip::Decode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, "loop");
    ASSERT_NE(clip, nullptr);
    eng::AudioSource* src = nullptr;
    world.Build([&] {
        src = eng::Object::Create("s")->AddComponent<eng::AudioSource>();
        // Set while the object is being built, so the source is silent until the explicit Play
        // below and its time counts from there.
        src->playOnAwake = false;
        src->loop = true;
    });
    src->clip = clip;
    src->Play();
    // 32 frames of 1/64 s are 0.5 s.
    world.Step(32);
    src->Pause();
    const float at = src->time();
    EXPECT_NEAR(at, 0.5f, 0.02f);
    // As many frames again while paused; the position must be exactly the one read before.
    world.Step(32);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_FLOAT_EQ(src->time(), at);
    src->Play();
    EXPECT_TRUE(src->isPlaying());
    world.Step(16);
    // 16 more frames add 0.25 s, to about 0.75 s. That is short of the 2 s clip, so looping does
    // not wrap the position back.
    EXPECT_NEAR(src->time(), at + 0.25f, 0.02f);
}

// ---- Streaming get ----

class StreamingGetTest : public qmtest::WorldTest {
protected:
    // One server serves the whole suite, started once before its first test. Objects put by one
    // test remain for the next, so tests that store different bodies use different keys.
    static void SetUpTestSuite() { moto.Start("scenes"); }
    static void TearDownTestSuite() { moto.Stop(); }
    void SetUp() override {
        // A machine without the server skips the suite, but a server that is available and did not
        // come up is a failure.
        if (!moto.available()) GTEST_SKIP() << moto.why();
        ASSERT_TRUE(moto.running()) << moto.why();
    }
    static qmtest::MotoServer moto;
};
qmtest::MotoServer StreamingGetTest::moto;

TEST_F(StreamingGetTest, TheBodyGoesToTheFileAndErrorsStayOutOfIt) {
    std::string body(300000, '\0');
    // Multiplying by 7 and keeping the low byte runs through all 256 values, zero and line breaks
    // included, so any text handling on the way to the file would alter the body.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(moto.Client().PutObject("scenes", "apps/blackhole/bh.zip", body).ok);
    const std::string file = world.folder() + "/get.part";

    std::uint64_t lastNow = 0, lastTotal = 0;
    // The callback checks the order of the reports as they come in; the final values are compared
    // with the body size after the call.
    auto r = moto.Client().GetObjectToFile("scenes", "apps/blackhole/bh.zip", file,
                                           [&](std::uint64_t now, std::uint64_t total) {
                                               EXPECT_GE(now, lastNow) << "progress never goes back";
                                               lastNow = now;
                                               lastTotal = total;
                                           });
    ASSERT_TRUE(r.ok) << r.Describe();
    EXPECT_EQ(ReadFile(file), body);
    EXPECT_EQ(lastNow, body.size());
    EXPECT_EQ(lastTotal, body.size());

    struct Case {
        const char* what;
        eng::ObjectStorageClient client;
        std::string key;
        long status;
        std::string code;
    };
    for (const Case& c : std::vector<Case>{
             {"no such key", moto.Client(), "apps/none/bh.zip", 404, "NoSuchKey"},
             {"bad signature", moto.Client("not-the-secret"), "apps/blackhole/bh.zip", 403, "SignatureDoesNotMatch"},
         }) {
        SCOPED_TRACE(c.what);
        // The file starts with old content, so the empty read below proves two things: the old
        // bytes were dropped, and the XML of the error reply was not written in their place.
        WriteFile(file, "leftover");
        auto e = c.client.GetObjectToFile("scenes", c.key, file);
        EXPECT_FALSE(e.ok);
        EXPECT_EQ(e.httpStatus, c.status);
        EXPECT_EQ(e.errorCode, c.code);
        EXPECT_EQ(ReadFile(file), "") << "the error reply is not taken for the object";
    }
}

TEST_F(StreamingGetTest, AReplyThatEndsEarlyIsNotDone) {
    httplib::Server peer;
    peer.Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
        // Announces 100000 bytes and sends four chunks of 10000. At offset 40000 the provider
        // returns false, which closes the connection with 60000 bytes still owed.
        res.set_content_provider(100000, "application/octet-stream", [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset >= 40000) return false;  // the peer goes away mid-body
            std::string chunk(10000, 'a');
            sink.write(chunk.data(), chunk.size());
            return true;
        });
    });
    // Binding happens before the thread starts, so the port is known here; the wait for is_running
    // then keeps the client from connecting too soon.
    const int port = peer.bind_to_any_port("127.0.0.1");
    std::thread serve([&] { peer.listen_after_bind(); });
    while (!peer.is_running()) std::this_thread::yield();
    eng::ObjectStorageClient client("http://127.0.0.1:" + std::to_string(port), "id", "secret", "us-east-1");
    auto r = client.GetObjectToFile("scenes", "apps/blackhole/bh.zip", world.folder() + "/get.part");
    // stop makes listen_after_bind return, and join needs that to finish. Both come before the
    // checks because destroying a thread that is still joinable ends the program.
    peer.stop();
    serve.join();
    EXPECT_FALSE(r.ok);
    // The peer did send a normal reply header, so the short body has to be reported as a transport
    // error.
    EXPECT_FALSE(r.transportError.empty());
}

TEST_F(StreamingGetTest, TheServiceRunsTheGetOffTheFrameAndReportsItsBytes) {
    const std::string body(150000, 'q');
    ASSERT_TRUE(moto.Client().PutObject("scenes", "svc/bh.zip", body).ok);
    const std::string file = world.folder() + "/svc.part";
    auto op = world.engine().Service<eng::ObjectStorageService>().GetObjectToFile(moto.Client(), "scenes", "svc/bh.zip", file);
    // Each turn sleeps at least 1 ms, which gives the transfer real time to proceed; the limit of
    // 20000 turns allows it 20 s or more before the test gives up.
    for (int i = 0; i < 20000 && !op->isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.Step();
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->result().ok) << op->result().Describe();
    EXPECT_TRUE(op->result().content.empty()) << "the body is not held in memory";
    EXPECT_EQ(op->bytesTransferred(), body.size());
    EXPECT_EQ(op->totalBytes(), body.size());
    EXPECT_EQ(ReadFile(file), body);
}

}  // namespace
