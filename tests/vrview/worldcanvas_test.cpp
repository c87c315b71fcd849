// The world canvas: "Fire1" decoding (click, double click, hold), ray events with the world menu open,
// the head-shake gesture, opening, closing and gliding the world menu, the recentre relay; the two
// open-menu triggers; the scene helper that builds the world canvas's input parts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "media/playback/EventPanelBase.h"
#include "platform/device/Input.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiImage.h"
#include "scenes/WorldInput.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/Menu.h"
#include "shell/MenuWorld.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/OpenMenuTrigger.h"
#include "vrview/OpenMenuTrigger3D.h"
#include "vrview/WorldCursor.h"
#include "vrview/gyroscope3D.h"

namespace {

using eng::Object;
using eng::Vector3;
using qm::CanvasScene;
using qm::CanvasWorld;
using qm::EventPanelBase;

// A shake opens the menu once NewFolderPath holds a folder, so the shake cases that expect a menu
// set this one.
constexpr const char* kFolder = "/storage/emulated/0/DCIM/";
// The template is registered under this path and loaded by it again in the scenes, so both uses
// have to share the constant.
constexpr const char* kMenuPre = "Tests/WorldCanvasMenu";

// A world-space button that records the ray events it gets.
class RayProbe : public eng::Component {
    QM_COMPONENT(RayProbe, eng::Component)
public:
    // RayProbe is local to these tests, so the canvas and the triggers can reach its methods by
    // name alone. The strings bound here therefore have to match the event names that are sent; a
    // counter whose name does not match would stay at 0.
    static void Bind(eng::ClassBinder<RayProbe>& b) {
        b.Method("OnRayDown", &RayProbe::OnRayDown)
            .Method("OnRayUp", &RayProbe::OnRayUp)
            .Method("TriggerEnter", &RayProbe::TriggerEnter)
            .Method("TriggerExit", &RayProbe::TriggerExit);
    }
    int downs = 0, ups = 0, enters = 0, exits = 0;
    // Holds the hit passed with the latest release, and means nothing while ups is still 0.
    eng::RaycastHit lastHit;
    void OnRayDown() { ++downs; }
    void OnRayUp(eng::RaycastHit hit) {
        ++ups;
        lastHit = hit;
    }
    void TriggerEnter() { ++enters; }
    void TriggerExit() { ++exits; }
};

// The playback panel as the world canvas sees it: it counts the flat scene's picture resets.
class PanelProbe : public eng::Component {
    QM_COMPONENT(PanelProbe, eng::Component)
public:
    // Bound by name for the same reason as in RayProbe: the real panel type is not involved, and
    // the message alone connects the canvas to this counter.
    static void Bind(eng::ClassBinder<PanelProbe>& b) { b.Method("OnGyroscopeSwitch", &PanelProbe::OnGyroscopeSwitch); }
    int resets = 0;
    void OnGyroscopeSwitch() { ++resets; }
};

// The world menu: a MenuWorld with one button straight ahead of its anchor.
Object* BuildMenu() {
    Object* root = Object::Create("MenuWorld");
    root->AddComponent<qm::MenuWorld>();
    // Has to stay the first child of the menu, because Scene::MenuButton() fetches it as child 0.
    Object* b = Object::Create("Button", root);
    auto* box = b->AddComponent<eng::BoxCollider>();
    // With a depth of 1 the front face lies 0.5 before the button's centre. On a canvas at z = 100
    // a ray from the origin meets it at 99.5. The box is a trigger, and the ray is still expected
    // to hit it.
    box->size = {10, 10, 1};
    box->isTrigger = true;
    b->AddComponent<RayProbe>();
    return root;
}
QM_REGISTER_TEMPLATE(kMenuPre, &BuildMenu);

// A content scene as small as the world canvas needs it: the hub with the panel at child 0, the
// tracking object at the origin looking along +z (the dispatcher on it is disabled, so only the
// recentres asked for show), and the world canvas 100 units ahead with three slot anchors.
struct Scene {
    CanvasScene* hub = nullptr;
    PanelProbe* panel = nullptr;
    Object* cam = nullptr;
    qm::gyroscope3D* g3d = nullptr;
    Object* countdown = nullptr;
    Object* world = nullptr;
    CanvasWorld* cw = nullptr;
    Object* anchors[3] = {};
    Object* cursor = nullptr;
    qm::WorldCursor* wc = nullptr;
    eng::UiImage* tap = nullptr;
    eng::ScrollRect* scroll = nullptr;
    Object* openers[3] = {};
    Object* closePos = nullptr;

