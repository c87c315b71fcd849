// The scripted phone: input snapshots and their timing, touches, sensors, screen, app and identity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/device/SystemInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace {

using namespace eng;

// Drives a scripted phone through an engine stepped by hand and checks what the static facades
// read back. Scripts go in through the engine's services, a Step takes one input snapshot, and
// Input then answers from that snapshot until the next Step. Screen settings, overrides and the
// quit flag read back at once, while focus and pause changes wait for a frame like input does. The
// fixture builds a new log capture and engine for each test, and many tests count log lines, so
// one refused call too many shows up as well. The closing test reads the same facades with no
// engine alive.
constexpr double kFrame = 1.0 / 64.0;

// A fresh engine with the log captured and kept off the terminal.
class DeviceTest : public ::testing::Test {
protected:
    // The capture exists before the engine is built, so whatever the engine logs while starting up
    // is captured too.
    DeviceTest() {
        Log::SetEcho(false);
        log = std::make_unique<LogCapture>();
        engine = std::make_unique<Engine>();
    }
    // Reverse order of the constructor: the engine goes first, so its last messages still find the
    // capture in place.
    ~DeviceTest() override {
        engine.reset();
        log.reset();
    }
    // The frame length is a power of two, so sums of frames carry no rounding error: Step(64) is
    // exactly one second.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(kFrame);
    }
    // Looked up on each call instead of being kept, because RunTable replaces the engine and a
    // stored reference would then dangle.
    InputService& input() { return engine->Service<InputService>(); }

    std::unique_ptr<LogCapture> log;
    std::unique_ptr<Engine> engine;
};

// ---- Keys and buttons: when edges show up ----

// One frame of a timing case: what is scripted before the frame, and what the frame reads as
// held/down/up ("hd." = held, went down, not up).
struct FrameStep {
    std::string script;  // p = press, r = release, t = tap (press and release), 2 = hold for 2 frames
    std::string expect;
};
// The frames of one case run in order on one engine, so each row builds on the state the rows
// before it left behind.
struct TimingCase {
    const char* name;
    std::vector<FrameStep> frames;
};

// An edge is never lost to a quick script, it is moved to a later frame. With "pr" the first frame
// reads "hd." and the release shows one frame later as "..u". With "rp" on a held key the frame
// reads "..u" and the new press waits for the next one. A "2" is held for two frames, so its
// release edge comes in the third.
const TimingCase kTimingCases[] = {
    {"press then hold", {{"p", "hd."}, {"", "h.."}, {"", "h.."}}},
    {"release", {{"p", "hd."}, {"", "h.."}, {"r", "..u"}, {"", "..."}}},
    {"press and release between two frames", {{"pr", "hd."}, {"", "..u"}, {"", "..."}}},
    {"tap", {{"t", "hd."}, {"", "..u"}}},
    {"release and press again while held", {{"p", "hd."}, {"rp", "..u"}, {"", "hd."}, {"", "h.."}}},
    {"second press changes nothing", {{"pp", "hd."}, {"p", "h.."}, {"r", "..u"}}},
    {"release while up changes nothing", {{"r", "..."}, {"", "..."}}},
    {"hold for two frames", {{"2", "hd."}, {"", "h.."}, {"", "..u"}, {"", "..."}}},
};

// The script receives the service as an argument because every case has a new engine. The read
// side goes through the static facade and needs no engine handed to it.
struct Target {
    const char* name;
    std::function<void(InputService&, char)> script;
    std::function<std::string()> read;
};

// Each flag has a fixed place, so a whole frame compares as one string and a failure prints
// readably: true, true, false gives "hd.".
std::string Flags(bool held, bool down, bool up) {
    return std::string(held ? "h" : ".") + (down ? "d" : ".") + (up ? "u" : ".");
}

