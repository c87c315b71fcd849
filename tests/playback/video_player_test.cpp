// The video player over the scripted backend: events only from the tick, the media clock, seeks,
// stop, errors, listeners with owners, calls in every state, and the two displays.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/media/ApplyToMaterial.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/ScriptedVideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "support/TestWorld.h"

namespace {

using eng::ScriptedClip;
using eng::ScriptedVideoBackend;
using eng::VideoErrorCode;
using eng::VideoEventType;
using eng::VideoPlayer;

// Shared fixture: one player in a fresh UI object, a listener that turns each event into text, and
// a ten-second clip registered under /m/clip.mp4. Tests drive the player, advance the world with
// Step or Run, then read either the player's getters or the recorded texts. Events appear during a
// step, so a check made before stepping shows what a call did by itself.
class VideoPlayerTest : public qmtest::WorldTest {
protected:
    // Null until SetUp builds the scene; the tests use the pointer without checking it.
    VideoPlayer* player = nullptr;
    std::vector<std::string> events;  // "FirstFrameReady", "Error LoadFailed"...
    int listener = 0;

    void SetUp() override {
        world.Build([&] { player = eng::Object::CreateUI("Player")->AddComponent<VideoPlayer>(); });
        // The null owner ties this listener to no scene object, so it keeps recording whatever a
        // test destroys. The listener-count test relies on it still being registered.
        listener = player->AddListener(nullptr, [this](VideoPlayer*, VideoEventType t, VideoErrorCode c) {
            std::string s = eng::VideoEventTypeName(t);
            // The code is appended for errors alone, so a failed load reads "Error LoadFailed"
            // while other events stay a bare name.
            if (t == VideoEventType::Error) s += std::string(" ") + eng::VideoErrorCodeName(c);
            events.push_back(s);
        });
        ScriptedClip clip;
        clip.duration = 10;
        clip.width = 32;
        clip.height = 16;
        ScriptedVideoBackend::AddClip("/m/clip.mp4", clip);
    }
    // Matches the whole text anywhere in the record, so Saw("Error") would not find "Error
    // LoadFailed". It proves neither order nor count; tests that need those compare the vector
    // itself.
    bool Saw(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

// Opening succeeds at once but leaves the player in Opening, with no texture and no event, until
// the first step delivers the frame, the duration and the size.
TEST_F(VideoPlayerTest, EventsArriveOnlyFromTheTick) {
    ASSERT_TRUE(player->OpenMedia("/m/clip.mp4"));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->state(), VideoPlayer::State::Opening);
    EXPECT_EQ(player->GetTexture(), nullptr);
    world.Step();
    EXPECT_TRUE(Saw("FirstFrameReady"));
    EXPECT_FALSE(player->IsPlaying()) << "no autoplay";
    EXPECT_DOUBLE_EQ(player->GetDuration(), 10);
    EXPECT_EQ(player->GetVideoWidth(), 32);
    EXPECT_EQ(player->GetVideoHeight(), 16);
    ASSERT_NE(player->GetTexture(), nullptr);
    EXPECT_EQ(player->GetTexture()->width(), 32);

    // Emptied so that the comparison below is exact: Play must add one "Started" and nothing else,
    // and not before the step.
    events.clear();
    player->Play();
    EXPECT_TRUE(events.empty());
    world.Step();
    EXPECT_EQ(events, std::vector<std::string>{"Started"});
}

TEST_F(VideoPlayerTest, TheClockFollowsGameTimeTimesTheRate) {
    player->OpenMedia("/m/clip.mp4", /*autoPlay=*/true);
    world.Step();
    EXPECT_TRUE(player->IsPlaying());
    double t0 = player->GetCurrentTime();
    // A step is 1/64 second, so 64 steps at rate 1 add 1.0. The 32 steps at rate 2 add 32/64 * 2 =
    // 1.0 more, giving 2.0. These fractions are exact in binary, which keeps the comparisons from
    // drifting.
    world.Step(64);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime() - t0, 1.0);
    player->SetPlaybackRate(2.f);
    world.Step(32);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime() - t0, 2.0);
    // A negative rate becomes 0 instead of playing backwards: the clock stands still through the
    // next eight steps, still 2.0 past t0.
    player->SetPlaybackRate(-1.f);
    EXPECT_EQ(player->GetPlaybackRate(), 0.f);
    world.Step(8);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime() - t0, 2.0);
    // The picture follows the clock: frame n at 30 frames a second has red = n.
    EXPECT_EQ(player->GetTexture()->image().GetPixel(0, 0).r, static_cast<int>(std::floor(player->GetCurrentTime() * 30)));

    player->SetPlaybackRate(1.f);
    // Run counts seconds. The clock is near 2 of 10, so ten seconds overshoot the end; the time
    // must stop at the duration exactly.
    world.Run(10);
    EXPECT_TRUE(player->IsFinished());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 10);
    EXPECT_TRUE(Saw("FinishedPlaying"));
}

