// The video player over FFmpeg, on clips the tests encode: the open one tick later, the media clock
// and the frame it shows, rate 0 and 2, exact and fast seeks, the end with and without loop, the
// containers, display rotation, and every failure as an error event.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/AppConfig.h"
#include "platform/engine/Object.h"
#include "platform/media/FfmpegVideoBackend.h"
#include "platform/media/ScriptedVideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"

namespace {

using eng::VideoErrorCode;
using eng::VideoEventType;
using eng::VideoPlayer;
using qmtest::ClipSpec;

// Encodes short clips into the test world's folder, opens them in a VideoPlayer and steps the
// world to see what the player shows. The frame number is read out of the shown picture, so a test
// can compare the frame that was decoded with the one the player's clock calls for. The listener
// turns player events into strings, which the tests match. OpenMedia only starts the work and the
// outcome arrives with the next Step, so size, duration and texture are read after it. Two
// parameterised fixtures build on this one, for containers and for files that must fail.
class FfmpegPlayerTest : public qmtest::WorldTest {
protected:
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;  // "FirstFrameReady", "Error LoadFailed"...

    void SetUp() override {
        world.Build([&] { player = eng::Object::CreateUI("Player")->AddComponent<VideoPlayer>(); });
        player->AddListener(nullptr, [this](VideoPlayer*, VideoEventType t, VideoErrorCode c) {
            std::string s = eng::VideoEventTypeName(t);
            if (t == VideoEventType::Error) s += std::string(" ") + eng::VideoErrorCodeName(c);
            events.push_back(s);
        });
    }
    // A failed encoding is recorded but the path is returned all the same, since a gtest ASSERT
    // cannot be used in a function that returns a value. The open that follows then fails too, and
    // the first message names the cause.
    std::string Clip(const std::string& name, const ClipSpec& spec) {
        std::string path = world.folder() + "/" + name;
        std::string error = qmtest::MakeClip(path, spec);
        EXPECT_EQ(error, "") << name;
        return path;
    }
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    bool SawError() const {
        // Matches on the start of the string only, because the error code follows the word.
        return std::any_of(events.begin(), events.end(), [](const std::string& e) { return e.rfind("Error", 0) == 0; });
    }
    int Shown() const {
        eng::Texture2D* t = player->GetTexture();
        // Without a texture the result is -2, which can never be mistaken for frame 0 or any other
        // frame.
        return t ? qmtest::ReadFrameNumber(t->image()) : -2;
    }
    // The frame a 30 fps clip shows at the player's clock.
    int Expected() const { return static_cast<int>(std::floor(player->GetCurrentTime() * 30 + 1e-9)); }
};

TEST_F(FfmpegPlayerTest, OpensOnTheNextTickWithTheFirstFrame) {
    std::string path = Clip("clip.mp4", {});
    ASSERT_TRUE(player->OpenMedia(path));
    // Nothing may have happened yet: a successful return means only that the open was accepted,
    // and its event comes with the tick.
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->GetTexture(), nullptr);
    EXPECT_EQ(player->state(), VideoPlayer::State::Opening);
    world.Step();
    EXPECT_TRUE(Saw("FirstFrameReady"));
    EXPECT_FALSE(SawError());
    EXPECT_FALSE(player->IsPlaying()) << "no autoplay";
    EXPECT_NEAR(player->GetDuration(), 1.0, 1e-6);
    EXPECT_EQ(player->GetVideoWidth(), 160);
    EXPECT_EQ(player->GetVideoHeight(), 96);
    ASSERT_NE(player->GetTexture(), nullptr);
    EXPECT_EQ(player->GetTexture()->width(), 160);
    EXPECT_EQ(Shown(), 0);
}

struct Format {
    const char* name;
    const char* file;
    const char* codec;
    bool audio;
    bool exactSeeks = true;  // MPEG-PS carries frame times only now and then: its seeks are near
};
// By name: the default printer reads the struct's padding bytes.
void PrintTo(const Format& f, std::ostream* os) { *os << f.name; }