    // Reads the clone afresh on each call and gives null when no menu is open. A test that wants
    // to look at a menu after it closes has to keep the pointer itself.
    Object* Menu() const { return cw->MenuWorldClone ? cw->MenuWorldClone->gameObject() : nullptr; }
    // Needs an open menu, since the result of Menu() is dereferenced without a check.
    RayProbe* MenuButton() const { return Menu()->child(0)->GetComponent<RayProbe>(); }
    // The camera sits at the origin and the canvas lies along +z, so a yaw of 90 looks past
    // everything on it, while -20 points to its left half, towards anchor 1.
    void Look(float yaw, float pitch = 0) { cam->transform()->SetEulerAngles({pitch, yaw, 0}); }
    // Counts the flat scene's recentres. In a 3D scene the request goes to the tracking object
    // instead, and this stays at 0.
    int Recentres() const { return panel->resets; }
};

Scene BuildScene(qmtest::TestWorld& world, const std::string& sceneName) {
    Scene s;
    world.Build([&] {
        Object* root = Object::CreateUI("CanvasScene");
        s.hub = root->AddComponent<CanvasScene>();
        s.hub->SceneName = sceneName;
        s.hub->enableButs = {true, false, true};
        Object* panel = Object::CreateUI("EventPanel", root);
        s.panel = panel->AddComponent<PanelProbe>();
        s.tap = Object::CreateUI("EventPanelBut", panel)->AddComponent<eng::UiImage>();

        s.cam = Object::Create("Gyroscope");
        s.g3d = s.cam->AddComponent<qm::gyroscope3D>();
        s.g3d->SetEnabled(false);
        s.countdown = Object::Create("Calibration", s.cam);
        s.countdown->SetActive(false);
        s.g3d->calibrationG = s.countdown;
        // As a child of the camera the point turns with it, so Look() also steers the ray that the
        // canvas casts.
        Object* ray = Object::Create("CameraRay", s.cam);
        ray->transform()->SetLocalPosition({0, 0, 100});
        s.hub->CameraRayT = ray->transform();
        s.hub->gyroscopeG = s.cam;

        s.world = Object::Create("CanvasWorld");
        s.world->transform()->SetLocalPosition({0, 0, 100});
        s.cw = s.world->AddComponent<CanvasWorld>();
        s.hub->canWorldScr = s.cw;
        // Slot 0 is the single layout's centre; slots 1 and 2 are screens A and B, 96 units apart,
        // which gives the glide test a long enough path.
        const Vector3 anchorPos[3] = {{0, 0, 0}, {-48, 0, 0}, {48, 0, 0}};
        for (int i = 0; i < 3; ++i) {
            s.anchors[i] = Object::Create("Anchor" + std::to_string(i), s.world);
            s.anchors[i]->transform()->SetLocalPosition(anchorPos[i]);
            s.cw->MenuWorldParentTs[i] = s.anchors[i]->transform();
            s.openers[i] = Object::Create("OpenMenu" + std::to_string(i), s.world);
            s.cw->OpenMenuPanelGs[i] = s.openers[i];
        }
        // Turning one anchor makes rotation visible: a menu opened here takes the 30 degrees,
        // while one that glides here from slot 1 keeps its own rotation.
        s.anchors[2]->transform()->SetLocalEulerAngles({0, 30, 0});
        s.hub->ABPosLRT = Object::Create("ABPosLR", s.world)->transform();
        s.hub->ABPosUDT = Object::Create("ABPosUD", s.world)->transform();
        s.hub->CameraRayPosT = Object::Create("CameraRayPos", s.world)->transform();
        s.closePos = Object::Create("CloseMenuWorldPos", s.world);
        s.cursor = Object::Create("Cursor", s.world);
        s.wc = s.cursor->AddComponent<qm::WorldCursor>();
        // Starts inactive, so that a test finding it active knows that opening the menu or
        // entering a trigger woke it.
        s.cursor->SetActive(false);
        s.scroll = Object::CreateUI("Scroll", s.world)->AddComponent<eng::ScrollRect>();

        s.cw->EventPanelG = panel;
        s.cw->CursorT = s.cursor->transform();
        s.cw->canSceneScr = s.hub;
        s.cw->_EventPanelBut = s.tap;
        s.cw->cameraT = s.cam->transform();
        s.cw->MenuWorldPre = eng::Resources::Load(kMenuPre);
        s.cw->CloseMenuWorldPosT = s.closePos->transform();
        s.cw->ScrollRectCom = s.scroll;
    });
    return s;
}

// A box the camera ray meets 50 units ahead (before anything on the canvas).
Object* Ahead(const std::string& name, float z = 50, int layer = 0) {
    Object* o = Object::Create(name);
    o->SetLayer(layer);
    o->transform()->SetLocalPosition({0, 0, z});
    o->AddComponent<eng::BoxCollider>()->size = {5, 5, 1};
    return o;
}

class WorldCanvasTest : public qmtest::WorldTest {
protected:
    // The layout and screen index are static and outlive a test's world, so they are set back
    // before the scene is built. The name "General" selects the flat scene, where a recentre
    // resets the panel's picture. The closing step gives the new components one frame before the
    // test body starts.
    void SetUp() override {
        EventPanelBase::TempPath = {"", "", ""};
        EventPanelBase::currScreen = 0;
        EventPanelBase::doubleType = 0;
        s = BuildScene(world, "General");
        world.Step();
    }
    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }
    // Includes one frame, so the canvas has already handled the press on return. Frame counts in
    // the tests therefore start after that frame; one frame lasts 1/64 s.
    void Press() {
        input().PressButton("Fire1");
        world.Step();
    }
    void Release() {
        input().ReleaseButton("Fire1");
        world.Step();
    }
    // The release is handled three frames after the press, about 0.05 s, far short of the 0.7 s
    // that make a hold.
    void Click() {
        Press();
        world.Step(2);
        Release();
    }
    // Half a second outlasts the 0.45 s click window, so a click still waiting to be judged single
    // or double is settled afterwards.
    void Settle() { world.Run(0.5); }
    Scene s;
};

// ---- "Fire1" decoding ----

