// The tracking dispatcher: driver choice at start, the countdown and the recentre per tracking type,
// the tracking switch and pause; the calibration prompt of type 3; the tracking-type popup; the XR mode
// controller with the XR facility; the stereo scene's rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "media/playback/EventPanel3D.h"
#include "media/playback/EventPanelBase.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Input.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/GAccPrompt.h"
#include "vrview/GyroscopeSetPanel.h"
#include "vrview/VrModeController2.h"
#include "vrview/calibration.h"
#include "vrview/gyroscope3D.h"
#include "vrview/gyroscope_2.h"
#include "vrview/gyroscope_Acc.h"
#include "vrview/gyroscope_Standard.h"

namespace {

using eng::Object;
using eng::Prefs;
using eng::Quaternion;
using eng::Vector3;
using qm::gyroscope3D;

constexpr float kFrame = static_cast<float>(qmtest::TestWorld::kFrame);
constexpr int kAbsent = -1;

void SetGyroType(int type) {
    if (type == kAbsent) Prefs::DeleteKey("GyroType");
    else Prefs::SetInt("GyroType", type);
}

float AngleBetween(const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b); }

// The rig of a 3D scene, as small as the dispatcher needs it.
struct Rig {
    Object* tracking = nullptr;
    gyroscope3D* g3d = nullptr;
    Object* calCanvas = nullptr;
    Object* cal = nullptr;
    eng::Text* count = nullptr;
    Object* dir = nullptr;
    Object* viewer = nullptr;
    Object* box = nullptr;
    Object* canvas = nullptr;

    eng::Transform* T() const { return tracking->transform(); }
};

Rig BuildRig(qmtest::TestWorld& world, bool mr = false) {
    Rig r;
    world.Build([&] {
        r.tracking = Object::Create("Gyroscope");
        r.g3d = r.tracking->AddComponent<gyroscope3D>();
        r.g3d->isMRScene = mr;
        Object* cam = Object::Create("Main Camera", r.tracking);
        r.calCanvas = Object::CreateUI("CalibrationCanvas", cam);
        r.cal = Object::CreateUI("Calibration", r.calCanvas);
        auto* c = r.cal->AddComponent<qm::calibration>();
        r.count = Object::CreateUI("Count", r.cal)->AddComponent<eng::Text>();
        c->_text = r.count;
        r.cal->SetActive(false);
        r.g3d->calibrationG = r.cal;
        r.dir = Object::Create("ScreenDirection", r.tracking);
        r.dir->transform()->SetLocalPosition({0, 0, 10});
        r.g3d->ScreenDirectionT = r.dir->transform();
        r.viewer = Object::Create("XRViewer");
        r.viewer->AddComponent<qm::gyroscope_2>()->CameraT = r.tracking->transform();
        r.viewer->AddComponent<eng::XRPoseDriver>();
        r.viewer->SetActive(false);
        r.g3d->XRViewerG = r.viewer;
        r.box = Object::Create("SceneBox");
        r.g3d->SceneBoxT = r.box->transform();
        r.canvas = Object::Create("CanvasWorld");
        r.g3d->CanvasWorldT = r.canvas->transform();
    });
    return r;
}

// The sensor plug-in answers "initSensor" with `init` and reports a fixed orientation.
void ScriptSensorPlugin(eng::Engine& e, const std::string& init) {
    auto& bridge = e.Service<eng::AndroidBridgeService>();
    bridge.SetAnswer(qm::gyroscope_Acc::kPluginClass, "initSensor", eng::JavaAnswer::Returns(init));
    bridge.SetAnswer(qm::gyroscope_Acc::kPluginClass, "GetValue",
                     eng::JavaAnswer::Returns(std::vector<float>{30, 0, -80}));  // G2 = (10, 30, 0)
}

class DispatcherTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        qm::StartScene::isSelectLanCN = true;  // prompts keep their Chinese text
        qm::EventPanelBase::TempPath = {"", "", ""};
        qm::EventPanelBase::currScreen = 0;
    }
    static std::string PromptText(const eng::Ref<Object>& dialog) {
        auto* p = dialog ? dialog->GetComponent<qm::PromptMsgButton>() : nullptr;
        return p && p->showMsgText ? p->showMsgText->text : "<none>";
    }
    eng::XRFacilityService& xr() { return world.engine().Service<eng::XRFacilityService>(); }
    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }
};

// ---- Start-up ----

struct StartCase {
    int stored;        // kAbsent or the stored "GyroType"
    bool controller;   // InitSet::isVRBoxBut
    bool standard, acc, viewerActive, viewerGone;
    bool countdown;    // the countdown shows
    bool recentre;     // a recentre routine is armed
};

