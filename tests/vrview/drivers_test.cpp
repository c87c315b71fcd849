// The head-tracking drivers (types 1, 2 and 3), the flat scene's 2D panner and the sensor plug-in
// stand-in they talk to. Frames are 1/64 s, so a rate of 1 rad/s makes a step of 0.9765625 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "media/playback/EventPanelBase.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/gyroscope.h"
#include "vrview/gyroscope3D.h"
#include "vrview/gyroscope_2.h"
#include "vrview/gyroscope_Acc.h"
#include "vrview/gyroscope_Standard.h"

namespace {

using eng::AndroidBridgeService;
using eng::JavaAnswer;
using eng::Object;
using eng::Quaternion;
using eng::Vector3;
using qm::gyroscope_Acc;

// Equal to 62.5/64, so the expected gain is 62.5 degrees per second for each rad/s, not 180/pi.
// The value is exact in binary, which lets the checks of simple rates below compare with
// EXPECT_EQ.
constexpr float kStep = 0.9765625f;  // degrees per frame at 1 rad/s
const char* kPlugin = gyroscope_Acc::kPluginClass;

// Same orientation, component by component (q and -q are the same).
void ExpectOrientation(const Quaternion& actual, const Quaternion& expected, float tol = 2e-5f) {
    // Flips the expected value into the same hemisphere as the actual one before comparing
    // components. Near identity the default tolerance of 2e-5 is about 0.002 degrees, far below
    // the smallest pull tested, which is about 0.25 degrees.
    float s = Quaternion::Dot(actual, expected) < 0 ? -1.f : 1.f;
    EXPECT_NEAR(actual.x, s * expected.x, tol);
    EXPECT_NEAR(actual.y, s * expected.y, tol);
    EXPECT_NEAR(actual.z, s * expected.z, tol);
    EXPECT_NEAR(actual.w, s * expected.w, tol);
}

// Base for the driver tests. The world owns the objects built through it, so the raw pointers kept
// by the fixtures are valid only while that world and the object last.
class DriverTest : public qmtest::WorldTest {
protected:
    // The three flags are statics and outlive a test, so they are put back here, and the sensor is
    // left at rest with an identity attitude. Derived fixtures must call this before they build
    // their scene.
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;
        qm::InitSet::isVRBoxBut = false;
        qm::EventPanelBase::currScreen = 0;
        input().SetGyroRotationRate({0, 0, 0});
        input().SetGyroAttitude(Quaternion::identity());
    }
    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }
    AndroidBridgeService& bridge() { return world.engine().Service<AndroidBridgeService>(); }

    // The scene hub the drivers find by name, for the no-gyroscope prompt.
    qm::CanvasScene* BuildHub() {
        qm::CanvasScene* hub = nullptr;
        // The object must carry exactly the name "CanvasScene", because the drivers look it up by
        // name. Tests that expect a prompt need the hub in the world before the driver starts.
        world.Build([&] {
            Object* root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<qm::CanvasScene>();
        });
        return hub;
    }
    // The text of the hub's one-button prompt, or "" when none is shown.
    static std::string PromptText(qm::CanvasScene* hub) {
        // An empty result covers a prompt that is gone, one without the button component and one
        // without a text, so a check against "" can't tell these apart.
        Object* o = hub->ShowingMsgClone.live();
        if (!o) return "";
        qm::PromptMsgButton* p = o->GetComponent<qm::PromptMsgButton>();
        return p && p->showMsgText ? p->showMsgText->text : "";
    }
    // Fills the static slot the drivers share, as if an earlier scene had started the plug-in. It
    // also records an "<init>" call on the bridge, which tests that count constructions must allow
    // for. Call it before the driver starts.
    void MakePlugin() { gyroscope_Acc::_pluginActivity = std::make_shared<eng::AndroidJavaObject>(kPlugin); }
};

// ---- Type 1 ----

class Type1Test : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // No plug-in and no hub exist here, so the driver has to run without either.
        world.Build([&] { drv = Object::Create("Tracking")->AddComponent<qm::gyroscope_Standard>(); });
        world.Step();  // the first target is taken
    }
    eng::Transform* view() { return drv->transform(); }
    qm::gyroscope_Standard* drv = nullptr;
};