enum class Op { Press, Release, Tap, Wait };
struct Act {
    Op op;
    // Read for Wait alone; the other operations step a fixed number of frames.
    int frames = 1;
};
struct ClickCase {
    const char* name;
    // The name matters, not just the hit: a double click on "Panel" recentres as on empty space,
    // while one on "Button" does nothing.
    const char* ahead;  // object the camera ray meets, or nullptr for none
    std::vector<Act> acts;
    bool menuOpen;
    int recentres;
};

class FireTimeline : public WorldCanvasTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FireTimeline, DecodesTheButton) {
    const ClickCase& c = GetParam();
    if (c.ahead) world.Build([&] { Ahead(c.ahead); });
    for (const Act& a : c.acts) {
        switch (a.op) {
            case Op::Press: Press(); break;
            case Op::Release: Release(); break;
            case Op::Tap:
                input().TapButton("Fire1");
                // Two frames, because the release of a tap is seen one frame after its press.
                world.Step(2);
                break;
            case Op::Wait: world.Step(a.frames); break;
        }
    }
    Settle();
    EXPECT_EQ(s.Menu() != nullptr, c.menuOpen);
    EXPECT_EQ(s.Recentres(), c.recentres);
    // Whatever the sequence was, the canvas must come back to rest: no clicks carried over into
    // the next gesture, and taps on the panel allowed again.
    EXPECT_EQ(s.cw->clickCount, 0);
    EXPECT_TRUE(s.tap->enabled());
}

const Act P{Op::Press}, R{Op::Release}, T{Op::Tap};
Act W(int frames) { return {Op::Wait, frames}; }