class DeviceInputTiming : public DeviceTest {
protected:
    void RunTable(const Target& target) {
        for (const TimingCase& c : kTimingCases) {
            // Each case on a fresh engine, so states cannot leak between cases.
            engine.reset();
            // The reset has to come first: the assignment alone would construct the new engine
            // while the old one is still alive.
            engine = std::make_unique<Engine>();
            for (std::size_t f = 0; f < c.frames.size(); ++f) {
                // All characters of a script are applied before the single Step, which is what
                // makes "pr" a press and a release between two snapshots.
                for (char op : c.frames[f].script) target.script(input(), op);
                Step();
                EXPECT_EQ(target.read(), c.frames[f].expect)
                    << target.name << ", case \"" << c.name << "\", frame " << f + 1;
            }
        }
    }
};

// Translates one table character into one call on the key. A character outside the four does
// nothing, so a typing slip in the table shows only as a frame without input.
void ScriptKey(InputService& in, KeyCode k, char op) {
    switch (op) {
    case 'p': in.PressKey(k); break;
    case 'r': in.ReleaseKey(k); break;
    case 't': in.TapKey(k); break;
    case '2': in.HoldKey(k, 2); break;
    }
}

// The same alphabet as ScriptKey, applied to a button by its name, so that one table can judge
// both paths.
void ScriptButton(InputService& in, const std::string& b, char op) {
    switch (op) {
    case 'p': in.PressButton(b); break;
    case 'r': in.ReleaseButton(b); break;
    case 't': in.TapButton(b); break;
    case '2': in.HoldButton(b, 2); break;
    }
}

TEST_F(DeviceInputTiming, ScriptedButtonFire1) {
    RunTable({"button Fire1", [](InputService& in, char op) { ScriptButton(in, "Fire1", op); },
              [] { return Flags(Input::GetButton("Fire1"), Input::GetButtonDown("Fire1"), Input::GetButtonUp("Fire1")); }});
}

TEST_F(DeviceInputTiming, BackKey) {
    RunTable({"key Escape", [](InputService& in, char op) { ScriptKey(in, KeyCode::Escape, op); },
              [] { return Flags(Input::GetKey(KeyCode::Escape), Input::GetKeyDown(KeyCode::Escape),
                                Input::GetKeyUp(KeyCode::Escape)); }});
}

// A key bound to a button drives it with the same timing (the controller's button arrives as one).
TEST_F(DeviceInputTiming, Fire1ThroughItsJoystickKey) {
    // The script goes in on the key and the result is read on the button, so this rests on
    // JoystickButton0 being among the default keys of Fire1.
    RunTable({"Fire1 by JoystickButton0", [](InputService& in, char op) { ScriptKey(in, KeyCode::JoystickButton0, op); },
              [] { return Flags(Input::GetButton("Fire1"), Input::GetButtonDown("Fire1"), Input::GetButtonUp("Fire1")); }});
}

TEST_F(DeviceTest, ChangesWaitForTheNextSnapshot) {
    // Takes a first snapshot with nothing pressed. The two reads before the next Step must still
    // answer from it although the presses are already scripted.
    Step();
    input().PressButton("Fire1");
    input().PressKey(KeyCode::Q);
    EXPECT_FALSE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::anyKeyDown());
}

// A tap holds mouse button 0 but is not the headset controller's button; a real mouse press is.
TEST_F(DeviceTest, TouchesDriveMouseButtonZeroButNotFire1) {
    Step();
    input().BeginTouch(0, {100, 100});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // Mouse0 is one of the keys of Fire1, as the end of this test shows, so the press that a touch
    // simulates must be kept apart from a real Mouse0 key press.
    EXPECT_FALSE(Input::GetButton("Fire1"));
    input().EndTouch(0);
    Step();
    // No release edge may appear for a button that never went down.
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    input().PressKey(KeyCode::Mouse0);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

// Held by its script and by a key at once: the button goes up only when both let go.
TEST_F(DeviceTest, ButtonHeldByScriptAndKeyGoesUpOnce) {
    input().PressButton("Fire1");
    input().PressKey(KeyCode::LeftControl);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // From here the key alone holds the button, so the next frame must read held without a release
    // edge. The edge comes only after LeftControl is released too.
    input().ReleaseButton("Fire1");
    Step();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonUp("Fire1"));
    input().ReleaseKey(KeyCode::LeftControl);
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
}