// One frame of input with the state expected after it. In these rows lerpSpeed is the larger of
// 0.2 and the length of the step in degrees.
struct Type1Case {
    const char* name;
    Vector3 attitude;  // Euler angles of the phone in the measured frame
    Vector3 rate;      // unbiased, rad/s
    Vector3 viewFrom;  // Euler angles of the view before it
    float lerpSpeed;
    Quaternion expected;
};

class Type1Frame : public Type1Test, public ::testing::WithParamInterface<Type1Case> {};

TEST_P(Type1Frame, IntegratesThenPullsTowardTheAttitude) {
    const Type1Case& c = GetParam();
    input().SetGyroAttitude(Quaternion::Euler(c.attitude));
    input().SetGyroRotationRate(Vector3(9, 9, 9), c.rate);  // the raw rate is not used
    // The view is set after the fixture's first step, which has already pulled it a little, so the
    // expected value depends on this one frame alone.
    view()->SetRotation(Quaternion::Euler(c.viewFrom));
    world.Step();
    EXPECT_FLOAT_EQ(drv->frameRate, 1.f / 64);
    EXPECT_EQ(drv->vecGyro, c.rate * kStep);
    EXPECT_FLOAT_EQ(drv->lerpSpeed, c.lerpSpeed);
    // At rest the blend is 0.2 / 64 = 0.003125, and the target's x component is 0.7071, which
    // gives the expected 0.0022. In the rows that jump by 91 degrees there is no blend, so just
    // the step of the rate is left.
    ExpectOrientation(view()->rotation(), c.expected);
}