class FfmpegFormatTest : public FfmpegPlayerTest, public ::testing::WithParamInterface<Format> {
protected:
    // 90 frames at 30 frames a second make 3 seconds, with a key frame every 10. The durations,
    // landing times and last frame expected by the tests below all follow from these two numbers,
    // so change them together.
    std::string Make() {
        ClipSpec spec;
        spec.frames = 90;
        spec.keyInterval = 10;
        spec.codec = GetParam().codec;
        spec.audio = GetParam().audio;
        return Clip(GetParam().file, spec);
    }
};

TEST_P(FfmpegFormatTest, PlaysAtGameTimeTimesTheRate) {
    ASSERT_TRUE(player->OpenMedia(Make()));
    world.Step();
    ASSERT_TRUE(player->HasMedia()) << events.front();
    EXPECT_NEAR(player->GetDuration(), 3.0, 0.1);  // some containers count the sound's last frame
    player->Play();
    // 64 ticks make exactly one second, so the clock reads 1.0 and the picture is frame 30.
    world.Step(64);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 1.0);
    EXPECT_EQ(Shown(), 30);
    // Stops between two frames on purpose: 85 ticks are 1.328125 s, times 30 is 39.84, and the
    // picture must still be frame 39.
    world.Step(21);
    EXPECT_EQ(Shown(), Expected());

    player->SetPlaybackRate(0.f);  // holds the picture
    int held = Shown();
    double at = player->GetCurrentTime();
    world.Step(16);
    // Rate 0 is not a pause: the player goes on reporting that it plays while clock and picture
    // stand still.
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), at);
    EXPECT_EQ(Shown(), held);

    player->SetPlaybackRate(2.f);
    // 16 ticks are a quarter of a second, which at rate 2 moves the clock by half a second.
    world.Step(16);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), at + 0.5);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_FALSE(SawError());
}

TEST_P(FfmpegFormatTest, SeeksLandOnTheFrameAndFastSeeksOnTheKeyFrame) {
    if (!GetParam().exactSeeks) GTEST_SKIP() << "seeks land near the frame only";
    ASSERT_TRUE(player->OpenMedia(Make()));
    world.Step();
    ASSERT_TRUE(player->HasMedia());
    // The clock and the picture are given separately since they can differ: a seek to 0.51 leaves
    // the clock at 0.51 but shows frame 15, which began at 0.5.
    struct Jump {
        double to;
        bool fast;
        double lands;
        int frame;
    };
    // Key frames every 10 frames (1/3 s); forwards, backwards, far and near. Matroska keeps times in
    // milliseconds, so a landing time may be off by that much.
    const Jump jumps[] = {{1.5, false, 1.5, 45},         {0.51, false, 0.51, 15},      {2.9, false, 2.9, 87},
                          {0.1, false, 0.1, 3},          {1.7, true, 50.0 / 30, 50},   {0.2, true, 0, 0},
                          {2.95, true, 80.0 / 30, 80},   {40.0 / 30, true, 40.0 / 30, 40}, {1.0, false, 1.0, 30}};
    // The jumps run on one player, each from where the last one ended. A fast seek goes back to
    // the key frame at or before the target: 1.7 s is frame 51, so it lands on frame 50, and 0.2 s
    // is frame 6, so it lands on 0. An exact seek keeps the requested time.
    for (const Jump& j : jumps) {
        if (j.fast) player->SeekFast(j.to);
        else player->Seek(j.to);
        // The clock moves within the seek call itself, while the picture is checked only after the
        // next tick.
        EXPECT_NEAR(player->GetCurrentTime(), j.lands, 1e-3) << j.to << (j.fast ? " fast" : "");
        world.Step();
        EXPECT_EQ(Shown(), j.frame) << j.to << (j.fast ? " fast" : "");
    }
    // Playing on from a seek decodes forward from there.
    player->Play();
    // 32 ticks are half a second, so the clock goes from 1.0 to 1.5 and the picture from frame 30
    // to 45.
    world.Step(32);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_FALSE(SawError());
}