TEST_F(DeviceTest, RebindingAButtonChangesItsKeys) {
    // The new list replaces the default keys instead of adding to them, which is why
    // JoystickButton0 no longer drives Fire1 afterwards.
    input().SetButtonKeys("Fire1", {KeyCode::Return});
    input().PressKey(KeyCode::JoystickButton0);
    Step();
    EXPECT_FALSE(Input::GetButton("Fire1"));
    input().PressKey(KeyCode::Return);
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
}

TEST_F(DeviceTest, UnknownNamesReadNothingAndLogOnce) {
    input().PressButton("Fire9");
    Step();
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetButtonDown("Fire9"));
    EXPECT_EQ(Input::GetAxis("Throttle"), 0.f);
    EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.f);
    EXPECT_FALSE(Input::GetMouseButton(7));
    EXPECT_FALSE(Input::GetMouseButton(7));
    // Fire9 was named in one script call and two reads, Throttle and mouse button 7 in two reads
    // each, yet each leaves one line. A game that polls a wrong name every frame would otherwise
    // flood the log.
    EXPECT_EQ(log->Count("\"Fire9\""), 1);
    EXPECT_EQ(log->Count("\"Throttle\""), 1);
    EXPECT_EQ(log->Count("mouse button 7"), 1);
}

// ---- Queued steps ----

TEST_F(DeviceTest, QueuedStepsRunOnePerFrameBeforeTheSnapshot) {
    // The four entries take one frame each: press, idle, throw, release. The press is visible in
    // the very frame that runs it, because the step runs before that frame's snapshot is taken.
    input().QueueStep([this] { input().PressButton("Fire1"); });
    input().QueueIdleFrames(1);
    input().QueueStep([] { throw std::runtime_error("bad step"); });
    input().QueueStep([this] { input().ReleaseButton("Fire1"); });
    Step();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    // Covers the idle frame and the throwing one. The exception is caught and logged, uses up its
    // own frame and does not stop the queue, so the release still runs in frame four.
    Step(2);
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(log->Contains("bad step"));
    Step();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_EQ(input().queuedSteps(), 0u);
}

// ---- Touches and the mouse ----

TEST_F(DeviceTest, TouchPhasesOverFrames) {
    InputService& in = input();
    // One frame of the touch script and what the touch at index 0 must read after it. When count
    // is 0 the remaining fields are fillers and are not compared.
    struct Expect {
        std::function<void()> script;
        int count;
        TouchPhase phase;  // of finger 0, the first touch
        Vector2 position, delta;
    };
    // GetTouch takes an index, not a finger id. In the fifth frame finger 0 is gone, so index 0 is
    // finger 1 at 500, 500. In the fourth frame the move to 140 and the end arrive together, so
    // the Ended touch still carries a delta of 10.
    const std::vector<Expect> frames = {
        {[&] { in.BeginTouch(0, {100, 200}); }, 1, TouchPhase::Began, {100, 200}, {0, 0}},
        {[&] { in.MoveTouch(0, {130, 190}); }, 1, TouchPhase::Moved, {130, 190}, {30, -10}},
        {[] {}, 1, TouchPhase::Stationary, {130, 190}, {0, 0}},
        // A second finger joins; moves scripted before an end land with it.
        {[&] { in.BeginTouch(1, {500, 500}); in.MoveTouch(0, {140, 190}); in.EndTouch(0); },
         2, TouchPhase::Ended, {140, 190}, {10, 0}},
        {[&] { in.CancelTouch(1); }, 1, TouchPhase::Canceled, {500, 500}, {0, 0}},
        {[] {}, 0, TouchPhase::Began, {0, 0}, {0, 0}},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        frames[f].script();
        Step();
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        // Stops the test on a wrong count, since every later comparison would then be about a
        // different touch.
        ASSERT_EQ(Input::touchCount(), frames[f].count);
        if (frames[f].count == 0) continue;
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, frames[f].phase);
        EXPECT_EQ(t.position, frames[f].position);
        EXPECT_EQ(t.deltaPosition, frames[f].delta);
    }
}