class StartUp : public DispatcherTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUp, InstallsTheDriverOfTheStoredType) {
    const StartCase& c = GetParam();
    SetGyroType(c.stored);
    qm::InitSet::isVRBoxBut = c.controller;
    ScriptSensorPlugin(world.engine(), "ready");
    Rig r = BuildRig(world);
    world.Step();

    EXPECT_EQ(Prefs::GetInt("GyroType", -9), c.stored == kAbsent ? 2 : c.stored);
    EXPECT_EQ(r.g3d->GyroType, c.stored == kAbsent ? 2 : c.stored);
    EXPECT_EQ(r.tracking->GetComponent<qm::gyroscope_Standard>() != nullptr, c.standard);
    EXPECT_EQ(r.tracking->GetComponent<qm::gyroscope_Acc>() != nullptr, c.acc);
    EXPECT_EQ(!r.g3d->XRViewerG, c.viewerGone);
    EXPECT_EQ(r.g3d->XRViewerG && r.g3d->XRViewerG->activeSelf(), c.viewerActive);
    EXPECT_EQ(r.cal->activeSelf(), c.countdown);
    EXPECT_EQ(r.count->text, c.countdown ? "3" : "");
    EXPECT_EQ(static_cast<bool>(r.g3d->_CamPoint), c.recentre);
}

INSTANTIATE_TEST_SUITE_P(
    Types, StartUp,
    ::testing::Values(
        //        stored  ctrl   std    acc    active gone   count  recentre
        StartCase{kAbsent, false, false, false, true, false, true, true},
        StartCase{kAbsent, true, false, false, true, false, false, false},
        StartCase{1, false, true, false, false, true, true, true},
        StartCase{1, true, true, false, false, true, false, true},  // controller mode, type 1: 0.1 s recentre
        StartCase{2, false, false, false, true, false, true, true},
        StartCase{2, true, false, false, true, false, false, false},
        StartCase{3, false, false, true, false, true, true, true},
        StartCase{3, true, false, true, false, true, false, false},
        StartCase{7, false, false, false, false, false, true, true},  // no driver; the object stays inactive
        StartCase{7, true, false, false, false, false, false, false}));

// Gaze mode, type 1: the countdown, its hide, the snap at 2.5 s and the alignments that follow it.
TEST_F(DispatcherTest, GazeModeTypeOneTimeline) {
    SetGyroType(1);
    // The attitude target of the type-1 driver: pitch 10 degrees, no gimbal case.
    input().SetGyroAttitude(Quaternion::Euler(80, 0, 0));
    Rig r = BuildRig(world);
    r.T()->SetRotation(Quaternion::Euler(0, 60, 0));  // far from the target
    world.Step();
    const float t0 = eng::Time::time();
    auto* standard = r.tracking->GetComponent<qm::gyroscope_Standard>();
    ASSERT_NE(standard, nullptr);

    struct Event {
        float t;
        std::string what;
    };
    std::vector<Event> events{{0, "text " + r.count->text}};
    std::vector<float> alignments;
    std::string text = r.count->text;
    bool shown = r.cal->activeSelf();
    float snapAt = -1, gapBeforeSnap = 0;
    const Vector3 sentinel{99, 99, 99};
    r.canvas->transform()->SetPosition(sentinel);
    while (eng::Time::time() - t0 < 4.f) {
        float gap = AngleBetween(r.T()->rotation(), standard->PluT->rotation());
        world.Step();
        float t = eng::Time::time() - t0;
        if (r.count->text != text) events.push_back({t, "text " + (text = r.count->text)});
        if (r.cal->activeSelf() != shown) events.push_back({t, (shown = r.cal->activeSelf()) ? "shown" : "hidden"});
        if (snapAt < 0 && standard->minLerpSpeed == qm::gyroscope_Standard::kRecentreLerpSpeed) {
            snapAt = t;
            gapBeforeSnap = gap;
            EXPECT_LT(AngleBetween(r.T()->rotation(), standard->PluT->rotation()), 1.f);
        }
        if (r.canvas->transform()->position() != sentinel) {
            alignments.push_back(t);
            EXPECT_EQ(r.canvas->transform()->position(), r.dir->transform()->position());
            EXPECT_LT(AngleBetween(r.canvas->transform()->rotation(), r.dir->transform()->rotation()), 0.01f);
            EXPECT_NEAR(r.box->transform()->eulerAngles().y, r.T()->eulerAngles().y, 0.01f);
            r.canvas->transform()->SetPosition(sentinel);
        }
    }

    const std::vector<std::pair<float, std::string>> expected{
        {0.f, "text 3"}, {0.6f, "text 2"}, {1.2f, "text 1"}, {1.8f, "text "}, {2.0f, "hidden"}};
    ASSERT_EQ(events.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(events[i].what, expected[i].second);
        EXPECT_NEAR(events[i].t, expected[i].first, kFrame) << events[i].what;
    }
    EXPECT_NEAR(snapAt, 2.5f, kFrame);
    EXPECT_GT(gapBeforeSnap, 20.f);  // the snap, not the slow pull, closed the gap
    // One alignment every 0.1 s (seven frames) until ten times the summed frame time reaches 1.
    ASSERT_EQ(alignments.size(), 7u);
    EXPECT_NEAR(alignments.front(), 2.6f, kFrame);
    for (std::size_t i = 1; i < alignments.size(); ++i) EXPECT_NEAR(alignments[i] - alignments[i - 1], 7 * kFrame, 1e-4f);
    EXPECT_FALSE(r.g3d->_CamPoint);
}