TEST_P(FfmpegFormatTest, StopsAtTheLastFrameOrLoops) {
    ASSERT_TRUE(player->OpenMedia(Make(), /*autoPlay=*/true));
    // Longer than the 3 second clip, so the end is surely reached.
    world.Run(4);
    EXPECT_TRUE(player->IsFinished());
    EXPECT_TRUE(Saw("FinishedPlaying"));
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), player->GetDuration());
    // The last of 90 frames, counted from 0. Expected() is of no use here: with the clock resting
    // on the duration it would ask for frame 90, which does not exist.
    EXPECT_EQ(Shown(), 89);

    player->loop = true;
    player->Play();  // from the start again
    // Half a second more than one pass, so the clock has wrapped and stands near 0.5. The bound of
    // 0.6 leaves room for containers that report a slightly longer duration.
    world.Run(player->GetDuration() + 0.5);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->GetCurrentTime(), 0.6);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_FALSE(SawError());
}

// The first column becomes part of each test's name, so it has to be unique and made of letters
// and digits. The MpegPs row is the only one that turns exactSeeks off, and it skips the seek
// test.
INSTANTIATE_TEST_SUITE_P(Containers, FfmpegFormatTest,
                         ::testing::Values(Format{"Mp4H264", "clip.mp4", "libx264", false},
                                           Format{"Mp4Mpeg4Sound", "clip.m4v", "mpeg4", true},
                                           Format{"Matroska", "clip.mkv", "mpeg4", true},
                                           Format{"Avi", "clip.avi", "mpeg4", false},
                                           Format{"MpegTs", "clip.ts", "libx264", true},
                                           Format{"MpegPs", "clip.mpg", "mpeg2video", false, false},
                                           Format{"Flv", "clip.flv", "libx264", true},
                                           Format{"Asf", "clip.wmv", "mpeg4", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegPlayerTest, TurnedClipsSwapTheirSizeAndTurnThePicture) {
    struct Case {
        int rotation;
        int width, height;
        int corner;  // where the top-left marker shows
    };
    // A quarter turn swaps 160x96 to 96x160, a half turn keeps the size, and the marker moves on
    // by one corner for every 90 degrees. Checking the corner catches a picture whose size was
    // swapped but whose pixels were not turned.
    for (Case c : {Case{0, 160, 96, 0}, Case{90, 96, 160, 1}, Case{180, 160, 96, 2}, Case{270, 96, 160, 3}}) {
        ClipSpec spec;
        spec.rotation = c.rotation;
        ASSERT_TRUE(player->OpenMedia(Clip("turned" + std::to_string(c.rotation) + ".mp4", spec)));
        world.Step();
        ASSERT_TRUE(player->HasMedia()) << c.rotation;
        EXPECT_EQ(player->GetVideoWidth(), c.width) << c.rotation;
        EXPECT_EQ(player->GetVideoHeight(), c.height) << c.rotation;
        ASSERT_NE(player->GetTexture(), nullptr);
        EXPECT_EQ(player->GetTexture()->width(), c.width) << c.rotation;
        EXPECT_EQ(qmtest::MarkerCorner(player->GetTexture()->image()), c.corner) << c.rotation;
    }
}

// The name selects the file that Make builds and also names the test. The event is the only one
// the player may send for it.
struct Failure {
    const char* name;
    const char* event;
};

class FfmpegFailureTest : public FfmpegPlayerTest, public ::testing::WithParamInterface<Failure> {
protected:
    // Builds the file for one failure and returns its path. Every name ends in .mp4, so the suffix
    // never gives the reason away and the content has to decide.
    std::string Make(const std::string& name) {
        const std::string dir = world.folder() + "/";
        if (name == "Missing") return dir + "missing.mp4";
        // The comma operator writes the file first and then yields the path as the returned value.
        if (name == "ZeroBytes") return qmtest::WriteBytes(dir + "empty.mp4", ""), dir + "empty.mp4";
        if (name == "TextRenamed")
            return qmtest::WriteBytes(dir + "notes.mp4", "Shopping list:\nmilk\nbread\n"), dir + "notes.mp4";
        if (name == "SoundOnly") {
            ClipSpec spec;
            spec.video = false;
            return Clip("sound.mp4", spec);
        }
        if (name == "Playlist") {
            // The clip named in the list does exist, though empty, so a missing entry cannot be
            // what makes the open fail.
            qmtest::WriteBytes(dir + "clip.mp4", "");
            qmtest::WriteBytes(dir + "list.mp4", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nclip.mp4\n#EXT-X-ENDLIST\n");
            return dir + "list.mp4";
        }
        if (name == "ConcatScript")
            return qmtest::WriteBytes(dir + "list.mp4", "ffconcat version 1.0\nfile /etc/passwd\n"), dir + "list.mp4";
        if (name == "Picture") {
            // A complete grey picture: the header announces 32 by 32 and exactly that many bytes
            // follow. It is refused for being a still picture, not for being damaged.
            std::string pgm = "P5\n32 32\n255\n" + std::string(32 * 32, '\x80');
            return qmtest::WriteBytes(dir + "picture.mp4", pgm), dir + "picture.mp4";
        }
        if (name == "CutBeforeTheIndex") {  // an mp4 keeps its index at the end
            std::string whole = Clip("whole.mp4", {});
            qmtest::CopyTruncated(whole, dir + "cut.mp4", 0.5);
            return dir + "cut.mp4";
        }
        // A row whose name has no branch above fails loudly here instead of testing an empty path.
        ADD_FAILURE() << name;
        return "";
    }
};

TEST_P(FfmpegFailureTest, ReportsAnErrorEventAndPlaysNothing) {
    std::string path = Make(GetParam().name);
    // Accepted even for a missing file, because the path has a valid form. What is wrong with the
    // file comes out only in the tick.
    ASSERT_TRUE(player->OpenMedia(path, /*autoPlay=*/true));
    EXPECT_TRUE(events.empty());
    // The second tick shows that the error is sent once, since the whole event list is compared
    // and not just searched.
    world.Step(2);
    EXPECT_EQ(events, std::vector<std::string>{GetParam().event});
    EXPECT_EQ(player->state(), VideoPlayer::State::Failed);
    EXPECT_EQ(player->GetDuration(), 0);
    EXPECT_EQ(player->GetVideoWidth(), 0);
    EXPECT_EQ(player->GetTexture(), nullptr);
    player->Play();
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
}

// The three codes tell the stages apart: LoadFailed for a file that cannot be read as media,
// NoVideoStream for one that opens but has sound only, and UnsupportedFormat for content of a kind
// the player does not accept.
INSTANTIATE_TEST_SUITE_P(Files, FfmpegFailureTest,
                         ::testing::Values(Failure{"Missing", "Error LoadFailed"},
                                           Failure{"ZeroBytes", "Error LoadFailed"},
                                           Failure{"TextRenamed", "Error LoadFailed"},
                                           Failure{"CutBeforeTheIndex", "Error LoadFailed"},
                                           Failure{"SoundOnly", "Error NoVideoStream"},
                                           Failure{"Playlist", "Error UnsupportedFormat"},
                                           Failure{"ConcatScript", "Error UnsupportedFormat"},
                                           Failure{"Picture", "Error UnsupportedFormat"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FfmpegPlayerTest, OnlyLocalPathsAreOpened) {
    std::string path = Clip("clip.mp4", {});
    // Empty, relative, a network address, a protocol prefix around paths that do exist, a file
    // address with a host, and a scheme in capitals.
    const std::vector<std::string> refusals = {"", "clip.mp4", "http://127.0.0.1:1/clip.mp4", "concat:" + path + "|" + path,
                                               "file://host" + path, "FTP://" + path};
    for (const std::string& refused : refusals) {
        // Refused by its form, so the call itself returns false, the player stays Closed and no
        // event follows. A missing file, by contrast, is accepted here and fails later with an
        // event.
        EXPECT_FALSE(player->OpenMedia(refused)) << refused;
        EXPECT_EQ(player->state(), VideoPlayer::State::Closed) << refused;
    }
    world.Step();
    EXPECT_TRUE(events.empty());
    // The path is absolute, so the address has three slashes in a row and an empty host, the one
    // address form accepted here.
    ASSERT_TRUE(player->OpenMedia("file://" + path));
    world.Step();
    EXPECT_TRUE(Saw("FirstFrameReady"));
    EXPECT_EQ(Shown(), 0);
}

TEST_F(FfmpegPlayerTest, ACutStreamEndsWithoutAnError) {
    ClipSpec spec;
    spec.frames = 90;
    std::string whole = Clip("whole.mkv", spec);
    std::string cut = world.folder() + "/cut.mkv";
    ASSERT_TRUE(qmtest::CopyTruncated(whole, cut, 0.6));
    ASSERT_TRUE(player->OpenMedia(cut, /*autoPlay=*/true));
    world.Step();
    ASSERT_TRUE(player->HasMedia());
    // The duration still counts the missing part, so this outlasts what is left of the stream.
    // Running out of data early must count as a normal end.
    world.Run(player->GetDuration() + 0.5);
    EXPECT_TRUE(player->IsFinished());
    EXPECT_FALSE(SawError());
    int last = Shown();
    // How many frames survive the cut depends on how the bytes are spread over the clip, so the
    // test accepts a range: past the first second, but short of the last frame, 89.
    EXPECT_GT(last, 30);
    EXPECT_LT(last, 89);
    player->Seek(0.5);  // and it seeks back into what is there
    world.Step();
    EXPECT_EQ(Shown(), 15);
}

TEST_F(FfmpegPlayerTest, TheBackendIsChosenByFactoryClipsOrConfiguration) {
    std::string path = Clip("clip.mp4", {});
    // Tells the backends apart by result: FFmpeg can open the encoded file, while the scripted
    // backend does not know the path. The events are cleared first, or an earlier success would
    // count again.
    auto opens = [&] {
        events.clear();
        player->OpenMedia(path);
        world.Step();
        return Saw("FirstFrameReady");  // the scripted backend knows no clip there
    };
    EXPECT_TRUE(opens()) << "FFmpeg by default";
    VideoPlayer::SetBackendFactory(eng::ScriptedVideoBackend::Factory());
    EXPECT_FALSE(opens());
    // A null factory removes the choice made above, so that the configuration gets its turn.
    VideoPlayer::SetBackendFactory(nullptr);
    ASSERT_TRUE(eng::AppConfig::LoadText(R"({"videoBackend": "scripted"})"));
    EXPECT_FALSE(opens());
    eng::AppConfig::Clear();
    EXPECT_TRUE(opens());
    // The path does not matter: having any clip scripted is enough to select the scripted backend,
    // which then fails on the real file.
    eng::ScriptedVideoBackend::AddClip("/elsewhere.mp4", {});
    EXPECT_FALSE(opens()) << "a test that scripts clips plays them";
    // An explicit factory wins over the scripted clip, which is still registered at this point.
    VideoPlayer::SetBackendFactory(eng::FfmpegVideoBackend::Factory());
    EXPECT_TRUE(opens());
}

}  // namespace

namespace {

// Sizes that are not multiples of the codec's block size decode and close cleanly.
TEST_F(FfmpegPlayerTest, OddSizedClipsOpenPlayAndClose) {
    // In every pair at least one side is not a multiple of 16, and 161x97 is odd in both
    // directions.
    for (auto [w, h] : {std::pair{108, 192}, std::pair{90, 50}, std::pair{161, 97}, std::pair{180, 100},
                        std::pair{200, 120}}) {
        ClipSpec spec;
        spec.width = w;
        spec.height = h;
        std::string path = Clip("odd" + std::to_string(w) + ".mp4", spec);
        // The player and its listener are shared by all sizes, so the event of the size before
        // must not satisfy the check below.
        events.clear();
        ASSERT_TRUE(player->OpenMedia(path));
        world.Step();
        EXPECT_TRUE(Saw("FirstFrameReady")) << w << "x" << h;
        player->Play();
        world.Run(0.2);
        ASSERT_NE(player->GetTexture(), nullptr);
        EXPECT_EQ(player->GetTexture()->width(), w);
        const eng::Image& im = player->GetTexture()->image();
        // Looks at the top, middle and bottom of the last column, x = 160 for the width 161. Full
        // alpha there shows that the conversion reached the right edge instead of stopping at a
        // rounded-down width.
        for (int y : {0, h / 2, h - 1}) EXPECT_EQ(im.GetPixel(w - 1, y).a, 255) << w << "x" << h << ": last column";
        player->Close();
        world.Step();
        // Closed again before its first tick.
        ASSERT_TRUE(player->OpenMedia(path));
        // The open is withdrawn while still pending. The tick after it must get by without the
        // clip, and the next size then opens on the same player.
        player->Close();
        world.Step();
    }
}

}  // namespace