TEST_F(DeviceTest, TouchBegunAndEndedBetweenFramesStillShowsBothPhases) {
    input().BeginTouch(3, {10, 10});
    // The end is held back by one frame: the first snapshot shows Began, the second Ended, the
    // third no touch. Code that watches for either phase therefore sees it even for a very short
    // touch.
    input().EndTouch(3);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // Index and finger id differ here: the only touch sits at index 0 but keeps its id 3.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(DeviceTest, QuickTapsAtOnePlaceCountUp) {
    InputService& in = input();
    // One tap takes two frames, one with the finger down and one with it lifted. The count is read
    // in between, while the touch is still in its first frame.
    auto tap = [&](Vector2 at) {
        in.BeginTouch(0, at);
        Step();
        int count = Input::GetTouch(0).tapCount;
        in.EndTouch(0);
        Step();
        return count;
    };
    EXPECT_EQ(tap({50, 50}), 1);
    // Five pixels off still counts as the same place, while the jump of 345 pixels on the next
    // line starts again at 1.
    EXPECT_EQ(tap({55, 50}), 2);
    EXPECT_EQ(tap({400, 50}), 1);  // elsewhere
    Step(64);                      // a second later
    // The place is the same as for the tap before, so only the pause of 64 frames can have reset
    // the count.
    EXPECT_EQ(tap({400, 50}), 1);
}

TEST_F(DeviceTest, BadTouchScriptsAreRefused) {
    // Finger 4 was never put down, so the move and the end are both dropped and give the two "not
    // down" lines. The second begin of finger 5 is dropped as well, and the touch keeps its first
    // position, 1, 1.
    input().MoveTouch(4, {1, 1});
    input().EndTouch(4);
    input().BeginTouch(5, {1, 1});
    input().BeginTouch(5, {2, 2});
    Step();
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));
    EXPECT_EQ(Input::GetTouch(3).fingerId, 0);  // out of range: a default touch, logged
    EXPECT_EQ(log->Count("not down"), 2);
    EXPECT_TRUE(log->Contains("already down"));
    EXPECT_TRUE(log->Contains("out of range"));
}

// On a phone a touch is also mouse button 0 at the touch's place (but not "Fire1", see below).
TEST_F(DeviceTest, TouchDrivesMouse) {
    input().BeginTouch(0, {300, 400});
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
    input().EndTouch(0);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    // With the simulation off, a touch neither presses button 0 nor moves the mouse, so the
    // position stays at 300, 400 where the earlier touch left it.
    Input::SetSimulateMouseWithTouches(false);
    input().BeginTouch(0, {10, 10});
    Step();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(300, 400, 0));
}

// ---- Axes ----

TEST_F(DeviceTest, AxesReadTheSnapshot) {
    // This position gets a snapshot of its own, so the movement measured later starts from 100,
    // 100 and not from wherever the mouse was at startup.
    input().SetMousePosition({100, 100});
    Step();
    input().SetAxis("Vertical", -0.5f);
    input().Scroll(0.25f);
    // Scrolling between two snapshots adds up: 0.25 + 0.5 = 0.75. These values are exact in
    // binary, which is why the check below can ask for equality.
    input().Scroll(0.5f);
    input().SetMousePosition({120, 90});
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
    Step();
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.75f);
    EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0.75f));
    // Mouse axes are a tenth of the pixel movement: 100 to 120 reads as 2, and 100 to 90 as -1.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.f);
    Step();  // wheel and mouse movement last one frame, a set axis stays
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.f);
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
    input().ClearAxis("Vertical");
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.f);
}

TEST_F(DeviceTest, KeyAxisRampsAndSnapsOnReversal) {
    // The distance the smoothed axis covers in one frame while a key is held. The raw axis has no
    // ramp and jumps straight to 1 or -1.
    const float step = InputService::kAxisSensitivity * static_cast<float>(kFrame);
    input().PressKey(KeyCode::RightArrow);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), step);
    // Long enough for the ramp to reach its end. Equality with 1 shows that it is capped there and
    // does not overshoot.
    Step(40);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
    input().ReleaseKey(KeyCode::RightArrow);
    // Both keys change between the same two snapshots, so the direction flips from 1 to -1 in one
    // frame. A plain ramp would give 1 - step, whereas the expected -step means the value was set
    // to 0 first.
    input().PressKey(KeyCode::A);
    Step();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -step);  // from 0, not from 1
}