// At 64 frames a second the click window is 28.8 frames and the hold 44.8. In the restarted-window
// case the releases are 25 + 2 = 27 frames apart, about 0.42 s, so they pair up; 40 frames of
// waiting, 0.625 s, separate two clicks. Holding for 50 frames passes the hold limit, while 40
// stay below it and count as a click.
INSTANTIATE_TEST_SUITE_P(
    Cases, FireTimeline,
    ::testing::Values(
        ClickCase{"Single", nullptr, {P, W(3), R}, true, 0},
        ClickCase{"DoubleOnAMiss", nullptr, {P, W(2), R, W(5), P, W(2), R}, false, 1},
        ClickCase{"DoubleOnPanel", "Panel", {P, W(2), R, W(5), P, W(2), R}, false, 1},
        ClickCase{"DoubleOnAButton", "Button", {P, W(2), R, W(5), P, W(2), R}, false, 0},
        ClickCase{"TripleActsAsDouble", nullptr, {P, R, W(3), P, R, W(3), P, R}, false, 1},
        // Each click restarts the 0.45-s window: clicks 0.4 s apart still make one double click.
        ClickCase{"DoubleWithinRestartedWindow", nullptr, {P, R, W(25), P, R}, false, 1},
        // The first click's window has closed: the menu is open and the second click lands on its button.
        ClickCase{"TwoSinglesApart", nullptr, {P, R, W(40), P, R}, true, 0},
        ClickCase{"HoldRecentresAndCountsNoClick", nullptr, {P, W(50), R}, false, 1},
        ClickCase{"ShortOfTheHoldIsAClick", nullptr, {P, W(40), R}, true, 0},
        // Scripted between two frames, the press and the release land in consecutive frames.
        ClickCase{"PressAndReleaseTogether", nullptr, {T}, true, 0},
        ClickCase{"ReleaseWithoutPressIsNothing", nullptr, {R}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCanvasTest, SingleClickOpensTheMenu045SecondsAfterTheRelease) {
    Press();
    EXPECT_FALSE(s.tap->enabled());  // taps on the panel wait while the button is down
    world.Step(2);
    Release();
    world.Step(28);  // 28/64 s < 0.45 s
    EXPECT_EQ(s.Menu(), nullptr);
    // The 29th frame brings the time to 29/64 = 0.453 s and closes the window. The delay exists
    // because a second click could still turn the first into a double click.
    world.Step();
    ASSERT_NE(s.Menu(), nullptr);
    EXPECT_TRUE(s.tap->enabled());
}

TEST_F(WorldCanvasTest, HoldRecentresAt07SecondsWhileStillDown) {
    Press();
    world.Step(44);  // 44/64 s < 0.7 s
    EXPECT_EQ(s.Recentres(), 0);
    // The 45th frame reaches 45/64 = 0.703 s, so the recentre comes while the button is held and
    // does not wait for the release.
    world.Step();
    EXPECT_EQ(s.Recentres(), 1);
    // The recentre does not give taps back; that happens on the release, so the end of a long
    // press cannot also count as a tap on the panel.
    EXPECT_FALSE(s.tap->enabled());
    world.Step(20);
    Release();
    EXPECT_TRUE(s.tap->enabled());
    // A release after a hold must not start the click window, or the menu would open 0.45 s after
    // each long press.
    EXPECT_FALSE(s.cw->IsInvoking("_OnDoubleClick"));
}

// ---- Ray events with the world menu open ----

TEST_F(WorldCanvasTest, WithTheMenuOpenAClickOnAButtonGoesToTheButton) {
    // Opened by a direct call rather than a click, so no click window is running when the test
    // presses the button.
    s.cw->MenuWorldOX();
    ASSERT_NE(s.Menu(), nullptr);
    // On the layer rays ignore, in front of the button: the ray passes it.
    world.Build([&] { Ahead("Veil", 60, 2); });
    s.wc->Invoke("LoadingGFalse", 2);  // a gaze dwell running
    RayProbe* button = s.MenuButton();

    Press();
    EXPECT_EQ(button->downs, 1);
    EXPECT_EQ(button->ups, 0);
    EXPECT_FALSE(s.wc->IsInvoking("LoadingGFalse"));  // the press cancelled the dwell
    EXPECT_FALSE(s.cw->IsInvoking("OnCamPoint"));     // no long press with the menu open
    Release();
    EXPECT_EQ(button->ups, 1);
    EXPECT_EQ(button->lastHit.gameObject.get(), button->gameObject());
    // The front face of the button at 100 - 0.5. Had the veil at z = 60 stopped the ray, the hit
    // would lie at 59.5.
    EXPECT_NEAR(button->lastHit.point.z, 99.5f, 1e-4);
    EXPECT_TRUE(s.cw->isHited);
    EXPECT_TRUE(s.tap->enabled());
    Settle();
    EXPECT_NE(s.Menu(), nullptr);  // no click counted
    EXPECT_EQ(s.cw->clickCount, 0);
}

TEST_F(WorldCanvasTest, WithTheMenuOpenAClickOnNothingClosesIt) {
    s.cw->MenuWorldOX();
    RayProbe* button = s.MenuButton();
    s.Look(90);
    Click();
    EXPECT_EQ(button->downs, 0);
    EXPECT_EQ(button->ups, 0);
    EXPECT_FALSE(s.cw->isHited);
    // A click on nothing closes the menu through the same 0.45 s window as opening: still open
    // after 28 frames, closed after the 29th. Until then a second click could make it a double
    // click.
    world.Step(28);
    EXPECT_NE(s.Menu(), nullptr);
    world.Step();
    EXPECT_EQ(s.Menu(), nullptr);
}

TEST_F(WorldCanvasTest, GazeDwellReleaseClicksWhatTheRayHits) {
    s.cw->MenuWorldOX();
    // The argument false stands for a release. No press comes before it, so the button gets
    // OnRayUp without OnRayDown, and the ray has to be cast on the release itself.
    s.cw->OnVRBoxClick(false);
    EXPECT_EQ(s.MenuButton()->ups, 1);
    EXPECT_EQ(s.MenuButton()->downs, 0);
}

// ---- Head shake ----

struct ShakeCase {
    const char* name;
    std::vector<float> swings;  // yaw rates in rad/s, each held 2 frames
    // Zero keeps the usual two frames for the first rate as well.
    int gapAfterFirst = 0;      // frames held on the first rate before the rest
    const char* folder = kFolder;
    bool controller = false;
    bool gesture = true;
    bool opens = false;
};

class HeadShake : public WorldCanvasTest, public ::testing::WithParamInterface<ShakeCase> {};

TEST_P(HeadShake, TogglesTheMenu) {
    const ShakeCase& c = GetParam();
    // These three are static switches, so each case sets them all, including those it leaves at
    // their defaults, and does not depend on the case before.
    CanvasWorld::NewFolderPath = c.folder;
    qm::InitSet::isVRBoxBut = c.controller;
    qm::InitSet::isShakeMenu = c.gesture;
    input().SetGyroEnabled(true);
    for (std::size_t i = 0; i < c.swings.size(); ++i) {
        input().SetGyroRotationRate({0, c.swings[i], 0});
        // Holding the first rate for longer delays the second change: 66 frames are 1.03 s and
        // break the series, 60 frames are 0.94 s and keep it alive.
        world.Step(i == 0 && c.gapAfterFirst ? c.gapAfterFirst : 2);
    }
    EXPECT_EQ(s.Menu() != nullptr, c.opens);
}

// A change counts from 2.5 rad/s upwards, and three in alternating directions toggle the menu.
// From rest, 3, -3, 3 gives changes of +3, -6 and +6. The slow ramp counts at the first 3, at 0
// and at the last 3, which makes three as well. Swings between 1.2 and -1.2 differ by 2.4 and stay
// just below the limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadShake,
    ::testing::Values(ShakeCase{"ThreeSwings", {3, -3, 3}, 0, kFolder, false, true, true},
                      ShakeCase{"NoFolderYet", {3, -3, 3}, 0, "", false, true, false},
                      ShakeCase{"GapOverOneSecond", {3, -3, 3}, 66, kFolder, false, true, false},
                      ShakeCase{"GapUnderOneSecond", {3, -3, 3}, 60, kFolder, false, true, true},
                      // The first reversal must go the positive way: a negative start only moves the
                      // reference, so it takes a fourth swing.
                      ShakeCase{"NegativeStart", {-3, 3, -3}, 0, kFolder, false, true, false},
                      ShakeCase{"NegativeStartFourSwings", {-3, 3, -3, 3}, 0, kFolder, false, true, true},
                      // Steps under 2.5 add up: a change is measured from the last accepted one, not
                      // from the previous frame.
                      ShakeCase{"SlowRampCountsFromTheLastChange", {1, 2, 3, 2, 1, 0, 1, 2, 3}, 0, kFolder, false,
                                true, true},
                      ShakeCase{"SmallSwings", {1.2f, -1.2f, 1.2f, -1.2f, 1.2f, -1.2f}, 0, kFolder, false, true,
                                false},
                      ShakeCase{"ControllerMode", {3, -3, 3}, 0, kFolder, true, true, false},
                      ShakeCase{"SwitchedOff", {3, -3, 3}, 0, kFolder, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorldCanvasTest, HeadShakeTogglesAndStartsOverWithoutAFolder) {
    input().SetGyroEnabled(true);
    auto swing = [&](float rate) {
        input().SetGyroRotationRate({0, rate, 0});
        world.Step(2);
    };
    auto swings = [&](std::vector<float> rates) {
        for (float r : rates) swing(r);
    };
    swings({3, -3, 3});  // no folder: nothing, and the count starts over
    EXPECT_EQ(s.Menu(), nullptr);
    CanvasWorld::NewFolderPath = kFolder;
    // The count starts over but the direction does not: the last counted swing was positive, so
    // the next has to be negative. That is why -3, 3, -3 makes three here, although the same
    // swings from rest do not.
    swings({-3, 3});
    EXPECT_EQ(s.Menu(), nullptr);
    swing(-3);
    ASSERT_NE(s.Menu(), nullptr);
    s.cw->isHited = true;  // a shake closes the menu even after a button click
    // A plain MenuWorldOX() call would leave the menu open while isHited is true, so the shake may
    // not simply depend on that flag.
    swings({3, -3, 3});
    EXPECT_EQ(s.Menu(), nullptr);
}

// ---- Opening and closing ----

TEST_F(WorldCanvasTest, OpeningAndClosingInTheSingleLayout) {
    Object* screenMenu = Object::CreateUI("MenuButs(Clone)");
    s.hub->menuScrClone = screenMenu->AddComponent<qm::Menu>();

    s.cw->MenuWorldOX();
    // Kept because Menu() gives null after closing, and the test then still asks this object
    // whether it is alive.
    Object* menu = s.Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), s.anchors[0]);
    EXPECT_EQ(menu->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(menu->GetComponent<qm::MenuWorld>()->canWorScr.get(), s.cw);
    EXPECT_FALSE(screenMenu->IsAlive());
    // The opener of the slot in use is hidden while the menu stands there; in the single layout
    // the openers of the other slots are left alone.
    EXPECT_FALSE(s.openers[0]->activeSelf());
    EXPECT_TRUE(s.openers[1]->activeSelf());
    EXPECT_TRUE(s.cursor->activeSelf());
    // Local z of -90 on a canvas at 100 puts the cursor 10 units in front of the camera, well
    // before the menu.
    EXPECT_EQ(s.cursor->transform()->localPosition(), Vector3(0, 0, -90));
    EXPECT_FALSE(s.scroll->enabled());

    s.cw->MenuWorldOX();  // the second call closes it: no release has hit anything
    EXPECT_EQ(s.Menu(), nullptr);
    EXPECT_FALSE(menu->IsAlive());
    EXPECT_FALSE(s.cursor->activeSelf());
    EXPECT_TRUE(s.openers[0]->activeSelf());
    EXPECT_TRUE(s.scroll->enabled());
    EXPECT_TRUE(s.tap->enabled());
    // The counters are running totals, so the test compares against their values at this moment
    // and not against zero.
    const int unloads = eng::Resources::unloadUnusedAssetsCount();
    const int collects = eng::Resources::collectGarbageCount();
    world.Step(2);  // 2/64 s < 0.04 s
    EXPECT_EQ(eng::Resources::collectGarbageCount(), collects);
    // The third frame makes 3/64 = 0.047 s and passes the 0.04 s delay, after which the unused
    // assets are unloaded and garbage is collected, once each.
    world.Step();
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads + 1);
    EXPECT_EQ(eng::Resources::collectGarbageCount(), collects + 1);

    s.cw->OnMenuWorldClose();  // closing twice is harmless
    // Four frames, 0.0625 s, would be enough for a second clean-up to run, so the unchanged count
    // shows that closing without a menu schedules none.
    world.Step(4);
    EXPECT_EQ(eng::Resources::collectGarbageCount(), collects + 1);
}

TEST_F(WorldCanvasTest, AMenuOpenAfterAButtonClickIsNotToggledClosed) {
    s.cw->MenuWorldOX();
    Click();  // on the menu's button: isHited
    s.cw->MenuWorldOX();
    EXPECT_NE(s.Menu(), nullptr);
}

TEST_F(WorldCanvasTest, OpeningInTheABLayoutTakesTheSlotUnderTheGaze) {
    EventPanelBase::doubleType = 1;
    // Deliberately the wrong screen: the slot has to come from the gaze, and currScreen has to be
    // corrected to 1.
    EventPanelBase::currScreen = 2;
    s.Look(-20);  // toward screen A
    s.cw->MenuWorldOX();
    ASSERT_NE(s.Menu(), nullptr);
    EXPECT_EQ(EventPanelBase::currScreen, 1);
    EXPECT_EQ(s.Menu()->parent(), s.anchors[1]);
    EXPECT_TRUE(s.openers[0]->activeSelf());
    EXPECT_FALSE(s.openers[1]->activeSelf());
    // In the A/B layout the openers of both screens go away together, while the single layout's
    // opener is not touched. Closing brings both back.
    EXPECT_FALSE(s.openers[2]->activeSelf());

    s.cw->OnMenuWorldClose();
    EXPECT_TRUE(s.openers[1]->activeSelf());
    EXPECT_TRUE(s.openers[2]->activeSelf());
}

TEST_F(WorldCanvasTest, OpeningOnAGivenSlot) {
    EventPanelBase::doubleType = 2;
    s.cw->MenuWorldOXInx(2);
    ASSERT_NE(s.Menu(), nullptr);
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    EXPECT_EQ(s.Menu()->parent(), s.anchors[2]);
    EXPECT_LT(eng::Quaternion::Angle(s.Menu()->transform()->rotation(), s.anchors[2]->transform()->rotation()), 1e-3f);
    EXPECT_TRUE(s.scroll->enabled());  // this way leaves the scroll view alone
    EXPECT_TRUE(s.cursor->activeSelf());

    Object* first = s.Menu();
    // Refused as long as a menu is open: neither the menu nor currScreen may move to the other
    // slot.
    s.world->SendMessage("MenuWorldOXInx", 1);  // one is open: nothing
    EXPECT_EQ(s.Menu(), first);
    EXPECT_EQ(EventPanelBase::currScreen, 2);

    s.cw->OnMenuWorldClose();
    // Index 7 lies beyond the three slots, so the call has to return before it changes currScreen
    // or creates a menu.
    s.cw->MenuWorldOXInx(7);  // no such slot
    EXPECT_EQ(s.Menu(), nullptr);
    EXPECT_EQ(EventPanelBase::currScreen, 2);
}

TEST_F(WorldCanvasTest, TheMenuGlidesToTheNewAnchorAndStopsOnIt) {
    EventPanelBase::doubleType = 1;
    s.cw->MenuWorldOXInx(1);
    Object* menu = s.Menu();
    const eng::Quaternion rotation = menu->transform()->rotation();
    s.world->SendMessage("SwitchABScreenForMenuWorld", 2);
    EXPECT_EQ(menu->parent(), s.anchors[2]);
    // The menu changes parent first but keeps its place in the world, so its local position starts
    // about 96 units from the new anchor and then shrinks to zero.
    EXPECT_LT(Vector3::Distance(menu->transform()->position(), s.anchors[1]->transform()->position()), 1e-3f);
    float last = menu->transform()->localPosition().Magnitude();
    EXPECT_GT(last, 90.f);
    int frames = 0;
    // The frame limit ends the loop if the glide never finishes, and the check after it turns that
    // into a failure instead of a hang.
    while (s.cw->IsInvoking("moveMenuing") && frames < 200) {
        world.Step();
        ++frames;
        const float d = menu->transform()->localPosition().Magnitude();
        // The distance may not grow from one frame to the next, so a glide that overshoots the
        // anchor or swings back fails here.
        EXPECT_LE(d, last);
        last = d;
    }
    EXPECT_LT(frames, 200);
    EXPECT_GT(frames, 3);
    const Vector3 p = menu->transform()->localPosition();
    // Compared exactly, without a tolerance: the last step has to put the menu on the anchor, not
    // leave a small remainder as a purely proportional approach would.
    EXPECT_EQ(p.x, 0.f);
    EXPECT_EQ(p.y, 0.f);
    EXPECT_EQ(p.z, 0.f);
    EXPECT_LT(eng::Quaternion::Angle(menu->transform()->rotation(), rotation), 1e-3f);  // only the position glides
}

TEST_F(WorldCanvasTest, AGlideWhoseMenuClosesStops) {
    EventPanelBase::doubleType = 1;
    s.cw->MenuWorldOXInx(1);
    s.cw->SwitchABScreenForMenuWorld(2);
    s.cw->OnMenuWorldClose();
    // The glide repeats by a timer on the canvas, which outlives the menu. Within three frames it
    // has to notice that its menu is gone and stop calling itself.
    world.Step(3);
    EXPECT_FALSE(s.cw->IsInvoking("moveMenuing"));
}

// ---- Recentre ----

TEST_F(WorldCanvasTest, TheFlatSceneResetsThePictureOnlyWithTheMenuClosed) {
    s.world->SendMessage("OnCamPoint");
    EXPECT_EQ(s.Recentres(), 1);
    EXPECT_FALSE(s.g3d->_CamPoint);

    s.cw->MenuWorldOX();
    s.Look(90);
    Click();
    world.Step(5);
    // The two releases are nine frames apart, 0.14 s, so they form a double click. With the menu
    // open it neither recentres the flat picture nor closes the menu, as a single click here
    // would.
    Click();  // a double click in empty space
    Settle();
    EXPECT_EQ(s.Recentres(), 1);
    EXPECT_NE(s.Menu(), nullptr);
}

class Recentre3D : public WorldCanvasTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Recentre3D, AsksTheDispatcherWithTheCountdownInGazeModeOnly) {
    const bool controller = GetParam();
    qm::InitSet::isVRBoxBut = controller;
    // Set after the scene has started, so the canvas must look at the name when the recentre is
    // asked for.
    s.hub->SceneName = "GeneralLR";
    s.cw->MenuWorldOX();  // with the menu open too
    s.cw->OnCamPoint();
    EXPECT_TRUE(s.g3d->_CamPoint);
    // The countdown belongs to gaze mode; with a controller the recentre is requested without it.
    // In both modes the flat picture's counter stays at 0.
    EXPECT_EQ(s.countdown->activeSelf(), !controller);
    EXPECT_EQ(s.Recentres(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Recentre3D, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Controller" : "Gaze"; });

// ---- Open-menu triggers ----

class TriggerTest : public WorldCanvasTest {
protected:
    void SetUp() override {
        WorldCanvasTest::SetUp();
        world.Build([&] {
            gaze = Object::Create("GazeTarget");
            // Parked 50 units above the volume, which reaches just 2 units from the origin, so
            // nothing overlaps until Enter() moves it in.
            gaze->transform()->SetLocalPosition({0, 50, 0});
            gaze->AddComponent<eng::BoxCollider>()->size = {1, 1, 1};
            for (int i = 0; i < 2; ++i) {
                buttons[i] = Object::Create(i ? "OpenMenu_double" : "OpenMenu", s.world);
                probes[i] = buttons[i]->AddComponent<RayProbe>();
                Object* progress = Object::Create("Progress", buttons[i]);
                Object::Create("Fill", progress);
                // Both levels start inactive, so a test can tell that entering the volume showed
                // the progress object as well as the fill inside it.
                progress->child(0)->SetActive(false);
                progress->SetActive(false);
            }
            Object* v = Object::Create("Volume", s.world);
            // Cancels the canvas's own offset of 100.
            v->transform()->SetLocalPosition({0, 0, -100});  // at the origin of the world
            auto* box = v->AddComponent<eng::BoxCollider>();
            box->isTrigger = true;
            box->size = {4, 4, 4};
            t = v->AddComponent<qm::OpenMenuTrigger>();
            t->OpenMenu = buttons[0];
            t->OpenMenu_double = buttons[1];
            // One object serves the single and the double pair, so the layout, and not the object
            // that enters, decides which button reacts.
            t->OpenMenuTrigger2 = gaze;
            t->OpenMenuTrigger2_double = gaze;
        });
        world.Step();
    }
    // The step is needed for the overlap to be noticed; on return the enter event has been
    // delivered. Leave() works the same way for the exit.
    void Enter() {
        gaze->transform()->SetPosition({0, 0, 0});
        world.Step();
    }
    void Leave() {
        gaze->transform()->SetPosition({0, 50, 0});
        world.Step();
    }
    Object* Progress(int i) const { return buttons[i]->child(0); }
    Object* gaze = nullptr;
    Object* buttons[2] = {};
    RayProbe* probes[2] = {};
    qm::OpenMenuTrigger* t = nullptr;
};

TEST_F(TriggerTest, ADwellOf2SecondsOpensTheMenuAndStartsTheCoolDown) {
    Enter();
    // Taken after the frame that started the dwell, so it is the dwell's start time. The menu has
    // to open at t0 + 2, and the cool-down of 1 s then ends at t0 + 3.
    const float t0 = eng::Time::time();
    EXPECT_EQ(probes[0]->enters, 1);
    EXPECT_TRUE(Progress(0)->activeSelf());
    EXPECT_TRUE(Progress(0)->child(0)->activeSelf());
    EXPECT_FALSE(Progress(1)->activeSelf());
    world.Run(1.9);
    EXPECT_EQ(s.Menu(), nullptr);
    world.Run(0.2);
    EXPECT_NE(s.Menu(), nullptr);
    EXPECT_FALSE(Progress(0)->activeSelf());
    EXPECT_FLOAT_EQ(qm::WorldCursor::nextRayClick, t0 + 3);  // 1 s after the dwell ended
}

TEST_F(TriggerTest, LeavingBeforeTheEndCancelsTheDwell) {
    Enter();
    world.Run(1);
    Leave();
    EXPECT_EQ(probes[0]->exits, 1);
    EXPECT_FALSE(Progress(0)->activeSelf());
    EXPECT_FALSE(Progress(0)->child(0)->activeSelf());
    // Three seconds have passed since entering, more than the 2 s dwell, so a timer that survived
    // the exit would have opened the menu by now.
    world.Run(2);
    EXPECT_EQ(s.Menu(), nullptr);
}

TEST_F(TriggerTest, TheABLayoutUsesTheDoublePair) {
    // A non-zero currScreen is what selects the double pair here; doubleType is left at the single
    // layout's value.
    EventPanelBase::currScreen = 1;
    Enter();
    EXPECT_EQ(probes[0]->enters, 0);
    EXPECT_EQ(probes[1]->enters, 1);
    EXPECT_TRUE(Progress(1)->activeSelf());
}

TEST_F(TriggerTest, NothingDuringTheCoolDownOrWhileTheStartHintExists) {
    // The gaze enters well before this time is reached, so the trigger has to ignore it. The
    // target leaves again so that the next Enter() is a fresh entry.
    qm::WorldCursor::nextRayClick = eng::Time::time() + 5;
    Enter();
    Leave();
    EXPECT_EQ(probes[0]->enters, 0);
    qm::WorldCursor::nextRayClick = 0;
    world.Build([&] { t->StartTextG = Object::Create("StartText"); });
    Enter();
    world.Run(2.1);
    EXPECT_EQ(probes[0]->enters, 0);
    EXPECT_EQ(s.Menu(), nullptr);
}

TEST_F(TriggerTest, AnotherObjectIsIgnored) {
    t->OpenMenuTrigger2 = s.cursor;  // not the object that enters
    Enter();
    world.Run(2.1);
    EXPECT_EQ(probes[0]->enters, 0);
    EXPECT_EQ(s.Menu(), nullptr);
}

TEST_F(TriggerTest, The3DTargetWakesTheCursorUntilLeftWithNoMenu) {
    qm::OpenMenuTrigger3D* t3 = nullptr;
    RayProbe* button = nullptr;
    world.Build([&] {
        // The two volumes would overlap at the origin, so the first is switched off and the 3D one
        // alone reacts to the gaze target.
        t->gameObject()->SetActive(false);
        Object* v = Object::Create("Volume3D");
        auto* box = v->AddComponent<eng::BoxCollider>();
        box->isTrigger = true;
        box->size = {4, 4, 4};
        button = Object::Create("OpenMenuMR", v)->AddComponent<RayProbe>();
        t3 = v->AddComponent<qm::OpenMenuTrigger3D>();
        t3->CloseMenuWorldPosT = s.closePos->transform();
        t3->CursorT = s.cursor->transform();
        t3->OpenMenuTrigger2 = gaze;
    });
    world.Step();
    // Moved away on purpose, so the check after Enter() proves that the trigger places the cursor
    // and does not merely show it.
    s.cursor->transform()->SetLocalPosition({5, 5, 5});
    Enter();
    EXPECT_TRUE(s.cursor->activeSelf());
    EXPECT_EQ(s.cursor->transform()->localPosition(), Vector3(0, 0, -90));
    EXPECT_EQ(button->enters, 1);
    Leave();
    EXPECT_FALSE(s.cursor->activeSelf());
    EXPECT_EQ(button->exits, 1);

    // With a world menu open (its close target hangs at the close position) the cursor stays.
    Enter();
    world.Build([&] { Object::Create("CloseMenuWorld", s.closePos); });
    Leave();
    EXPECT_TRUE(s.cursor->activeSelf());
    // Still the count from the first exit: with a menu open, leaving is ignored altogether, and
    // the button is not told either.
    EXPECT_EQ(button->exits, 1);
}

// ---- The scene helper ----

class WorldInputTest : public qmtest::WorldTest {};

TEST_F(WorldInputTest, WiresTheCanvasAndOpensTheMenuOnAGazeDwell) {
    CanvasScene* hub = nullptr;
    Object* panel = nullptr;
    Object* cam = nullptr;
    eng::UiImage* tap = nullptr;
    qm::scenes::WorldInput in;
    world.Build([&] {
        Object* root = Object::CreateUI("CanvasScene");
        hub = root->AddComponent<CanvasScene>();
        hub->SceneName = "GeneralLR";
        panel = Object::CreateUI("EventPanel", root);
        tap = Object::CreateUI("EventPanelBut", panel)->AddComponent<eng::UiImage>();
        cam = Object::Create("Gyroscope");
        Object* w = Object::CreateUI("CanvasWorld");
        w->transform()->SetLocalPosition({0, 0, 10});
        w->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        // Sized before the loop, which assigns by index and does not append.
        hub->MenuWorldParentTs.assign(3, {});
        for (int i = 0; i < 3; ++i)
            hub->MenuWorldParentTs[i] = Object::CreateUI("SlotAnchor" + std::to_string(i), w)->transform();
        qm::scenes::WorldInputSetup setup;
        setup.world = w;
        setup.hub = hub;
        setup.panel = panel;
        setup.eventPanelBut = tap;
        setup.cameraT = cam->transform();
        in = qm::scenes::AddWorldInput(setup);
    });
    CanvasWorld* cw = in.canvas;
    ASSERT_NE(cw, nullptr);
    EXPECT_EQ(hub->canWorldScr.get(), cw);
    EXPECT_EQ(cw->EventPanelG.get(), panel);
    EXPECT_EQ(cw->_EventPanelBut.get(), tap);
    EXPECT_EQ(cw->cameraT.get(), cam->transform());
    EXPECT_EQ(cw->canSceneScr.get(), hub);
    EXPECT_EQ(cw->CloseMenuWorldPosT.get(), in.closeMenuPos);
    EXPECT_EQ(cw->MenuWorldPre.path, "Prefabs/MenuWorld");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cw->MenuWorldParentTs[i], hub->MenuWorldParentTs[i]);
    EXPECT_EQ(cw->OpenMenuPanelGs[0].get(), in.openMenuButtons[0]);
    EXPECT_EQ(cw->OpenMenuPanelGs[1].get(), in.openMenuButtons[1]);
    // The helper fills two of the three opener slots and leaves the last reference empty, so code
    // that walks the array has to accept an empty entry.
    EXPECT_FALSE(cw->OpenMenuPanelGs[2]);
    ASSERT_NE(in.gazeTarget, nullptr);
    // The layer that rays ignore. The target moves with the gaze, and on another layer it would
    // stand in the way of the click ray.
    EXPECT_EQ(in.gazeTarget->layer(), 2);

    // Swapped for the small test menu after the default path has been checked, and before the
    // dwell below creates a menu from it.
    cw->MenuWorldPre = eng::Resources::Load(kMenuPre);
    world.Step();
    // Look up at the single screen's opener: the gaze target enters its volume.
    Object* opener = in.openMenuButtons[0];
    const Vector3 to = opener->transform()->position();
    // The camera stands at the origin, so the opener's position also serves as the direction to
    // look in.
    cam->transform()->SetRotation(eng::Quaternion::LookRotation(to));
    world.Step();
    EXPECT_TRUE(opener->child(0)->activeSelf());
    world.Run(2.1);
    ASSERT_TRUE(cw->MenuWorldClone);
    EXPECT_FALSE(opener->activeSelf());
    // The A/B opener's volume is on the layer rays ignore: with the menu open a click there is a click
    // on nothing, which closes the menu.
    auto& input = world.engine().Service<eng::InputService>();
    cam->transform()->SetRotation(eng::Quaternion::LookRotation(in.openMenuButtons[1]->transform()->position()));
    input.TapButton("Fire1");
    world.Step(2);
    EXPECT_FALSE(cw->isHited);
    // Longer than the 0.45 s window, after which the single click on nothing takes effect.
    world.Run(0.5);
    EXPECT_FALSE(cw->MenuWorldClone);
}

}  // namespace