// With the phone at rest the target is the attitude tipped up by 90 degrees about x.
INSTANTIATE_TEST_SUITE_P(
    Frames, Type1Frame,
    ::testing::Values(
        Type1Case{"ZeroRatePullsAtTheLowestSpeed", {}, {}, {}, 0.2f, {0.002212f, 0, 0, 0.999998f}},
        Type1Case{"MirroredAttitudeIsFollowed", {10, 20, 30}, {}, {}, 0.2f, {0.001822f, -0.000850f, 0.000209f, 0.999998f}},
        Type1Case{"TargetJumping91DegreesIsNotFollowed", {0, 91, 0}, {}, {}, 0.2f, {0, 0, 0, 1}},
        Type1Case{"RateXTurnsTheViewBackAboutItsOwnX", {0, 91, 0}, {1, 0, 0}, {0, 30, 0}, kStep,
                  {-0.008232f, 0.258810f, 0.002206f, 0.965891f}},
        Type1Case{"PullSpeedIsTheStepLength", {}, {0, 0, 8}, {}, 8 * kStep, {0.089178f, 0, 0.061790f, 0.994097f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The jump is judged between the targets of two successive frames, not between view and target.
// The second step sees an unchanged target and pulls again, although the view is still about as
// far away as before.
TEST_F(Type1Test, PullResumesInTheFrameAfterAJump) {
    input().SetGyroAttitude(Quaternion::Euler(0, 91, 0));
    world.Step();
    // Sets a known start, so the expected value is a single pull at the lowest speed.
    view()->SetRotation(Quaternion::identity());
    world.Step();  // same target as the frame before
    ExpectOrientation(view()->rotation(), {0.001551f, -0.001579f, -0.001579f, 0.999996f});
}

TEST_F(Type1Test, TimeOffIsNeverOneStep) {
    // The one-argument form feeds both rates: type 1 reads the unbiased one here, and the panner
    // reads the raw one further down.
    input().SetGyroRotationRate({1, 0, 0});
    drv->SetEnabled(false);
    // Had the second spent disabled counted as one frame, the next step would be 62.5 degrees
    // instead of 0.9765625.
    world.Run(1.0);
    drv->SetEnabled(true);
    world.Step();
    EXPECT_FLOAT_EQ(drv->frameRate, 1.f / 64);
    EXPECT_FLOAT_EQ(drv->vecGyro.x, kStep);

    // Coming back from the background in a long frame: that frame adds no step.
    auto& app = world.engine().Service<eng::AppService>();
    app.QueuePause(true);
    world.Step();
    app.QueuePause(false);
    // This goes to the engine directly, with a frame length in seconds. At the normal gain a frame
    // of 5 s would turn the view by 312.5 degrees, so the step must be zero here and return in the
    // next normal frame.
    world.engine().Step(5.0);
    EXPECT_FLOAT_EQ(drv->vecGyro.x, 0);
    world.Step();
    EXPECT_FLOAT_EQ(drv->vecGyro.x, kStep);
}

TEST_F(Type1Test, RecentreSnapsAndPullsFastForTenSecondsFromTheLastCall) {
    input().SetGyroAttitude(Quaternion::Euler(0, 40, 0));
    world.Step();
    Quaternion target = drv->PluT->rotation();
    // Guards the test itself: the view must still be far from the target, or the snap below would
    // prove nothing.
    ASSERT_GT(Quaternion::Angle(view()->rotation(), target), 30.f);

    drv->CamPoint();
    ExpectOrientation(view()->rotation(), target, 1e-4f);
    EXPECT_EQ(drv->minLerpSpeed, 4.f);
    world.Run(5.0);
    drv->CamPoint();  // restarts the 10 s
    // Stops one frame short of 10 s after the second call, which is almost 15 s after the first.
    // If the second call did not restart the time, the fast pull would have ended about 5 s ago.
    world.Run(10.0 - 1.0 / 64);
    EXPECT_EQ(drv->minLerpSpeed, 4.f);
    EXPECT_TRUE(drv->_CamPoint);
    // With no rate the step length is zero, so the pull speed sits at its minimum, which the
    // recentre has raised from 0.2 to 4.
    EXPECT_FLOAT_EQ(drv->lerpSpeed, 4.f);
    world.Step();
    EXPECT_EQ(drv->minLerpSpeed, 0.2f);
    EXPECT_FALSE(drv->_CamPoint);
}

// PluT and PluT_Last sit on objects of their own. Destroying just the driver component must remove
// them too, or they would be left behind in the scene.
TEST_F(Type1Test, HolderObjectsGoWithTheDriver) {
    eng::Ref<Object> target = drv->PluT->gameObject();
    eng::Ref<Object> last = drv->PluT_Last->gameObject();
    eng::Destroy(drv);
    world.Step();
    EXPECT_FALSE(target);
    EXPECT_FALSE(last);
}

// ---- Type 2 ----

class Type2Test : public DriverTest {
protected:
    // The driver sits on the object that holds the tracked pose and turns a separate camera toward
    // it. The rotation is in place before the first frame, and CameraT is set in the same build.
    void SetUp() override {
        DriverTest::SetUp();
        world.Build([&] {
            Object* xr = Object::Create("XRViewer");
            xr->transform()->SetRotation(Quaternion::Euler(0, 30, 0));  // the tracked pose
            cam = Object::Create("Camera")->transform();
            drv = xr->AddComponent<qm::gyroscope_2>();
            drv->CameraT = cam;
        });
    }
    qm::gyroscope_2* drv = nullptr;
    eng::Transform* cam = nullptr;
};

// Each frame speed moves toward the step length by 6/64 = 0.09375 of the gap, with 0.09375 as its
// floor, and then serves as the blend factor from camera to pose. At rest the camera therefore
// covers a little under a tenth of the way to 30 degrees in one frame.
TEST_F(Type2Test, SmoothingFollowsTheStepLengthAndNeverFallsBelowSixFrameTimes) {
    world.Step();  // at rest: the floor
    EXPECT_FLOAT_EQ(drv->speed, 6.f / 64);
    ExpectOrientation(cam->rotation(), {0, 0.024335f, 0, 0.999704f});

    cam->SetRotation(Quaternion::identity());
    // From zero, one frame at 2 rad/s gives 1.953125 * 0.09375 = 0.1831. This is above the floor,
    // so the growth itself is what gets checked.
    drv->speed = 0;
    input().SetGyroRotationRate(Vector3(9, 9, 9), Vector3(0, 0, 2));
    world.Step();  // predicted by the rate, then pulled by the grown factor
    EXPECT_FLOAT_EQ(drv->speed, 2 * kStep * 6.f / 64);
    ExpectOrientation(cam->rotation(), {0, 0.047636f, 0.013994f, 0.998767f});

    world.Step(15);  // a time constant of 1/6 s
    // Sixteen frames have run since the reset: 1.953125 * (1 - 0.90625^16) = 1.54883. This is
    // still above 1, so it is a blend factor in name only by then.
    EXPECT_NEAR(drv->speed, 1.548830f, 1e-5f);
}

TEST_F(Type2Test, RecentreMessageSnapsTheCameraToThePose) {
    world.Step();
    // The handler is found by its name, so renaming it breaks the recentre without a compile
    // error. The camera is checked with no step in between: the snap happens inside the call.
    drv->gameObject()->SendMessage("OnCamPoint");
    ExpectOrientation(cam->rotation(), Quaternion::Euler(0, 30, 0));
}

// ---- Type 3 ----

// The tracking object as a 3D scene lays it out: the dispatcher, which installs the driver, with the
// surroundings it turns on a recentre.
class Type3Test : public DriverTest {
protected:
    // The preference has to be set before the scene is built, because the dispatcher picks the
    // driver to install by it. The plug-in's answer is stored by class name, so it can be scripted
    // before an instance exists.
    void SetUp() override {
        DriverTest::SetUp();
        eng::Prefs::SetInt("GyroType", 3);
        // The plug-in's orientation: Euler (a2 + 90, a0, a1) = a heading of 30 degrees.
        bridge().SetAnswer(kPlugin, "GetValue", JavaAnswer::Returns(std::vector<float>{30, 0, -90}));
    }
    // Call this after setting the controller flag and the plug-in's answers, since start-up reads
    // them. The hub goes in first so that a failed start can find it and show its prompt.
    void BuildScene() {
        hub = BuildHub();
        world.Build([&] {
            Object* track = Object::Create("Gyroscope");
            Object* canvas = Object::Create("CanvasWorld");
            Object* countdown = Object::Create("calibration", Object::Create("CalibrationParent"));
            dispatcher = track->AddComponent<qm::gyroscope3D>();
            dispatcher->SceneBoxT = Object::Create("SceneBox")->transform();
            dispatcher->CanvasWorldT = canvas->transform();
            dispatcher->ScreenDirectionT = Object::Create("ScreenDirection", track)->transform();
            dispatcher->calibrationG = countdown;
        });
    }
    // Looked up anew each time, since the dispatcher adds the driver during start-up. It is null
    // before that.
    qm::gyroscope_Acc* Driver() { return dispatcher->gameObject()->GetComponent<qm::gyroscope_Acc>(); }
    Quaternion SceneBox() { return dispatcher->SceneBoxT->rotation(); }

    qm::CanvasScene* hub = nullptr;
    qm::gyroscope3D* dispatcher = nullptr;
};

// "init fail" means no usable sensor, and "true" with a controller leads to the calibration prompt
// instead of a recentre. With "ok", a controller start recentres at once, while gaze mode waits
// for its own later recentre.
struct StartCase {
    const char* name;
    const char* init;  // what "initSensor" answers
    bool controller;
    bool ready;        // the plug-in is kept and the driver runs
    bool recentred;    // by the driver, through the dispatcher
    bool calibration;  // the calibration prompt was asked for
};

class Type3Start : public Type3Test, public ::testing::WithParamInterface<StartCase> {};

TEST_P(Type3Start, FirstStartUpMakesThePlugin) {
    const StartCase& c = GetParam();
    qm::InitSet::isVRBoxBut = c.controller;
    bridge().SetAnswer(kPlugin, "initSensor", JavaAnswer::Returns(std::string(c.init)));
    BuildScene();
    // Two seconds are 128 frames. A wait of 0.1 s takes seven frames, as 6.4 is rounded up, so the
    // poll count below is 18 rather than 20.
    world.Run(2.0);  // before the gaze-mode recentre at 2.5 s

    ASSERT_NE(Driver(), nullptr);
    std::vector<eng::JavaCall> init = bridge().CallsTo(kPlugin, "initSensor");
    ASSERT_EQ(init.size(), 1u);
    ASSERT_EQ(init[0].args.size(), 1u);
    // The plug-in must receive the current activity itself as its one argument.
    EXPECT_EQ(std::get<eng::JavaObjectPtr>(init[0].args[0]), eng::AndroidBridge::currentActivity());
    EXPECT_EQ(bridge().CountCalls(kPlugin, "<init>"), 1);
    EXPECT_EQ(bridge().CountCalls(kPlugin, "onResume2"), 0);
    EXPECT_EQ(bridge().CountCalls(kPlugin, "onPause2"), 0);

    EXPECT_EQ(gyroscope_Acc::_pluginActivity != nullptr, c.ready);
    EXPECT_EQ(Driver()->enabled(), c.ready);
    EXPECT_EQ(PromptText(hub), c.ready ? "" : qm::kNoGyroscopeText);
    // Polled ten times a second once started.
    EXPECT_EQ(bridge().CountCalls(kPlugin, "GetValue"), c.ready ? 18 : 0);
    ExpectOrientation(Driver()->transform()->rotation(), c.ready ? Quaternion::Euler(0, 30, 0) : Quaternion::identity());
    ExpectOrientation(SceneBox(), c.recentred ? Quaternion::Euler(0, 30, 0) : Quaternion::identity());

    // The prompt is checked a second later to give it time to appear, and this also carries the
    // gaze case past its recentre at 2.5 s.
    world.Run(1.0);
    EXPECT_EQ(static_cast<bool>(dispatcher->GAccPromptClone), c.calibration);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, Type3Start,
    ::testing::Values(StartCase{"InitFailGaze", "init fail", false, false, false, false},
                      StartCase{"InitFailController", "init fail", true, false, false, false},
                      StartCase{"CalibrateController", "true", true, true, false, true},
                      StartCase{"ReadyController", "ok", true, true, true, false},
                      StartCase{"ReadyGaze", "ok", false, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Type3Test, ALaterSceneResumesThePluginAndRecentresAfterAnEighthOfASecond) {
    MakePlugin();
    qm::InitSet::isVRBoxBut = true;
    BuildScene();
    // The two waits end on frame boundaries one after the other: start in frame 1, 0.02 s takes
    // two frames and 0.1 s takes seven, so the recentre falls in frame 10. Nine steps must not
    // show it yet.
    world.Step(9);  // started at 1/64 s
    EXPECT_EQ(bridge().CountCalls(kPlugin, "onResume2"), 1);
    EXPECT_EQ(bridge().CountCalls(kPlugin, "<init>"), 1);  // the one made here
    EXPECT_EQ(bridge().CountCalls(kPlugin, "initSensor"), 0);
    EXPECT_GE(bridge().CountCalls(kPlugin, "GetValue"), 1);
    EXPECT_FALSE(dispatcher->_CamPoint);
    world.Step();  // 0.02 s + 0.1 s later
    EXPECT_TRUE(dispatcher->_CamPoint);
    world.Run(0.2);
    ExpectOrientation(SceneBox(), Quaternion::Euler(0, 30, 0), 1e-4f);
}

// The plug-in keeps reporting a heading of 30 degrees throughout. Without head movement the view
// must stay where it was put, even though it is wrong by those 30 degrees.
TEST_F(Type3Test, ThePullActsOnlyWhileTheHeadMoves) {
    bridge().SetAnswer(kPlugin, "initSensor", JavaAnswer::Returns(std::string("ok")));
    BuildScene();
    world.Run(1.5);
    Driver()->transform()->SetRotation(Quaternion::identity());
    world.Step(10);
    ExpectOrientation(Driver()->transform()->rotation(), Quaternion::identity());

    input().SetGyroRotationRate(Vector3(0, 4, 0), Vector3(0, 9, 0));  // the raw rate drives it
    world.Step();
    // The raw 4 rad/s turns the view by -3.90625 degrees, a y component of -0.0341. The pull
    // toward +30 degrees then brings it back to -0.0055.
    ExpectOrientation(Driver()->transform()->rotation(), {0, -0.005499f, 0, 0.999985f});
}

// ---- The 2D panner ----

class PannerTest : public DriverTest {
protected:
    // Without a panel, epb stays null and the panner must fall back to a zoom of 1.
    void Build(bool withPanel = true) {
        world.Build([&] {
            Object* root = Object::CreateUI("Canvas");
            root->AddComponent<eng::Canvas>();
            rect = Object::CreateUI("Media", root)->rectTransform();
            if (withPanel) panel = Object::CreateUI("EventPanel", root)->AddComponent<qm::EventPanelBase>();
            panner = Object::Create("Gyroscope")->AddComponent<qm::gyroscope>();
            panner->selfRect = rect;
            panner->epb = panel;
        });
    }
    eng::RectTransform* rect = nullptr;
    qm::EventPanelBase* panel = nullptr;
    qm::gyroscope* panner = nullptr;
};

struct PanCase {
    const char* name;
    int slot;
    float zoom;  // of that slot
    Vector3 rate;
    Vector3 shift;  // per frame, world units
};

class PannerFrame : public PannerTest, public ::testing::WithParamInterface<PanCase> {};

// Each frame moves x by 0.14 * rate.y * zoom and y by -0.14 * rate.x * zoom, with zoom no lower
// than 1; rate.z has no effect. For a rate of (-1, 0.5) at zoom 3 this is 0.21 and 0.42.
TEST_P(PannerFrame, ShiftsByTheRateTimesTheZoom) {
    const PanCase& c = GetParam();
    Build();
    qm::EventPanelBase::currScreen = static_cast<std::uint8_t>(c.slot);
    // Only the current slot is given the zoom, so reading another slot would show up as a wrong
    // shift.
    panel->scaleV[c.slot] = c.zoom;
    input().SetGyroRotationRate(c.rate, Vector3(9, 9, 9));  // the unbiased rate is not used
    // The panner starts after one second, so the position must be sampled later than that.
    world.Run(1.1);
    ASSERT_TRUE(panner->isEnabled);
    Vector3 before = rect->position();
    world.Step(2);
    Vector3 moved = rect->position() - before;
    EXPECT_NEAR(moved.x, 2 * c.shift.x, 1e-4f);
    EXPECT_NEAR(moved.y, 2 * c.shift.y, 1e-4f);
    EXPECT_NEAR(moved.z, 0, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Frames, PannerFrame,
                         ::testing::Values(PanCase{"ZoomOne", 0, 1, {0.5f, 1, 0}, {0.14f, -0.07f, 0}},
                                           PanCase{"ZoomBelowOneCountsAsOne", 1, 0.5f, {0, -2, 3}, {-0.28f, 0, 0}},
                                           PanCase{"ZoomThree", 2, 3, {-1, 0.5f, 0}, {0.21f, 0.42f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PannerTest, IdleUntilStartedAndWhileDisabled) {
    Build(false);
    Vector3 start = rect->position();
    input().SetGyroRotationRate({1, 1, 0});
    world.Run(1.0);
    EXPECT_FALSE(panner->isEnabled);
    EXPECT_EQ(rect->position(), start);
    // The first of these three frames enables the panner and the other two move it, by 0.14 per
    // axis each.
    world.Step(3);
    ASSERT_TRUE(panner->isEnabled);
    Vector3 moving = rect->position();
    EXPECT_NEAR(moving.x - start.x, 0.28f, 1e-4f);  // two frames; no panel: zoom 1
    EXPECT_NEAR(moving.y - start.y, -0.28f, 1e-4f);
    panner->SetEnabled(false);
    world.Step(3);
    EXPECT_EQ(rect->position(), moving);
}

// ---- What the drivers share ----

enum class Kind { Type1, Type2, Panner };
const char* KindName(Kind k) { return k == Kind::Type1 ? "Type1" : k == Kind::Type2 ? "Type2" : "Panner"; }

// Type 3 is left out: it runs the plug-in itself, while these three pause it on starting.
class Shared : public DriverTest, public ::testing::WithParamInterface<Kind> {
protected:
    eng::Component* Add() {
        eng::Component* c = nullptr;
        world.Build([&] {
            Object* o = Object::Create("Tracking");
            switch (GetParam()) {
                case Kind::Type1: c = o->AddComponent<qm::gyroscope_Standard>(); break;
                case Kind::Type2: c = o->AddComponent<qm::gyroscope_2>(); break;
                case Kind::Panner: c = o->AddComponent<qm::gyroscope>(); break;
            }
        });
        return c;
    }
};

// The driver of the first half stays alive in the second, so exactly one call shows that the pause
// comes from a driver's start and is not repeated by one already running.
TEST_P(Shared, PausesTheSensorPluginOnlyWhenOneExists) {
    Add();
    world.Run(1.2);
    EXPECT_EQ(bridge().CountCalls(kPlugin, "onPause2"), 0);

    MakePlugin();
    Add();
    world.Run(1.2);
    std::vector<eng::JavaCall> calls = bridge().CallsTo(kPlugin, "onPause2");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].instance, gyroscope_Acc::_pluginActivity->instanceId());
}

TEST_P(Shared, NoGyroscope) {
    qm::CanvasScene* hub = BuildHub();
    input().SetSensorsSupported(false, true);
    // A plug-in is present on purpose: a driver that gives up for lack of a gyroscope must leave
    // it alone.
    MakePlugin();
    eng::Component* c = Add();
    world.Run(1.2);
    // Type 2 gives up silently; the others tell the user.
    EXPECT_EQ(PromptText(hub), GetParam() == Kind::Type2 ? "" : qm::kNoGyroscopeText);
    EXPECT_EQ(bridge().CountCalls(kPlugin, "onPause2"), 0);
    // The panner signals that it gave up through its own isEnabled flag, the other two by
    // disabling the component.
    if (GetParam() == Kind::Panner)
        EXPECT_FALSE(static_cast<qm::gyroscope*>(c)->isEnabled);
    else
        EXPECT_FALSE(c->enabled());
}

INSTANTIATE_TEST_SUITE_P(Drivers, Shared, ::testing::Values(Kind::Type1, Kind::Type2, Kind::Panner),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// ---- The Android bridge stand-in ----

TEST_F(DriverTest, BridgeAnswersFromItsScriptAndRecordsEveryCall) {
    bridge().SetAnswer(kPlugin, "GetValue", JavaAnswer::Returns(std::vector<float>{1, 2, 3}));
    bridge().QueueAnswer(kPlugin, "GetValue", JavaAnswer::Returns(std::vector<float>{7}));
    eng::AndroidJavaObject p(kPlugin);
    EXPECT_EQ(p.Call<std::vector<float>>("GetValue"), std::vector<float>{7});         // queued first
    EXPECT_EQ(p.Call<std::vector<float>>("GetValue"), (std::vector<float>{1, 2, 3}));  // then standing
    EXPECT_EQ(p.Call<std::string>("initSensor"), "");                                // nothing scripted
    // The queued answer is used up, so this meets the standing float array. Asking for a string
    // yields an empty one and a log entry, not a failure.
    EXPECT_EQ(p.Call<std::string>("GetValue"), "");                                  // wrong kind
    EXPECT_TRUE(world.log().Contains("answered [1, 2, 3], not a string"));
    p.Call("onPause2", 3, "x");
    // The constructor counts as a call too: one "<init>", four calls that return a value and
    // onPause2 make six.
    ASSERT_EQ(bridge().calls().size(), 6u);
    EXPECT_EQ(bridge().calls().back().ToString(),
              std::string(kPlugin) + "#" + std::to_string(p.instanceId()) + ".onPause2(3, \"x\")");
}

// The direct result comes back at once, while the message waits for the following frames. Its
// prompt text can be read after the second step and not yet after the first.
TEST_F(DriverTest, BridgeDeliversAnswerMessagesByObjectNameLater) {
    qm::CanvasScene* hub = BuildHub();
    bridge().SetAnswer(kPlugin, "ask",
                       JavaAnswer::Message("CanvasScene", "OnPromptMsgButton", std::string("好"), 2, std::string("r")));
    eng::AndroidJavaObject p(kPlugin);
    EXPECT_EQ(p.Call<std::string>("ask"), "r");
    world.Step();
    EXPECT_EQ(PromptText(hub), "");
    world.Step();
    EXPECT_EQ(PromptText(hub), "好");

    bridge().SendMessageLater("Nobody", "OnPromptMsgButton", std::string("x"));
    world.Step();
    EXPECT_TRUE(world.log().Contains("no object \"Nobody\""));
    // A message to an unknown object is logged and dropped, not kept for an object that might
    // appear later.
    EXPECT_EQ(bridge().pendingMessages(), 0u);
}

// A missing class must not stop the program: the object is invalid and its calls return empty
// values. The driver, here without a dispatcher, treats that like a failed start by clearing the
// shared slot, disabling itself and showing the prompt.
TEST_F(DriverTest, AMissingPluginClassServesLikeAFailedStart) {
    bridge().SetClassMissing(kPlugin);
    eng::AndroidJavaObject p(kPlugin);
    EXPECT_FALSE(p.valid());
    EXPECT_EQ(p.Call<std::string>("initSensor"), "");
    EXPECT_TRUE(world.log().Contains("class not found: " + std::string(kPlugin)));

    qm::CanvasScene* hub = BuildHub();
    qm::gyroscope_Acc* drv = nullptr;
    world.Build([&] { drv = Object::Create("Gyroscope")->AddComponent<qm::gyroscope_Acc>(); });
    world.Run(0.5);
    EXPECT_EQ(gyroscope_Acc::_pluginActivity, nullptr);
    EXPECT_FALSE(drv->enabled());
    EXPECT_EQ(PromptText(hub), qm::kNoGyroscopeText);
}

}  // namespace