// After a second of play, the getters must show the stop before another step runs. The four extra
// steps then prove that the clock is halted and not merely set back to zero.
TEST_F(VideoPlayerTest, StopReportsNotPlayingAtOnceAndRewinds) {
    player->OpenMedia("/m/clip.mp4", true);
    world.Run(1);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 0);
    world.Step(4);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 0);
}

TEST_F(VideoPlayerTest, SeeksClampAndFastSeeksLandOnKeyFrames) {
    player->OpenMedia("/m/clip.mp4");
    // Dropped, not remembered: after the step that makes the clip ready the time is 0, not 3.
    player->Seek(3);  // nothing is ready yet
    world.Step();
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 0);
    player->Seek(7.5);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 7.5);
    // The exact seek reached 7.5; the fast one settles on the key frame at 6, short of the target.
    player->SeekFast(7.5);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 6);
    player->Seek(-4);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 0);
    player->Seek(99);
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 10);
    // NaN compares false with both bounds, so an ordinary clamp could let it through into the
    // clock. The time must stay a real number, here still 10.
    player->Seek(std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(player->GetCurrentTime(), 10);
    player->SetVolume(3.f);
    EXPECT_EQ(player->GetVolume(), 1.f);
    player->SetVolume(-1.f);
    EXPECT_EQ(player->GetVolume(), 0.f);
}

// One way to fail. With hasClip false the clip is never registered, so the backend meets an
// unknown path. The event text must equal the fixture's wording, error code included.
struct FailCase {
    const char* path;
    ScriptedClip clip;
    bool hasClip;
    const char* event;
};

// Adds a parameter to the player fixture, so SetUp, the event record and the step helpers work
// unchanged for each failing case.
class VideoErrorTest : public VideoPlayerTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(VideoErrorTest, ErrorsArriveAsEventsAndLeaveNothingPlaying) {
    const FailCase& c = GetParam();
    if (c.hasClip) ScriptedVideoBackend::AddClip(c.path, c.clip);
    // Even a missing file is accepted here; the failure arrives later as an event. Compare the
    // refused opens, which return false and raise nothing.
    ASSERT_TRUE(player->OpenMedia(c.path, /*autoPlay=*/true));
    EXPECT_TRUE(events.empty());
    // Two seconds leave room for the clip that breaks at 0.5 to open, play up to the fault and
    // report it.
    world.Run(2);
    EXPECT_TRUE(Saw(c.event));
    EXPECT_EQ(player->state(), VideoPlayer::State::Failed);
    EXPECT_FALSE(player->IsPlaying());
    // Failed clears the duration too, even for a clip that had already opened. Play from this
    // state must not restart anything.
    EXPECT_DOUBLE_EQ(player->GetDuration(), 0);
    player->Play();
    world.Step();
    EXPECT_FALSE(player->IsPlaying());
}

ScriptedClip Failing() {
    ScriptedClip c;
    c.failsToOpen = true;
    return c;
}
// The time is in seconds on the clip's clock. Zero is a real break point, not "no error", as the
// broken0 case shows.
ScriptedClip BreaksAt(double t) {
    ScriptedClip c;
    c.errorAt = t;
    return c;
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoErrorTest,
                         ::testing::Values(FailCase{"/m/missing.mp4", {}, false, "Error LoadFailed"},
                                           FailCase{"/m/bad.mp4", Failing(), true, "Error LoadFailed"},
                                           FailCase{"/m/broken.mp4", BreaksAt(0.5), true, "Error DecodeFailed"},
                                           FailCase{"/m/broken0.mp4", BreaksAt(0), true, "Error DecodeFailed"}));

TEST_F(VideoPlayerTest, RefusedOpensReturnFalseAtOnce) {
    ScriptedClip refused;
    refused.refuseOpen = true;
    ScriptedVideoBackend::AddClip("/m/refused.mp4", refused);
    // Three separate refusals: no path, a path that is not absolute, and a well-formed path that
    // the backend itself turns down. The player stays Closed after each, and the later step finds
    // no queued event.
    for (const char* path : {"", "relative/clip.mp4", "/m/refused.mp4"}) {
        EXPECT_FALSE(player->OpenMedia(path)) << path;
        EXPECT_EQ(player->state(), VideoPlayer::State::Closed) << path;
    }
    world.Step();
    EXPECT_TRUE(events.empty());
}