// ---- Sensors ----

TEST_F(DeviceTest, GyroAndAccelerationReadTheSnapshotWhileEnabled) {
    const Quaternion turned = Quaternion::Euler(10, 20, 30);
    input().SetGyroAttitude(turned);
    input().SetGyroRotationRate({0.1f, 0.2f, 0.3f}, {0.1f, 0.25f, 0.3f});
    input().SetAcceleration({0, -1, 0});
    Step();
    // Off until a script enables it.
    EXPECT_FALSE(Input::gyro.enabled());
    // The snapshot already holds the scripted values, but a disabled gyro answers with identity
    // and zero.
    EXPECT_EQ(Input::gyro.attitude(), Quaternion::identity());
    EXPECT_EQ(Input::gyro.rotationRateUnbiased(), Vector3());
    // Takes effect without another Step, because the values were stored in the snapshot while the
    // gyro was off.
    Input::gyro.SetEnabled(true);
    EXPECT_LT(Quaternion::Angle(Input::gyro.attitude(), turned), 0.01f);
    EXPECT_EQ(Input::gyro.rotationRate(), Vector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(Input::gyro.rotationRateUnbiased(), Vector3(0.1f, 0.25f, 0.3f));
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));

    // Given one rate only, the call uses it for the unbiased rate too, as the check after the Step
    // shows.
    input().SetGyroRotationRate({1, 0, 0});
    input().SetAcceleration({0, 0, -1});
    EXPECT_EQ(Input::gyro.rotationRate(), Vector3(0.1f, 0.2f, 0.3f));  // not before the snapshot
    Step();
    EXPECT_EQ(Input::gyro.rotationRate(), Vector3(1, 0, 0));
    EXPECT_EQ(Input::gyro.rotationRateUnbiased(), Vector3(1, 0, 0));
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1));
}

TEST_F(DeviceTest, PhoneWithoutSensors) {
    // The values are scripted and the gyro enabled before the sensors are taken away, so the zeros
    // read below come from the missing support and not from a lack of input.
    input().SetGyroRotationRate({1, 1, 1});
    input().SetAcceleration({0, 1, 0});
    Input::gyro.SetEnabled(true);
    input().SetSensorsSupported(false, false);
    Step();
    EXPECT_FALSE(SystemInfo::supportsGyroscope());
    EXPECT_FALSE(SystemInfo::supportsAccelerometer());
    EXPECT_FALSE(Input::gyro.enabled());
    // Once support is gone, enabling is ignored apart from the "no gyroscope" line in the log.
    Input::gyro.SetEnabled(true);
    EXPECT_FALSE(Input::gyro.enabled());
    EXPECT_EQ(Input::gyro.rotationRate(), Vector3());
    EXPECT_EQ(Input::acceleration(), Vector3());
    EXPECT_TRUE(log->Contains("no gyroscope"));
}

// ---- Screen ----

TEST_F(DeviceTest, BrightnessIsClampedAndNaNRefused) {
    struct Case {
        float set, read;
    };
    // The rows share one screen and depend on their order. The NaN row expects 1 because 1.7 was
    // clamped to 1 just before it, and a refused value leaves the last one standing.
    for (Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0.f}, Case{1.7f, 1.f},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1.f}}) {
        Screen::SetBrightness(c.set);
        EXPECT_EQ(Screen::brightness(), c.read) << "set " << c.set;
    }
    EXPECT_TRUE(log->Contains("brightness is not a number"));
}

TEST_F(DeviceTest, ScreenSizeSleepAndOrientation) {
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    Screen::SetOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    // AutoRotation does not choose a side by itself: the size stays 1080 wide, as Portrait left
    // it.
    Screen::SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::width(), 1080);
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Screen::width(), 1920);

    engine->Service<ScreenService>().SetSize(2400, 1080);
    // One side of zero is enough to refuse the whole size. Together with the timeout of -7 this
    // makes the two "refused" lines counted below.
    engine->Service<ScreenService>().SetSize(0, 500);  // refused
    EXPECT_EQ(Screen::width(), 2400);

    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
    Screen::SetSleepTimeout(-7);  // refused
    EXPECT_EQ(Screen::sleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_EQ(log->Count("refused"), 2);

    Application::SetTargetFrameRate(100);
    EXPECT_EQ(Application::targetFrameRate(), 100);
}