// ---- Recentre ----

struct RecentreCase {
    const char* name;
    int type;
    bool mr, lock;
    bool boxTurned;      // the surroundings take the heading
    bool canvasMoved;    // the world canvas goes to the marker
    bool canvasUpright;  // with zero x and z angles
    int viewerRecentres;
};

class Recentre : public DispatcherTest, public ::testing::WithParamInterface<RecentreCase> {};

TEST_P(Recentre, SnapsAndAlignsPerType) {
    const RecentreCase& c = GetParam();
    SetGyroType(c.type);
    qm::InitSet::isVRBoxBut = true;  // no recentre at start
    ScriptSensorPlugin(world.engine(), "ready");
    input().SetGyroAttitude(Quaternion::Euler(80, 0, 0));
    Rig r = BuildRig(world, c.mr);
    world.Run(2.0);  // the start-up of the driver (and the type-1 start recentre) is over
    ASSERT_FALSE(r.g3d->_CamPoint);
    // A head that looks up and to the side and leans: the marker in front of it has all three angles.
    const Quaternion head = Quaternion::Euler(20, 50, 10);
    if (eng::Object* viewer = r.g3d->XRViewerG.live()) viewer->transform()->SetRotation(head);
    r.T()->SetRotation(head);
    const Quaternion boxBefore = Quaternion::Euler(0, 0, 45);
    r.box->transform()->SetRotation(boxBefore);
    r.canvas->transform()->SetPosition({99, 99, 99});
    xr().ClearCalls();

    r.g3d->OnCamPoint(false, c.lock);
    world.Run(1.5);

    EXPECT_FALSE(r.g3d->_CamPoint);
    EXPECT_FALSE(r.cal->activeSelf());
    EXPECT_EQ(std::count(xr().calls().begin(), xr().calls().end(), "Recenter"), c.viewerRecentres);
    if (c.boxTurned)
        EXPECT_NEAR(r.box->transform()->eulerAngles().y, r.T()->eulerAngles().y, 1.f);
    else
        EXPECT_LT(AngleBetween(r.box->transform()->rotation(), boxBefore), 1e-3f);
    eng::Transform* canvas = r.canvas->transform();
    if (!c.canvasMoved) {
        EXPECT_EQ(canvas->position(), Vector3(99, 99, 99));
        return;
    }
    // The canvas took the marker's pose at its last alignment; the type-1/3 drivers keep pulling the
    // view, so compare with what the marker showed then only as far as the angles the case fixes.
    Vector3 e = canvas->eulerAngles();
    if (c.canvasUpright) {
        EXPECT_NEAR(e.x, 0, 1e-3f);
        EXPECT_NEAR(e.z, 0, 1e-3f);
        EXPECT_NEAR(e.y, r.dir->transform()->eulerAngles().y, 1.f);
    } else {
        EXPECT_LT(AngleBetween(canvas->rotation(), r.dir->transform()->rotation()), 1.f);
    }
    EXPECT_LT((canvas->position() - r.dir->transform()->position()).Magnitude(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Types, Recentre,
    ::testing::Values(
        //           name          type mr     lock   box    canvas upright recentres
        RecentreCase{"Type1", 1, false, false, true, true, false, 0},
        RecentreCase{"Type2", 2, false, false, false, false, false, 1},  // viewer only: nothing is aligned
        RecentreCase{"Type2MR", 2, true, false, false, true, false, 1},
        RecentreCase{"Type2MRLocked", 2, true, true, false, true, true, 1},
        RecentreCase{"Type3", 3, false, false, true, true, false, 0},
        RecentreCase{"Type3MRLocked", 3, true, true, false, true, true, 0},
        RecentreCase{"UnknownType", 7, false, false, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, TypeTwoRecentreTurnsTheViewerThenSnapsTheCamera) {
    SetGyroType(2);
    qm::InitSet::isVRBoxBut = true;
    Rig r = BuildRig(world);
    world.Step();
    // The XR facility drives the viewer's pose: a head turned 40 degrees, which the camera has caught up.
    xr().SetHeadRotation(Quaternion::Euler(0, 40, 0));
    xr().InitializeLoader();
    world.Step();
    xr().StartSubsystems();
    world.Run(2);
    ASSERT_LT(AngleBetween(r.T()->rotation(), Quaternion::Euler(0, 40, 0)), 1e-3f);

    const float t0 = eng::Time::time();
    r.g3d->OnCamPoint(false, false);
    while (xr().calls().back() != "Recenter") world.Step();
    EXPECT_NEAR(eng::Time::time() - t0, 0.04f, kFrame);
    EXPECT_LT(AngleBetween(r.viewer->transform()->rotation(), Quaternion::identity()), 1e-3f);
    float snapAt = -1, gapBefore = 0;
    while (eng::Time::time() - t0 < 0.3f) {
        float gap = AngleBetween(r.T()->rotation(), Quaternion::identity());
        world.Step();
        if (snapAt < 0 && AngleBetween(r.T()->rotation(), Quaternion::identity()) < 1e-3f) {
            snapAt = eng::Time::time() - t0;
            gapBefore = gap;
        }
    }
    EXPECT_NEAR(snapAt, 0.14f, 2 * kFrame);
    EXPECT_GT(gapBefore, 10.f);  // the camera was still gliding when it snapped
}

TEST_F(DispatcherTest, CameraGlidesTheShortWayAcrossTheSeam) {
    SetGyroType(2);
    qm::InitSet::isVRBoxBut = true;
    Rig r = BuildRig(world);
    world.Step();
    xr().InitializeLoader();
    world.Step();
    xr().SetHeadRotation(Quaternion::Euler(0, -170, 0));
    xr().StartSubsystems();
    r.T()->SetRotation(Quaternion::Euler(0, 170, 0));  // 20 degrees away, across 180
    float gap = AngleBetween(r.T()->rotation(), Quaternion::Euler(0, -170, 0));
    for (int i = 0; i < 10; ++i) {
        world.Step();
        float now = AngleBetween(r.T()->rotation(), Quaternion::Euler(0, -170, 0));
        EXPECT_LT(now, gap);
        gap = now;
    }
}

TEST_F(DispatcherTest, CountdownRecentreWaitsTwoSecondsAndARepeatRestartsTheCountdown) {
    SetGyroType(2);
    qm::InitSet::isVRBoxBut = true;
    Rig r = BuildRig(world, true);
    world.Step();
    r.g3d->OnCamPoint(true, false);
    EXPECT_TRUE(r.cal->activeSelf());
    EXPECT_EQ(r.count->text, "3");
    world.Run(1.5);
    EXPECT_EQ(r.count->text, "1");
    xr().ClearCalls();
    r.g3d->OnCamPoint(true, false);  // asked again: starts over
    EXPECT_EQ(r.count->text, "3");
    world.Run(0.7);  // 2.2 s after the first: its hide and its recentre are gone
    EXPECT_TRUE(r.cal->activeSelf());
    EXPECT_EQ(r.count->text, "2");
    EXPECT_TRUE(xr().calls().empty());
    world.Run(1.35);  // 2.05 s after the second
    EXPECT_FALSE(r.cal->activeSelf());
    EXPECT_EQ(xr().calls(), std::vector<std::string>{"Recenter"});
}

TEST_F(DispatcherTest, RecentreClosesTheCalibrationPromptExceptTheGazeStartOne) {
    SetGyroType(3);
    ScriptSensorPlugin(world.engine(), "true");  // the plug-in asks for a calibration
    Rig r = BuildRig(world);
    world.Run(2.3);  // driver start-up (1.12 s) + the prompt's 1 s
    ASSERT_TRUE(r.g3d->GAccPromptClone);
    eng::Ref<Object> prompt = r.g3d->GAccPromptClone->gameObject();
    EXPECT_EQ(prompt->transform()->parent(), r.calCanvas->transform());
    EXPECT_EQ(prompt->GetComponent<qm::GAccPrompt>()->g3d.get(), r.g3d);
    EXPECT_EQ(prompt->transform()->localScale(), Vector3(0.779f, 0.779f, 0.779f));
    world.Run(0.5);  // the recentre armed at the start (2.5 s) has run
    EXPECT_FALSE(r.g3d->_CamPoint);
    EXPECT_TRUE(prompt);

    r.g3d->OnCamPoint(false, false);
    world.Run(0.05);
    EXPECT_FALSE(prompt);
    EXPECT_FALSE(r.g3d->GAccPromptClone);
}

TEST_F(DispatcherTest, PromptWaitsForAFileWhenAsked) {
    Rig r = BuildRig(world);
    r.g3d->isWaitShowAccPro = true;
    qm::EventPanelBase::currScreen = 1;
    qm::EventPanelBase::TempPath = {"/storage/emulated/0/a.mp4", "", ""};
    r.g3d->StartCoroutine("ShowGAccPrompt");
    world.Run(3);
    EXPECT_FALSE(r.g3d->GAccPromptClone);
    qm::EventPanelBase::TempPath[1] = "/storage/emulated/0/b.mp4";
    world.Run(1.0);
    EXPECT_TRUE(r.g3d->GAccPromptClone);
}

// ---- Switch and pause ----

class Switch : public DispatcherTest, public ::testing::WithParamInterface<int> {};

TEST_P(Switch, IsIgnoredForTwoSecondsThenReachesTheDriver) {
    const int type = GetParam();
    SetGyroType(type);
    qm::InitSet::isVRBoxBut = true;
    ScriptSensorPlugin(world.engine(), "ready");
    Rig r = BuildRig(world);
    world.Step();
    eng::Component* driver = nullptr;  // type 3: the switch addresses no driver
    if (type == 1) driver = r.tracking->GetComponent<qm::gyroscope_Standard>();
    if (type == 2) driver = r.viewer->GetComponent<qm::gyroscope_2>();
    world.Run(1.9);
    r.tracking->SendMessage("OnGyroscopeSwitch", false);
    EXPECT_TRUE(r.g3d->isGyroscopeOn);
    if (driver) {
        EXPECT_TRUE(driver->enabled());
    }
    world.Run(0.2);
    r.tracking->SendMessage("OnGyroscopeSwitch", false);
    EXPECT_FALSE(r.g3d->isGyroscopeOn);
    if (driver) {
        EXPECT_FALSE(driver->enabled());
    }
    r.tracking->SendMessage("OnGyroscopeSwitch", true);
    EXPECT_TRUE(r.g3d->isGyroscopeOn);
    if (driver) {
        EXPECT_TRUE(driver->enabled());
    }
    if (type == 3) {
        EXPECT_TRUE(r.tracking->GetComponent<qm::gyroscope_Acc>()->enabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Types, Switch, ::testing::Values(1, 2, 3));

TEST_F(DispatcherTest, PauseHoldsTheBlackHoleAnimationAndSound) {
    Rig r = BuildRig(world);
    r.tracking->SendMessage("OnPause", true);  // no black hole: nothing to do
    Object* quad = Object::Create("BlackHoleQuad");
    auto* anim = quad->AddComponent<eng::Animator>();
    auto* audio = quad->AddComponent<eng::AudioSource>();
    audio->clip = eng::AudioClip::Create("blackhole", 30);
    audio->Play();
    r.g3d->BlackHoleQuadG = quad;
    r.tracking->SendMessage("OnPause", true);
    EXPECT_EQ(anim->speed(), 0.f);
    EXPECT_FALSE(audio->isPlaying());
    r.tracking->SendMessage("OnPause", false);
    EXPECT_EQ(anim->speed(), 1.f);
    EXPECT_TRUE(audio->isPlaying());
}

// ---- Calibration prompt ----

struct Phase {
    float accY;   // acceleration y: -1 = held as shown
    float rateY;  // unbiased rotation rate y, rad/s: -1 adds about 59 units of heading a second
    float seconds;
};

struct SweepCase {
    const char* name;
    std::vector<Phase> phases;
    bool detected, done;
};

class Sweep : public DispatcherTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(Sweep, DetectsTheHalfTurnAndTheTurnBack) {
    const SweepCase& c = GetParam();
    SetGyroType(2);
    qm::InitSet::isVRBoxBut = true;
    Rig r = BuildRig(world);
    input().SetGyroEnabled(true);
    input().SetAcceleration({0, -1, 0});
    world.Step();
    r.g3d->StartCoroutine("ShowGAccPrompt");
    world.Run(1.05);
    ASSERT_TRUE(r.g3d->GAccPromptClone);
    eng::Ref<Object> promptObj = r.g3d->GAccPromptClone->gameObject();
    eng::Ref<qm::GAccPrompt> prompt = promptObj->GetComponent<qm::GAccPrompt>();
    for (const Phase& p : c.phases) {
        input().SetAcceleration({0, p.accY, 0});
        input().SetGyroRotationRate({0, p.rateY, 0});
        world.Run(p.seconds);
    }
    EXPECT_EQ(static_cast<bool>(promptObj), !c.done);
    if (!c.done) {
        EXPECT_EQ(prompt->isDetected, c.detected) << "y " << prompt->y << " min " << prompt->minY << " max " << prompt->maxY;
        EXPECT_FALSE(prompt->isDone);
    }
    if (c.detected && !c.done) {
        EXPECT_FALSE(prompt->PromptT->gameObject()->activeSelf());
        EXPECT_TRUE(promptObj->child(1)->activeSelf());
    }
    // Done: the recentre with the countdown has begun.
    EXPECT_EQ(r.cal->activeSelf(), c.done);
    EXPECT_EQ(static_cast<bool>(r.g3d->_CamPoint), c.done);
}

INSTANTIATE_TEST_SUITE_P(
    Sweeps, Sweep,
    ::testing::Values(
        SweepCase{"RightThenBack", {{-1, -1, 3.2f}, {-1, 1, 1.0f}}, true, true},
        SweepCase{"LeftThenBack", {{-1, 1, 3.2f}, {-1, -1, 1.0f}}, true, true},
        SweepCase{"BothSidesThenBack", {{-1, -1, 1.6f}, {-1, 1, 3.2f}, {-1, -1, 1.0f}}, true, true},
        SweepCase{"TurnBackTooSmall", {{-1, -1, 3.2f}, {-1, 1, 0.3f}}, true, false},
        SweepCase{"HalfSweep", {{-1, -1, 2.0f}}, false, false},
        SweepCase{"NotHeld", {{0, -1, 4.0f}}, false, false},
        // The time the phone was not held is not counted when it is held again.
        SweepCase{"PauseInHolding", {{-1, -1, 1.4f}, {0, -1, 3.0f}, {-1, -1, 1.4f}}, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, PromptHidesItsFirstStageWhileNotHeld) {
    Rig r = BuildRig(world);
    input().SetGyroEnabled(true);
    input().SetAcceleration({0, 0, -1});  // lying flat
    input().SetGyroRotationRate({0, -1, 0});
    world.Step();
    r.g3d->StartCoroutine("ShowGAccPrompt");
    world.Run(2);
    auto* prompt = r.g3d->GAccPromptClone->gameObject()->GetComponent<qm::GAccPrompt>();
    EXPECT_EQ(prompt->PromptT->localScale(), Vector3(0, 0, 0));
    EXPECT_EQ(prompt->y, 0.f);
    input().SetAcceleration({0, -1, 0});
    world.Run(1.0);
    EXPECT_EQ(prompt->PromptT->localScale(), Vector3(1, 1, 0));
    // Counted from when the smoothed reading says "held" (about 0.4 s in): no step for the time before.
    EXPECT_GT(prompt->y, 20.f);
    EXPECT_LT(prompt->y, 50.f);
}

// ---- Tracking-type popup ----

struct PopupCase {
    const char* name;
    int stored;
    std::vector<int> choices;
    int markOption;  // index of the option holding the check mark
    bool prompt;
};

class Popup : public DispatcherTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(Popup, MovesTheMarkAndPromptsOnlyForAChange) {
    const PopupCase& c = GetParam();
    SetGyroType(c.stored);
    qm::CanvasScene* hub = nullptr;
    Object* popup = nullptr;
    world.Build([&] {
        Object* root = Object::CreateUI("CanvasScene");
        root->AddComponent<eng::Canvas>();
        hub = root->AddComponent<qm::CanvasScene>();
        popup = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/GyroscopeSetPanel"), root->transform());
    });
    ASSERT_NE(popup, nullptr);
    world.Step();
    auto* panel = popup->GetComponent<qm::GyroscopeSetPanel>();
    Object* options = panel->parentT->gameObject();
    for (int inx : c.choices) options->child(inx - 1)->GetComponent<eng::Button>()->onClick.Invoke();
    if (!c.choices.empty()) {
        EXPECT_EQ(Prefs::GetInt("GyroType", -9), c.choices.back());
    }
    EXPECT_EQ(panel->checkMarkT->parent(), options->child(c.markOption)->child(0)->transform());
    EXPECT_EQ(panel->checkMarkT->localPosition(), Vector3(0, 0, 0));

    panel->OnClose();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(static_cast<bool>(hub->ShowingMsgClone), c.prompt);
    if (c.prompt) {
        EXPECT_EQ(PromptText(hub->ShowingMsgClone), "设置成功，重新加载后生效！");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Popup,
    ::testing::Values(PopupCase{"AbsentUntouched", kAbsent, {}, 1, false},
                      PopupCase{"StoredThree", 3, {}, 2, false},
                      PopupCase{"StoredOneUntouched", 1, {}, 0, false},
                      PopupCase{"AbsentChooseOne", kAbsent, {1}, 0, true},
                      PopupCase{"BackToTheStart", 1, {3, 1}, 0, false},
                      PopupCase{"StoredOneChooseThree", 1, {3}, 2, true},
                      PopupCase{"StoredTwoChooseTwo", 2, {2}, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- XR mode ----

class XRModeTest : public DispatcherTest {
protected:
    // A content scene as far as the controller needs it: the hub by its object name and the controller.
    qm::VrModeController2* BuildScene(bool isGoogleVR = true) {
        qm::VrModeController2* c = nullptr;
        world.Build([&] {
            Object* root = Object::CreateUI("CanvasScene");
            root->AddComponent<eng::Canvas>();
            hub = root->AddComponent<qm::CanvasScene>();
            c = Object::Create("VrModeController")->AddComponent<qm::VrModeController2>();
            c->isGoogleVR = isGoogleVR;
        });
        return c;
    }
    // Lines of the log that begin "ddd " and name XR.
    std::vector<std::string> XRLines() {
        std::vector<std::string> out;
        for (const std::string& l : world.log().Lines())
            if (l.find("ddd ") != std::string::npos && l.find("XR") != std::string::npos) out.push_back(l.substr(l.find("ddd ")));
        return out;
    }
    qm::CanvasScene* hub = nullptr;
};

const std::vector<std::string> kStartLines{"ddd Initializing XR...", "ddd XR initialized.", "ddd Starting XR...",
                                           "ddd XR started."};
const std::vector<std::string> kStopLines{"ddd Stopping XR...", "ddd XR stopped.", "ddd Deinitializing XR...",
                                          "ddd XR deinitialized."};

class EnterXR : public XRModeTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnterXR, StartsWithTypeTwoOrNoStoredType) {
    SetGyroType(GetParam());
    xr().SetNewDeviceParams(true);
    BuildScene();
    world.Run(0.09);
    EXPECT_TRUE(xr().calls().empty());
    int unloads = eng::Resources::unloadUnusedAssetsCount();
    world.Run(0.05);
    EXPECT_TRUE(xr().headTrackingRunning());
    EXPECT_TRUE(xr().splitViewRunning());
    EXPECT_TRUE(qm::VrModeController2::isEnterGoogleVR);
    EXPECT_TRUE(qm::VrModeController2::isloadedDeviceParams);
    EXPECT_EQ(xr().deviceParamsReloads(), 1);
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads);
    world.Run(0.1);
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads + 1);
    EXPECT_EQ(XRLines(), kStartLines);
    EXPECT_FALSE(hub->ShowingMsgClone);
}

INSTANTIATE_TEST_SUITE_P(Stored, EnterXR, ::testing::Values(2, kAbsent));

struct NextSceneCase {
    int stored;
    bool isGoogleVR;
    bool stops;
};

class NextScene : public XRModeTest, public ::testing::WithParamInterface<NextSceneCase> {};

TEST_P(NextScene, RunningXRStaysOnOrStopsWhereItMayNotRun) {
    const NextSceneCase& c = GetParam();
    if (!eng::Scenes::Find("XRModeNext")) eng::Scenes::Register("XRModeNext", 9201, [] {});
    SetGyroType(2);
    xr().SetNewDeviceParams(true);
    BuildScene();
    world.Run(0.3);
    ASSERT_TRUE(xr().headTrackingRunning());
    xr().ClearCalls();
    xr().SetNewDeviceParams(true);

    world.engine().LoadSceneNow("XRModeNext");
    SetGyroType(c.stored);
    world.log().Clear();
    BuildScene(c.isGoogleVR);
    world.Run(0.3);
    EXPECT_EQ(xr().headTrackingRunning(), !c.stops);
    EXPECT_EQ(qm::VrModeController2::isEnterGoogleVR, !c.stops);
    EXPECT_EQ(xr().activeLoader() == nullptr, c.stops);
    // Already running: no second start; the device parameters are looked at once per process.
    EXPECT_EQ(xr().calls(), c.stops ? (std::vector<std::string>{"StopSubsystems", "DeinitializeLoader"})
                                    : std::vector<std::string>{});
    EXPECT_EQ(XRLines(), c.stops ? kStopLines : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Scenes, NextScene,
                         ::testing::Values(NextSceneCase{2, true, false}, NextSceneCase{1, true, true},
                                           NextSceneCase{3, true, true}, NextSceneCase{2, false, true}));

TEST_F(XRModeTest, StopWithoutXRDoesNothing) {
    SetGyroType(1);
    BuildScene();
    world.Run(0.3);
    EXPECT_TRUE(xr().calls().empty());
    EXPECT_TRUE(XRLines().empty());
}

TEST_F(XRModeTest, FailedStartPromptsAndTheNextSceneTriesAgain) {
    if (!eng::Scenes::Find("XRModeRetry")) eng::Scenes::Register("XRModeRetry", 9202, [] {});
    SetGyroType(2);
    xr().SetInitFails(true);
    BuildScene();
    world.Run(0.3);
    EXPECT_EQ(XRLines(), (std::vector<std::string>{"ddd Initializing XR...", "ddd Initializing XR Failed."}));
    EXPECT_TRUE(world.log().Contains("ddd Initializing XR Failed."));
    EXPECT_EQ(xr().activeLoader(), nullptr);
    EXPECT_FALSE(xr().headTrackingRunning());
    EXPECT_FALSE(qm::VrModeController2::isEnterGoogleVR);
    ASSERT_TRUE(hub->ShowingMsgClone);
    EXPECT_EQ(PromptText(hub->ShowingMsgClone), "新版 3D 陀螺仪启用失败！请重试，或者在设置页面切换类型！");

    xr().SetInitFails(false);
    world.engine().LoadSceneNow("XRModeRetry");
    world.log().Clear();
    BuildScene();
    world.Run(0.3);
    EXPECT_EQ(XRLines(), kStartLines);
    EXPECT_TRUE(xr().headTrackingRunning());
    EXPECT_TRUE(qm::VrModeController2::isEnterGoogleVR);
    EXPECT_FALSE(hub->ShowingMsgClone);
}

TEST_F(DispatcherTest, XRFacilityLoaderSubsystemsAndRecentre) {
    auto& f = xr();
    f.StartSubsystems();  // no loader yet: refused
    EXPECT_FALSE(f.headTrackingRunning());
    auto op = f.InitializeLoader();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(f.InitializeLoader(), op);  // one pending initialisation
    world.Step();
    EXPECT_TRUE(op->isDone());
    ASSERT_NE(f.activeLoader(), nullptr);
    EXPECT_TRUE(f.InitializeLoader()->isDone());  // already active: at once

    Object* viewer = Object::Create("XRViewer");
    viewer->AddComponent<eng::XRPoseDriver>();
    const Quaternion head = Quaternion::Euler(10, 70, 5);
    f.SetHeadRotation(head);
    world.Step();
    EXPECT_EQ(viewer->transform()->rotation(), Quaternion::identity());  // not running: not driven
    f.StartSubsystems();
    EXPECT_LT(AngleBetween(viewer->transform()->rotation(), head), 1e-3f);
    f.Recenter();  // the heading goes, pitch and roll stay
    EXPECT_NEAR(viewer->transform()->eulerAngles().y, 0, 0.01f);
    EXPECT_LT(AngleBetween(viewer->transform()->rotation(), Quaternion::Euler(10, 0, 5)), 0.01f);
    f.SetHeadRotation(Quaternion::Euler(10, 100, 5));
    world.Step();
    EXPECT_NEAR(viewer->transform()->eulerAngles().y, 30, 0.01f);

    f.DeinitializeLoader();
    EXPECT_FALSE(f.headTrackingRunning());
    EXPECT_EQ(f.activeLoader(), nullptr);
    f.SetInitFails(true);
    op = f.InitializeLoader();
    world.Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(f.activeLoader(), nullptr);
}

// ---- The stereo scene ----

TEST_F(DispatcherTest, SceneGeneralLRCarriesTheCameraRigAndStartsXR) {
    ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneralLR"));
    EXPECT_EQ(world.engine().sceneBuildIndex(), 2);
    Object* root = Object::Find("CanvasScene");
    ASSERT_NE(root, nullptr);
    auto* hub = root->GetComponent<qm::CanvasScene>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->SceneName, "GeneralLR");
    EXPECT_NE(root->GetComponent<qm::InitSet>(), nullptr);
    EXPECT_NE(root->child(0)->GetComponent<qm::EventPanel3D>(), nullptr);
    Object* tracking = hub->gyroscopeG.get();
    ASSERT_NE(tracking, nullptr);
    auto* g3d = tracking->GetComponent<gyroscope3D>();
    ASSERT_NE(g3d, nullptr);
    ASSERT_TRUE(hub->camL && hub->camR);
    EXPECT_EQ(hub->camL->gameObject()->name(), "LeftEye");
    EXPECT_EQ(hub->camR->gameObject()->name(), "RightEye");
    Object* cam = hub->camL->gameObject()->parent();
    // The right eye hangs under the left one (child 0), so the stereo zoom reaches both.
    EXPECT_EQ(hub->camR->gameObject()->parent(), hub->camL->gameObject());
    EXPECT_EQ(hub->camL->gameObject()->child(0), hub->camR->gameObject());
    EXPECT_NE(cam->GetComponent<eng::Camera>(), nullptr);
    EXPECT_EQ(cam->parent(), tracking);
    EXPECT_FALSE(g3d->XRViewerG->activeSelf());
    EXPECT_EQ(g3d->XRViewerG->GetComponent<qm::gyroscope_2>()->CameraT.get(), tracking->transform());
    EXPECT_EQ(g3d->CanvasWorldT->gameObject()->name(), "CanvasWorld");
    EXPECT_EQ(g3d->CanvasWorldT->gameObject()->GetComponent<qm::CanvasWorld>(), hub->canWorldScr.get());
    EXPECT_TRUE(g3d->SceneBoxT && g3d->ScreenDirectionT && g3d->calibrationG);

    world.Run(0.3);  // a first run: no stored type
    EXPECT_EQ(Prefs::GetInt("GyroType", -9), 2);
    EXPECT_TRUE(g3d->XRViewerG->activeSelf());
    EXPECT_TRUE(g3d->calibrationG->activeSelf());  // gaze mode: the countdown
    EXPECT_TRUE(xr().headTrackingRunning());
    EXPECT_FALSE(world.log().Contains("xception"));
}

}  // namespace