TEST_F(VideoPlayerTest, EveryCallIsHarmlessWhenClosed) {
    // Run twice, on a player that was never opened and on one just closed, since both must answer
    // alike. The lambda calls Close itself, so closing repeatedly is covered as well.
    auto calls = [&] {
        player->Play();
        player->Pause();
        player->Stop();
        player->Seek(4);
        player->SeekFast(4);
        player->Close();
        // An infinite rate is ignored, not clamped: the rate still reads 1 at the end of the test.
        player->SetPlaybackRate(std::numeric_limits<float>::infinity());
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_EQ(player->GetCurrentTime(), 0);
        EXPECT_EQ(player->GetDuration(), 0);
        EXPECT_EQ(player->GetVideoWidth(), 0);
        EXPECT_EQ(player->GetTexture(), nullptr);
    };
    calls();
    world.Step();
    EXPECT_TRUE(events.empty());
    player->OpenMedia("/m/clip.mp4");
    world.Step();
    player->Close();
    calls();
    world.Step();
    EXPECT_EQ(player->state(), VideoPlayer::State::Closed);
    EXPECT_EQ(player->GetPlaybackRate(), 1.f);
}

TEST_F(VideoPlayerTest, AnotherOpenDropsTheOldFilesEvents) {
    ScriptedClip slow;
    // The first clip is ready after one step, this one after three. Silence through two steps
    // therefore shows that the replaced open reports nothing, and the third step brings the new
    // file's frame.
    slow.openTicks = 3;
    ScriptedVideoBackend::AddClip("/m/slow.mp4", slow);
    player->OpenMedia("/m/clip.mp4");
    player->OpenMedia("/m/slow.mp4");
    world.Step(2);
    EXPECT_FALSE(Saw("FirstFrameReady"));
    world.Step();
    EXPECT_TRUE(Saw("FirstFrameReady"));
    EXPECT_EQ(player->mediaPath(), "/m/slow.mp4");
}

TEST_F(VideoPlayerTest, ListenersOfDestroyedOwnersAreSilentAndOthersCanLeave) {
    eng::Object* owner = nullptr;
    world.Build([&] { owner = eng::Object::Create("Owner"); });
    int ownerCalls = 0, onceCalls = 0;
    player->AddListener(owner, [&](VideoPlayer*, VideoEventType, VideoErrorCode) { ++ownerCalls; });
    int once = 0;
    // The callback captures the id by reference because AddListener returns it only after the
    // lambda exists. Removing itself while events are being delivered must neither upset the
    // delivery nor silence the fixture's listener.
    once = player->AddListener(nullptr, [&](VideoPlayer* p, VideoEventType, VideoErrorCode) {
        ++onceCalls;
        p->RemoveListener(once);
    });
    eng::Destroy(owner);
    player->OpenMedia("/m/clip.mp4");
    world.Step();
    EXPECT_EQ(ownerCalls, 0);
    EXPECT_EQ(onceCalls, 1);
    EXPECT_EQ(player->listenerCount(), 1);  // the fixture's own
}

TEST_F(VideoPlayerTest, AnInactivePlayerDoesNotTick) {
    player->OpenMedia("/m/clip.mp4", true);
    player->gameObject()->SetActive(false);
    // One step would be enough to open this clip, so four silent ones show that the open is held
    // back. It resumes on activation without a second OpenMedia.
    world.Step(4);
    EXPECT_TRUE(events.empty());
    player->gameObject()->SetActive(true);
    world.Step();
    EXPECT_TRUE(Saw("FirstFrameReady"));
}

TEST_F(VideoPlayerTest, TheDisplaysShowThePicture) {
    eng::DisplayUGUI* display = nullptr;
    eng::ApplyToMaterial* apply = nullptr;
    auto mat = eng::Material::Create("Unlit/Texture");
    world.Build([&] {
        display = eng::Object::CreateUI("Display")->AddComponent<eng::DisplayUGUI>();
        display->mediaPlayer = player;
        apply = eng::Object::Create("Screen")->AddComponent<eng::ApplyToMaterial>();
        apply->mediaPlayer = player;
        apply->material = mat;
        apply->scale = {1, -1};
    });
    // With nothing open both displays must cope with a player that has no texture. After the open,
    // a single step both produces the frame and passes it on to them.
    world.Step();
    EXPECT_FALSE(display->texture);
    EXPECT_EQ(mat->mainTexture(), nullptr);
    player->OpenMedia("/m/clip.mp4");
    world.Step();
    EXPECT_EQ(display->texture.get(), player->GetTexture());
    EXPECT_EQ(mat->mainTexture(), player->GetTexture());
    EXPECT_EQ(mat->mainTextureScale().y, -1.f);
    // The displays must let go of the picture when the player closes, or they would keep showing a
    // texture the player no longer offers.
    player->Close();
    world.Step();
    EXPECT_FALSE(display->texture);
    EXPECT_EQ(mat->mainTexture(), nullptr);
}

}  // namespace