// ---- Application ----

TEST_F(DeviceTest, QuitSetsTheEngineQuitFlag) {
    EXPECT_FALSE(engine->quitRequested());
    // Quitting only raises the flag and the counter. The engine object lives on, so both can still
    // be read.
    Application::Quit();
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->Service<AppService>().quitCount(), 1);
}

TEST_F(DeviceTest, OpenURLIsRecordedInOrder) {
    Application::OpenURL("market://details?id=com.tolvik.Quelmora");
    // An empty address is logged but not recorded, so the list below has two entries for three
    // calls.
    Application::OpenURL("");
    Application::OpenURL("https://example.com/a?b=c");
    EXPECT_EQ(engine->Service<AppService>().openedUrls(),
              (std::vector<std::string>{"market://details?id=com.tolvik.Quelmora", "https://example.com/a?b=c"}));
    EXPECT_TRUE(log->Contains("empty address"));
}

// Stores the callback's argument and what Application::isFocused says at that moment in parallel
// lists, so a flag that changes too early or too late shows as a difference between the two.
class FocusProbe : public Component {
    QM_COMPONENT(FocusProbe, Component)
public:
    void OnApplicationFocus(bool focused) override {
        calls.push_back(focused);
        seenByApp.push_back(Application::isFocused());
    }
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> calls, seenByApp, pauses;
};

// A focus change reaches components at the next frame, and isFocused changes with it, not before.
TEST_F(DeviceTest, FocusChangeReadsTheSameInTheCallback) {
    FocusProbe* probe = Object::Create("probe")->AddComponent<FocusProbe>();
    Step();
    AppService& app = engine->Service<AppService>();
    app.QueueFocus(false);
    app.QueuePause(true);
    // Queueing alone changes nothing: the flag still reads true until the next frame delivers the
    // event.
    EXPECT_TRUE(Application::isFocused());
    Step();
    EXPECT_EQ(probe->calls, std::vector<bool>{false});
    EXPECT_EQ(probe->seenByApp, std::vector<bool>{false});
    EXPECT_EQ(probe->pauses, std::vector<bool>{true});
    EXPECT_FALSE(Application::isFocused());
    EXPECT_TRUE(app.isPaused());

    // Queued by a step inside the input snapshot: still delivered in that same frame.
    input().QueueStep([&] { app.QueueFocus(true); });
    // The queued step captures local variables by reference, which holds because it runs inside
    // this call.
    Step();
    EXPECT_EQ(probe->calls, (std::vector<bool>{false, true}));
    EXPECT_EQ(probe->seenByApp, (std::vector<bool>{false, true}));
}

TEST_F(DeviceTest, AppDefaultsAndClipboard) {
    EXPECT_EQ(Application::version(), "6.1.5");
    EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
    EXPECT_STREQ(RuntimePlatformName(Application::platform()), "Android");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ViaLocalArea);
    // Overrides made through the service are visible in the facade at once, without a Step.
    engine->Service<AppService>().SetSystemLanguage(SystemLanguage::Unknown);
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::Unknown);

    EXPECT_EQ(Clipboard::Get(), "");
    // GUIUtility and Clipboard share one text, and characters outside ASCII must come back
    // unchanged.
    GUIUtility::SetSystemCopyBuffer("备案号 12345");
    EXPECT_EQ(Clipboard::Get(), "备案号 12345");
}

// ---- SystemInfo ----

TEST_F(DeviceTest, SystemInfoOverridesAndReset) {
    const std::string defaultId = SystemInfo::deviceUniqueIdentifier();
    // Sixteen bytes written as two hex digits each give 32 characters.
    EXPECT_EQ(defaultId.size(), 32u);
    EXPECT_EQ(defaultId.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Holds on a machine without that file too, since the function then returns kFixedDeviceId,
    // which must itself pass the two format checks above.
    EXPECT_EQ(defaultId, SystemInfoService::DeviceIdFromMachineIdFile("/etc/machine-id"));

    SystemInfoService& info = engine->Service<SystemInfoService>();
    info.SetDeviceUniqueIdentifier("test-device");
    info.SetDeviceModel("Model X");
    info.SetSystemMemorySize(3072);
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), "test-device");
    EXPECT_EQ(SystemInfo::deviceModel(), "Model X");
    EXPECT_EQ(SystemInfo::systemMemorySize(), 3072);

    // Drops all overrides together. The default model and memory size vary between machines, so
    // only the id can be compared exactly.
    SystemInfo::Reset();
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), defaultId);
    EXPECT_NE(SystemInfo::deviceModel(), "Model X");
    EXPECT_GT(SystemInfo::systemMemorySize(), 0);
}

TEST_F(DeviceTest, DeviceIdFromMachineIdFile) {
    // The process id in the name keeps test runs that overlap on one machine out of each other's
    // files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("qm-device-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, const char* text) {
        // The stream is a temporary that is destroyed at the end of this statement, so the text is
        // flushed and the file closed before the path is handed out for reading.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    };
    // SHA-256 of "quelmora-device-id:abc", first 16 bytes; surrounding whitespace is not part of the id.
    EXPECT_EQ(SystemInfoService::DeviceIdFromMachineIdFile(write("id", "abc\n")), "b84b35691efe6b661772a3644cbc01cf");
    // A file with nothing but whitespace counts as empty after trimming and gives the fixed id,
    // just as a file that cannot be read does.
    EXPECT_EQ(SystemInfoService::DeviceIdFromMachineIdFile(write("empty", " \n")), SystemInfoService::kFixedDeviceId);
    EXPECT_EQ(SystemInfoService::DeviceIdFromMachineIdFile((dir / "missing").string()),
              SystemInfoService::kFixedDeviceId);
    EXPECT_TRUE(log->Contains("is empty"));
    EXPECT_TRUE(log->Contains("cannot read"));
    std::filesystem::remove_all(dir);
}

// ---- Without an engine ----

TEST(DeviceFacades, HarmlessWithoutAnEngine) {
    Log::SetEcho(false);
    {
        // Each facade reports a missing engine once per stretch. Without these calls, a test that
        // ran earlier in the same process could already have used up the line that is counted at
        // the end.
        Engine e;  // a call with an engine ends any earlier engine-less stretch
        Input::GetKey(KeyCode::Q);
        Screen::width();
        Application::version();
        SystemInfo::deviceName();
    }
    // Created only after the block has destroyed its engine, so it sees nothing but the stretch
    // without one.
    LogCapture log;
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::gyro.attitude(), Quaternion::identity());
    Input::gyro.SetEnabled(true);
    EXPECT_EQ(Screen::width(), 1920);
    Screen::SetBrightness(0.2f);
    // The value just set is dropped, and the read gives the default 0.5. The clipboard below
    // behaves alike and stays empty after Set.
    EXPECT_EQ(Screen::brightness(), 0.5f);
    Application::Quit();
    Application::OpenURL("https://example.com");
    EXPECT_EQ(Application::version(), "6.1.5");
    Clipboard::Set("x");
    EXPECT_EQ(Clipboard::Get(), "");
    EXPECT_EQ(SystemInfo::deviceUniqueIdentifier(), SystemInfoService::DefaultDeviceId());
    SystemInfo::Reset();

    // Five Input calls were made since the engine ended, but only the first of them logs. The
    // other facades are counted the same way.
    EXPECT_EQ(log.Count("Input: no engine"), 1);
    EXPECT_EQ(log.Count("Screen: no engine"), 1);
    EXPECT_EQ(log.Count("Application: no engine"), 1);
    EXPECT_EQ(log.Count("Clipboard: no engine"), 1);
    EXPECT_EQ(log.Count("SystemInfo: no engine"), 1);
}

}  // namespace
