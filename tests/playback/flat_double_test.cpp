// The flat panel's double screen and hands: the arrangement of A and B, the layout switch and its
// routine (which file opens where, B only after A's loading overlay, a newer switch replacing one under
// way), the zoom buttons, the pinch, the scrub and the vertical volume swipe.
#include <string>
#include <vector>

#include "FlatPanelFixture.h"
#include "media/playback/DoubleZoom.h"
#include "media/playback/SystemVolumePanel.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/ui/ScrollRect.h"

namespace flattest {
namespace {

using eng::Vector2;

// Slack for sizes and positions in UI units. They come out of float divisions such as 1920 / 1080
// * 1000, so only values built from whole numbers are compared exactly.
constexpr float kTol = 0.05f;
// Length of one stepped frame. Every Drag() steps one frame, so the pinch tests can predict the
// zoom exactly: pixels of spread times kFrame times 0.15.
constexpr float kFrame = static_cast<float>(qmtest::TestWorld::kFrame);

// ---- Arrangement of A and B ----

TEST(DoubleArrangement, ScreensTouchAndArePairedAroundTheCentre) {
    // Sizes a and b go in unturned and the angles are in degrees. ArrangeDouble() has to swap
    // width and height itself for 90 and 270.
    struct Case {
        const char* name;
        std::uint8_t layout;
        Vector2 a;
        unsigned angA;
        Vector2 b;
        unsigned angB;
        Vector2 container, posA, posB;
    };
    // First row traced: B turned by 90 covers 900 x 1600, so the container is 1000 + 900 wide and
    // max(1000, 1600) high. Each screen is shifted by half of the other one's extent: A to -450
    // (spanning -950 to 50) and B to 500 (spanning 50 to 950). They meet at 50 and the pair stays
    // centred.
    const Case cases[] = {
        {"side by side, B turned", 1, {1000, 1000}, 0, {1600, 900}, 90, {1900, 1600}, {-450, 0}, {500, 0}},
        {"top/bottom, B turned", 2, {1000, 1000}, 0, {1600, 900}, 90, {1000, 2600}, {0, 800}, {0, -500}},
        {"270 turns like 90", 1, {1600, 900}, 270, {1000, 1000}, 0, {1900, 1600}, {-500, 0}, {450, 0}},
        {"180 does not swap", 2, {1600, 900}, 180, {800, 450}, 0, {1600, 1350}, {0, 225}, {0, -450}},
        {"single: nothing", 0, {1000, 1000}, 0, {1600, 900}, 0, {0, 0}, {0, 0}, {0, 0}},
        {"unknown layout: nothing", 7, {1000, 1000}, 0, {1600, 900}, 0, {0, 0}, {0, 0}, {0, 0}},
    };
    // The last two rows expect all zeros, so a caller must check the layout before applying the
    // result, or the container would collapse to nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qm::DoubleArrangement d = qm::ArrangeDouble(c.layout, c.a, c.angA, c.b, c.angB);
        EXPECT_EQ(d.container, c.container);
        EXPECT_EQ(d.posA, c.posA);
        EXPECT_EQ(d.posB, c.posB);
    }
}

// ---- Gestures: fingers scripted on the device, drag events as the forwarder gives them ----

class FlatDoubleTest : public FlatPanelTest {
protected:
    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }

    // Puts fingers 0, 1... at these points (beginning, moving or lifting fingers) and steps a frame.
    void Fingers(const std::vector<Vector2>& at) {
        // Compares the new finger count with down_: fingers known from the last call move,
        // additional ones begin, surplus ones end. Going from two points to one moves finger 0 and
        // lifts finger 1, so it is always the highest index that leaves.
        const int n = static_cast<int>(at.size());
        for (int i = 0; i < n; ++i) i < down_ ? input().MoveTouch(i, at[i]) : input().BeginTouch(i, at[i]);
        for (int i = n; i < down_; ++i) input().EndTouch(i);
        down_ = n;
        // The frame is stepped before Begin(), Drag() and End() call the panel, so the handlers
        // run with the new touches already in place.
        world.Step();
        // An empty list keeps the old point, because End() lifts all fingers first and still needs
        // a position to report.
        if (n > 0) last_ = at[0];
    }
    // Needs at least one point, since finger 0 is passed on as the pointer. The handler is called
    // directly, so no drag threshold of an event system comes between the test and the panel.
    void Begin(const std::vector<Vector2>& at) {
        Fingers(at);
        f.panel->OnBeginDrag(at[0].x, at[0].y);
    }
    void Drag(const std::vector<Vector2>& at) {
        Fingers(at);
        f.panel->OnDrag(at[0].x, at[0].y);
    }
    // The fingers are gone before OnEndDrag() runs, so the panel must finish the gesture without
    // reading a live touch.
    void End() {
        Fingers({});
        f.panel->OnEndDrag(last_.x, last_.y);
    }
    // One finger from `from`, moved by each step in turn.
    void Swipe(Vector2 from, const std::vector<Vector2>& steps, bool end = true) {
        // Steps are relative to the previous point, not to the start: from 600, the steps 10 and
        // 40 visit 610 and 650. Each step is one drag event in one frame, which matters because
        // the panel judges steps singly. With end = false the finger stays down and the caller has
        // to call End().
        Begin({from});
        for (Vector2 d : steps) Drag({from = from + d});
        if (end) End();
    }

    // Needs slot 0 to be the current screen, because a load goes to the slot that is current when
    // it starts. A failed ASSERT here leaves only this helper and the test body goes on.
    void PlayInSlot0(double duration = 60) {
        AddClip(kVideo, 1920, 1080, duration);
        f.panel->LoadMovie(kVideo);
        RunLoad();
        ASSERT_TRUE(f.players[0]->IsPlaying());
    }
    // Sets the shared state and the containers by hand and skips the switch routine, so no file is
    // opened or closed and the screens are not arranged. A becomes the current screen. The fields
    // are static and outlive the panel, so tests that loop over layouts have to put them back.
    void UseDoubleLayout(std::uint8_t layout) {
        EventPanelBase::doubleType = layout;
        EventPanelBase::isDouble = true;
        EventPanelBase::currScreen = 1;
        f.single->gameObject()->SetActive(false);
        f.dbl->gameObject()->SetActive(true);
    }
    // Searches the hub's children by name instead of trusting the panel's own reference, so a
    // second popup that the panel lost track of would still be counted. Null and destroyed
    // children are skipped.
    int Popups() const {
        int n = 0;
        for (int i = 0; i < f.hubObj->childCount(); ++i)
            if (eng::Object* c = f.hubObj->child(i); c && c->IsAlive() && c->name() == "SystemVolumePanel(Clone)") ++n;
        return n;
    }
    Vector2 Pos(int slot) const { return f.screens[slot]->anchoredPosition(); }

    // Number of fingers down after the last Fingers() call, always indices 0 to down_ - 1.
    int down_ = 0;
    // Where finger 0 was last seen, used as the pointer position of the drag's end.
    Vector2 last_;
};

// Repeats the first two rows of the arrangement table through the panel, to show that it passes on
// its real screen sizes and turns and applies the result.
TEST_F(FlatDoubleTest, ThePanelArrangesItsScreensByTheirSizesAndTurns) {
    f.screens[1]->SetSizeDelta({1000, 1000});
    f.screens[2]->SetSizeDelta({1600, 900});
    // selfAngInx counts quarter turns while ArrangeDouble() takes degrees, so the panel has to
    // multiply by 90.
    f.panel->selfAngInx[2] = 1;  // 90 degrees
    EventPanelBase::doubleType = 0;
    f.panel->DoubleZoom();
    EXPECT_EQ(Vector2(f.dbl->rect().width, f.dbl->rect().height), Vector2(1920, 1000)) << "single: untouched";

    EventPanelBase::doubleType = 1;
    f.panel->DoubleZoom();
    EXPECT_EQ(Vector2(f.dbl->rect().width, f.dbl->rect().height), Vector2(1900, 1600));
    EXPECT_EQ(Pos(1), Vector2(-450, 0));
    EXPECT_EQ(Pos(2), Vector2(500, 0));
    EventPanelBase::doubleType = 2;
    f.panel->DoubleZoom();
    EXPECT_EQ(Vector2(f.dbl->rect().width, f.dbl->rect().height), Vector2(1000, 2600));
    EXPECT_EQ(Pos(1), Vector2(0, 800));
    EXPECT_EQ(Pos(2), Vector2(0, -500));
}

// ---- Layout switch ----

TEST_F(FlatDoubleTest, SingleToDoubleMovesTheVideoToAAndBackToSingleReopensSlotZero) {
    PlayInSlot0();
    f.panelObj->SendMessage("SwitchToDouble", 0);  // the layout in force: nothing
    // Some frames pass so that a routine started by mistake would have time to stop or reopen the
    // video before the checks.
    world.Run(0.2);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_EQ(eng::ScriptedVideoBackend::openCount(kVideo), 1);

    f.panelObj->SendMessage("SwitchToDouble", 1);
    EXPECT_EQ(EventPanelBase::doubleType, 1);
    EXPECT_TRUE(EventPanelBase::isDouble);
    // Checked without a step in between: stopping belongs to the message itself, while opening the
    // file in A comes in later frames.
    EXPECT_FALSE(f.players[0]->IsPlaying()) << "stopped at once";
    // The routine needs a few frames before it starts A's load, so the test steps first and only
    // then waits for the load to finish.
    world.Step(4);
    RunLoad();
    EXPECT_FALSE(f.single->gameObject()->activeSelf());
    EXPECT_TRUE(f.dbl->gameObject()->activeSelf());
    EXPECT_EQ(EventPanelBase::currScreen, 1);
    // Slot 0 keeps its path and A gets a copy. That record is what lets the way back to single
    // reopen slot 0.
    EXPECT_EQ(EventPanelBase::TempPath, (std::array<std::string, 3>{kVideo, kVideo, ""}));
    EXPECT_TRUE(f.players[1]->IsPlaying());
    EXPECT_EQ(f.players[2]->state(), eng::VideoPlayer::State::Closed);
    EXPECT_EQ(f.players[2]->gameObject()->childCount(), 1) << "B keeps its empty-screen hint";
    EXPECT_TRUE(f.openA->activeSelf());
    EXPECT_TRUE(f.openB->activeSelf());
    // A is shifted by half of B's width and B by half of A's. Both are 1777.78 wide here, as the
    // empty B takes A's fitted size, so the centres lie at about -888.9 and 888.9.
    const eng::Rect a = f.screens[1]->rect(), b = f.screens[2]->rect();
    EXPECT_NEAR(Pos(1).x, -b.width / 2, kTol) << "A and B touch side by side";
    EXPECT_NEAR(Pos(2).x, a.width / 2, kTol);

    // Side by side to top/bottom only moves the screens.
    f.panelObj->SendMessage("SwitchToDouble", 2);
    world.Run(0.3);
    EXPECT_TRUE(f.players[1]->IsPlaying());
    // Two opens so far, one in slot 0 and one in A. A third would mean that the change between
    // double layouts reloaded the file.
    EXPECT_EQ(eng::ScriptedVideoBackend::openCount(kVideo), 2);
    EXPECT_FALSE(Loading());
    EXPECT_NEAR(Pos(1).y, b.height / 2, kTol);
    EXPECT_NEAR(Pos(2).y, -a.height / 2, kTol);
    // The sideways shift of the earlier layout must be cleared, not only the new vertical one set.
    EXPECT_NEAR(Pos(1).x, 0, kTol);

    f.panelObj->SendMessage("SwitchToDouble", 0);
    EXPECT_FALSE(f.players[1]->IsPlaying());
    world.Step(4);
    RunLoad();
    EXPECT_EQ(EventPanelBase::currScreen, 0);
    EXPECT_FALSE(EventPanelBase::isDouble);
    EXPECT_TRUE(f.single->gameObject()->activeSelf());
    EXPECT_FALSE(f.dbl->gameObject()->activeSelf());
    EXPECT_TRUE(f.players[0]->IsPlaying());
    // The third open is slot 0 again. Its player was stopped when the double layout began, so
    // returning means a new load.
    EXPECT_EQ(eng::ScriptedVideoBackend::openCount(kVideo), 3);
    EXPECT_EQ(EventPanelBase::TempPath[1], kVideo) << "A keeps its file for the next double layout";
    EXPECT_FALSE(f.openA->activeSelf());
    EXPECT_FALSE(f.openB->activeSelf());
}

// With no path in slot 0 the switch has to fetch one from the double layout. The rows show A being
// used when it holds a file, and B when A is empty.
TEST_F(FlatDoubleTest, ToSingleWithSlotZeroEmptyOpensAOrBThere) {
    struct Case {
        const char* name;
        bool aHolds, bHolds;
        bool asVideo;  // what slot 0 gets
    };
    const Case cases[] = {{"video in A", true, false, true}, {"picture in B, A empty", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The statics are cleared before LoadScene(), otherwise the new panel would reopen the
        // file of the previous row.
        EventPanelBase::TempPath = {};
        EventPanelBase::doubleType = 0;
        LoadScene();
        const std::string aPath = "/storage/emulated/0/DCIM/A.mp4";
        const std::string bPath = WritePicture("B.png", 64, 36);
        AddClip(aPath, 1280, 720);
        UseDoubleLayout(1);
        // Only the records are filled in and nothing is loaded into A or B. The switch must
        // therefore work from TempPath and take the kind of media from isVideoPath.
        EventPanelBase::TempPath = {"", c.aHolds ? aPath : "", c.bHolds ? bPath : ""};
        EventPanelBase::isVideoPath = {false, c.aHolds, false};

        f.panelObj->SendMessage("SwitchToDouble", 0);
        world.Step(4);
        RunLoad();
        const std::string want = c.aHolds ? aPath : bPath;
        EXPECT_EQ(EventPanelBase::currScreen, 0);
        EXPECT_EQ(EventPanelBase::TempPath[0], want);
        EXPECT_EQ(EventPanelBase::isVideoPath[0], c.asVideo);
        EXPECT_EQ(f.players[0]->IsPlaying(), c.asVideo);
        EXPECT_EQ(f.pictures[0]->enabled(), !c.asVideo);
    }
}

// The records are set before the scene loads, so the opening is driven by the panel's start and
// not by a SwitchToDouble message.
TEST_F(FlatDoubleTest, ASceneStartingInTheDoubleLayoutOpensBOnlyAfterAsOverlayIsGone) {
    const std::string aPath = "/storage/emulated/0/DCIM/A.mp4", bPath = "/storage/emulated/0/DCIM/B.mp4";
    eng::ScriptedClip slow;
    slow.width = 1280;
    slow.height = 720;
    // A slow open stretches A's load over many frames. With a quick one, opening both files
    // together could pass unnoticed.
    slow.openTicks = 20;
    eng::ScriptedVideoBackend::AddClip(aPath, slow);
    AddClip(bPath, 720, 1280);
    EventPanelBase::TempPath = {"", aPath, bPath};
    EventPanelBase::isVideoPath = {false, true, true};
    EventPanelBase::doubleType = 2;
    EventPanelBase::isDouble = true;
    LoadScene(0);

    bool bOpened = false;
    // Steps frame by frame to catch the very frame in which B is first opened, because the state
    // of A is only telling at that moment. The limit of 200 ends the loop if B never opens, and
    // the ASSERT below then fails.
    for (int i = 0; i < 200 && !bOpened; ++i) {
        world.Step();
        if (eng::ScriptedVideoBackend::openCount(bPath) == 0) continue;
        bOpened = true;
        EXPECT_TRUE(f.players[1]->IsPlaying()) << "A had finished loading";
        EXPECT_EQ(EventPanelBase::currScreen, 2);
    }
    ASSERT_TRUE(bOpened);
    RunLoad();
    EXPECT_TRUE(f.players[2]->IsPlaying());
    EXPECT_EQ(EventPanelBase::TempPath, (std::array<std::string, 3>{"", aPath, bPath}));
    EXPECT_TRUE(f.dbl->gameObject()->activeSelf());
    EXPECT_TRUE(f.openB->activeSelf());
    // Top/bottom, by the fitted sizes.
    const eng::Rect a = f.screens[1]->rect(), b = f.screens[2]->rect();
    EXPECT_NEAR(Pos(1).y, b.height / 2, kTol);
    EXPECT_NEAR(Pos(2).y, -a.height / 2, kTol);
}

// The second switch comes one frame after the first, before A has opened. If the first routine
// survived, it would later put the video into A and make A the current screen.
TEST_F(FlatDoubleTest, ANewSwitchStopsTheOneUnderWay) {
    PlayInSlot0();
    f.panelObj->SendMessage("SwitchToDouble", 1);
    world.Step();
    f.panelObj->SendMessage("SwitchToDouble", 0);  // a quick single -> double -> single
    world.Step(4);
    RunLoad();
    // Extra time in which a leftover routine would show itself.
    world.Run(0.5);
    EXPECT_EQ(EventPanelBase::currScreen, 0);
    EXPECT_EQ(EventPanelBase::TempPath, (std::array<std::string, 3>{kVideo, "", ""})) << "nothing opened in A";
    EXPECT_EQ(f.players[1]->state(), eng::VideoPlayer::State::Closed);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_TRUE(f.single->gameObject()->activeSelf());
    EXPECT_FALSE(f.dbl->gameObject()->activeSelf());
    EXPECT_FALSE(f.openA->activeSelf());
}

// Two empty screens of 940 x 530 stacked give 940 x 1060, with the centres half a screen height,
// 265, above and below the middle. No overlay may appear, as there is nothing to load.
TEST_F(FlatDoubleTest, AnEmptyDoubleLayoutPairsItsScreens) {
    f.panelObj->SendMessage("SwitchToDouble", 2);
    world.Run(0.2);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(EventPanelBase::currScreen, 1);
    EXPECT_EQ(Vector2(f.dbl->rect().width, f.dbl->rect().height), Vector2(940, 1060));
    EXPECT_EQ(Pos(1), Vector2(0, 265));
    EXPECT_EQ(Pos(2), Vector2(0, -265));
    f.panelObj->SendMessage("SwitchToDouble", 7);  // no such layout
    EXPECT_EQ(EventPanelBase::doubleType, 2);
}

TEST_F(FlatDoubleTest, TheScrollViewPansTheShownContainerAndRestsDuringAPinch) {
    eng::ScrollRect* scroll = nullptr;
    world.Build([&] {
        eng::Object* o = eng::Object::CreateUI("Scroll", f.panelObj);
        scroll = o->AddComponent<eng::ScrollRect>();
        // The scroll view starts out on the single container. The switches further down have to
        // point it at the container that is shown, or a pan would move a hidden one.
        scroll->content = f.single;
    });
    f.panel->ScrollRectCom = scroll;
    Begin({{800, 500}, {1100, 500}});
    EXPECT_FALSE(scroll->enabled()) << "the fingers zoom, they do not pan";
    End();
    // The drag's end has to switch the scroll view on again, otherwise one pinch would end panning
    // for good.
    EXPECT_TRUE(scroll->enabled());

    f.panel->MenuWorldClone = f.menu;  // with a world menu the scroll view is left alone
    Begin({{800, 500}, {1100, 500}});
    EXPECT_TRUE(scroll->enabled());
    End();
    f.panel->MenuWorldClone = nullptr;

    f.panelObj->SendMessage("SwitchToDouble", 1);
    // Nothing is loaded in any slot, so a short run is enough for the routine to finish.
    world.Run(0.2);
    EXPECT_EQ(scroll->content.live(), f.dbl);
    f.panelObj->SendMessage("SwitchToDouble", 0);
    world.Run(0.2);
    EXPECT_EQ(scroll->content.live(), f.single);
}

// ---- Zoom buttons ----

TEST_F(FlatDoubleTest, AHeldZoomButtonStepsTheCurrentScreen) {
    struct Case {
        const char* name;
        const char* message;
        float from;
        int presses;  // a second press without a release must not double the speed
        float to;
    };
    // A held button changes the zoom by 0.5 per second, so 1 becomes 1.5 in a second. The last two
    // rows start close to the limits 20 and 1 and must stop on them, not pass them.
    const Case cases[] = {
        {"in, one second", "OnZoomIn", 1.f, 1, 1.5f},
        {"in, pressed twice", "OnZoomIn", 1.f, 2, 1.5f},
        {"out, one second", "OnZoomOut", 2.f, 1, 1.5f},
        {"in, stops at 20", "OnZoomIn", 19.9f, 1, 20.f},
        {"out, stops at the minimum", "OnZoomOut", 1.2f, 1, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The base size is given by hand, so no file is needed. The shown size is base times zoom:
        // 1000 x 500 at 1.5 gives 1500 x 750.
        f.panel->SetShowRawImageSize[0] = {1000, 500};
        f.panel->scaleV[0] = c.from;
        for (int i = 0; i < c.presses; ++i) f.panelObj->SendMessage(c.message, true);
        world.Run(1.0);
        f.panelObj->SendMessage(c.message, false);
        // The zoom moves in steps, so the value reached depends on how many fall into the run. The
        // size checks use this reading instead of the ideal c.to and can stay tight.
        const float held = f.panel->scaleV[0];
        world.Run(0.5);
        EXPECT_EQ(f.panel->scaleV[0], held) << "the release stops it";
        EXPECT_NEAR(held, c.to, 0.021f);
        EXPECT_NEAR(ScreenSize(0).x, 1000 * held, kTol);
        EXPECT_NEAR(ScreenSize(0).y, 500 * held, kTol);
    }
}

// Half a second takes A from 1 to about 1.25, so its width grows from 800 to about 1000. B keeps
// its zoom but has to move, since its place depends on A's width.
TEST_F(FlatDoubleTest, ZoomInTheDoubleLayoutRearrangesAAndB) {
    UseDoubleLayout(1);
    f.panel->SetShowRawImageSize[1] = {800, 450};
    f.panel->scaleV[1] = 1;
    f.panelObj->SendMessage("OnZoomIn", true);
    world.Run(0.5);
    f.panelObj->SendMessage("OnZoomIn", false);
    EXPECT_NEAR(f.panel->scaleV[1], 1.25f, 0.021f);
    EXPECT_EQ(f.panel->scaleV[2], 0.5f);
    const float wA = ScreenSize(1).x, wB = ScreenSize(2).x;
    EXPECT_NEAR(wA, 800 * f.panel->scaleV[1], kTol);
    EXPECT_NEAR(f.dbl->rect().width, wA + wB, kTol);
    EXPECT_NEAR(Pos(1).x, -wB / 2, kTol);
    EXPECT_NEAR(Pos(2).x, wA / 2, kTol);
}

// ---- One-finger drags ----

TEST_F(FlatDoubleTest, AHorizontalDragScrubsAndTheFingerLiftSeeks) {
    struct Case {
        const char* name;
        double from;
        std::vector<Vector2> steps;
        double delta;  // expected move of the position, before the clamp
    };
    // 10 px are worth 1 s and only the horizontal part counts. First row: 10 + 40 + 50 = 100 px,
    // so 20 s becomes 30 s, and the step that locks the axis already counts. Second row: 20 - 41
    // is clamped to 0. Third row: 50 + 31 is clamped to 60.
    const Case cases[] = {
        {"100 px right: 10 s on", 20, {{10, 4}, {40, 0}, {50, -3}}, 10},
        {"left past the start: 0", 20, {{-10, 0}, {-400, 0}}, -41},
        {"right past the end: the duration", 50, {{10, 0}, {300, 0}}, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPanelBase::TempPath = {};
        LoadScene();
        PlayInSlot0(60);
        f.players[0]->Seek(c.from);
        Begin({{600, 500}});
        // Read after the finger has landed, because the video plays on during that frame and the
        // position is a little past c.from.
        const double start = f.panel->fra;
        EXPECT_NEAR(start, c.from, 0.05);
        Vector2 at(600, 500);
        for (Vector2 d : c.steps) Drag({at = at + d});
        const double want = std::clamp(start + c.delta, 0.0, 60.0);
        EXPECT_TRUE(f.panel->isDragX);
        EXPECT_NEAR(f.panel->fra, want, 1e-3);
        EXPECT_FALSE(f.players[0]->IsPlaying()) << "paused while scrubbing";
        EXPECT_NEAR(f.players[0]->GetCurrentTime(), start, 0.05) << "the player is sought only at the end";
        EXPECT_TRUE(f.bar->gameObject()->activeSelf());
        EXPECT_NEAR(f.bar->value(), want / 60, 1e-3);
        EXPECT_EQ(f.panel->clickCount, -1);

        End();
        EXPECT_NEAR(f.players[0]->GetCurrentTime(), want, 1e-3);
        // At the very end of the clip there is nothing left to play, so resuming is checked only
        // for earlier targets.
        if (want < 60) {
            EXPECT_TRUE(f.players[0]->IsPlaying()) << "the scrub's pause is undone";
        }
        // The two runs, 2.9 s and 0.2 s, enclose the 3 s after which the bar hides.
        world.Run(2.9);
        EXPECT_TRUE(f.bar->gameObject()->activeSelf());
        world.Run(0.2);
        EXPECT_FALSE(f.bar->gameObject()->activeSelf()) << "hidden 3 s after the drag";
    }
}

TEST_F(FlatDoubleTest, TheAxisIsLockedByOneStepThatLeadsByMoreThanFivePixels) {
    struct Case {
        const char* name;
        std::vector<Vector2> steps;
        bool x, y;
    };
    // An axis locks when one step is more than 5 px longer along it than across it, signs ignored.
    // 8 by 4 leads by 4 and does nothing, 10 by 4 leads by 6 and locks, 5 by 0 leads by exactly 5
    // and does not. Two steps of 4 are never added up.
    const Case cases[] = {
        {"8 by 4: nothing", {{8, 4}}, false, false},
        {"10 by 4: horizontal", {{10, 4}}, true, false},
        {"-10 by 4: horizontal", {{-10, 4}}, true, false},
        {"6 by 0: horizontal", {{6, 0}}, true, false},
        {"5 by 0: nothing", {{5, 0}}, false, false},
        {"0 by 6: vertical", {{0, 6}}, false, true},
        {"4 by -10: vertical", {{4, -10}}, false, true},
        {"4 then 4: each step alone decides", {{4, 0}, {4, 0}}, false, false},
        {"a later step locks it", {{4, 0}, {4, 0}, {0, 8}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPanelBase::TempPath = {};
        LoadScene();
        PlayInSlot0();
        // The finger stays down so that the flags are read in the middle of the gesture.
        Swipe({600, 500}, c.steps, /*end=*/false);
        EXPECT_EQ(f.panel->isDragX, c.x);
        EXPECT_EQ(f.panel->isDragY, c.y);
        EXPECT_EQ(f.players[0]->IsPlaying(), !c.x);
        EXPECT_EQ(Popups(), c.y ? 1 : 0);
        // Only a drag that locked an axis sets the tap counter to -1. A small wobble leaves it at
        // 0, so it can still pass for a tap.
        EXPECT_EQ(f.panel->clickCount, c.x || c.y ? -1 : 0);
        End();
    }
}

TEST_F(FlatDoubleTest, AVerticalSwipeOpensOnePopupForThePlayerUnderTheFinger) {
    struct Case {
        const char* name;
        std::uint8_t layout;
        float x;
        int slot;
    };
    // The half of the screen picks the player by x alone, even in top/bottom: 400 gives A and 961,
    // just past the middle of 1920, gives B. In the single layout the half does not matter.
    const Case cases[] = {
        {"single", 0, 1500, 0},
        {"side by side, right half", 1, 1500, 2},
        {"top/bottom, left half", 2, 400, 1},
        {"top/bottom, right half", 2, 961, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPanelBase::TempPath = {};
        EventPanelBase::doubleType = 0;
        LoadScene();
        if (c.layout) UseDoubleLayout(c.layout);
        // Values of their own for volume and brightness, so the sliders show that the popup read
        // this player and the screen and not some default.
        f.players[c.slot]->SetVolume(0.3f);
        eng::Screen::SetBrightness(0.7f);
        Swipe({c.x, 300}, {{0, 20}, {0, 40}});
        ASSERT_EQ(Popups(), 1);
        auto* popup = f.panel->SystemVolumePanelClone->GetComponent<qm::SystemVolumePanel>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->mediaPlayer.live(), f.players[c.slot]);
        EXPECT_FLOAT_EQ(popup->sli_Audio->value(), 0.3f);
        EXPECT_FLOAT_EQ(popup->sli_Brightness->value(), 0.7f);

        // Longer than the 0.3 s for which a gesture lingers, so the next swipe counts as a new
        // one.
        world.Run(0.4);
        Swipe({c.x, 300}, {{0, -20}});
        EXPECT_EQ(Popups(), 1) << "a swipe while it is open opens no second one";
        popup->OnClose();
        world.Step();
        EXPECT_FALSE(f.panel->SystemVolumePanelClone);
        world.Run(0.4);
        Swipe({c.x, 300}, {{0, -20}});
        EXPECT_EQ(Popups(), 1) << "once closed, the next swipe opens it again";
    }
}

TEST_F(FlatDoubleTest, ADragThatBeganWithTwoFingersIgnoresTheOneFingerRest) {
    PlayInSlot0();
    Begin({{600, 500}, {900, 500}});
    Drag({{600, 500}, {950, 500}});
    // Taken after the pinch step and before the second finger lifts. From here on the remaining
    // finger must not change the position.
    const double fra = f.panel->fra;
    Drag({{600, 500}});
    Drag({{700, 500}});  // would scrub 10 s
    Drag({{700, 700}});  // would open the popup
    EXPECT_EQ(f.panel->fra, fra);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_FALSE(f.panel->isDragX || f.panel->isDragY);
    EXPECT_EQ(Popups(), 0);
}

TEST_F(FlatDoubleTest, TheGestureEndsThreeTenthsOfASecondAfterTheDragAndTapsCountFromMinusOne) {
    PlayInSlot0();
    Swipe({600, 500}, {{0, 10}, {0, 20}});
    ASSERT_EQ(f.panel->clickCount, -1);
    // 0.28 s and then 0.04 s enclose the 0.3 s limit.
    world.Run(0.28);
    EXPECT_TRUE(f.panel->isDraging);
    EXPECT_TRUE(f.panel->isDragY);
    world.Run(0.04);
    EXPECT_FALSE(f.panel->isDraging);
    EXPECT_FALSE(f.panel->isDragX || f.panel->isDragY || f.panel->isTouchCount2);

    // Two quick taps after a drag count as one: they pause instead of opening the picker.
    ASSERT_TRUE(f.players[0]->IsPlaying());
    // OnDoubleClick() is called once per tap. Starting from -1, two taps bring the counter to 1,
    // which is handled as a single tap once the waiting time is over.
    f.panel->OnDoubleClick();
    world.Run(0.1);
    f.panel->OnDoubleClick();
    world.Run(0.4);
    EXPECT_FALSE(f.players[0]->IsPlaying());
    EXPECT_EQ(world.log().Count("ddd PickImageOrVideo"), 0);
    EXPECT_EQ(f.panel->clickCount, 0);
}

TEST_F(FlatDoubleTest, ADragSoonAfterASeekGoesOnFromTheSoughtPosition) {
    PlayInSlot0();
    f.players[0]->Seek(20);
    // 200 px to the right are 20 s, so the seek goes from 20 to 40.
    Swipe({600, 500}, {{10, 0}, {190, 0}});  // to 40 s
    const double sought = f.panel->fra;
    ASSERT_NEAR(f.players[0]->GetCurrentTime(), sought, 1e-3);
    // The player moves on to about 41 s while fra stays at the sought 40, so the next check can
    // tell the two apart.
    world.Run(1.0);  // the video plays on
    Begin({{600, 500}});
    EXPECT_EQ(f.panel->fra, sought) << "within 2 s of the seek";
    End();
    // Now more than 2 s have passed since the seek and the next drag has to start from the player
    // again.
    world.Run(2.1);
    Begin({{600, 500}});
    EXPECT_NEAR(f.panel->fra, f.players[0]->GetCurrentTime(), 1e-3) << "later the player's position";
}

// ---- Pinch ----

TEST_F(FlatDoubleTest, APinchZoomsTheSingleScreenAndItFollowsTheFingers) {
    PlayInSlot0();
    const float zoom = f.panel->scaleV[0];
    const eng::Vector3 at = f.screens[0]->localPosition();
    f.bar->gameObject()->SetActive(true);
    // The fingers start 300 px apart with their midpoint at x = 950. Both are the reference for
    // the steps that follow.
    Begin({{800, 500}, {1100, 500}});
    EXPECT_FALSE(f.bar->gameObject()->activeSelf()) << "a pinch hides the seek bar";
    EXPECT_EQ(f.panel->clickCount, -1);
    Drag({{750, 500}, {1150, 500}});  // 100 px wider, same midpoint
    // Growth is the change of distance, 400 - 300, times frame time times 0.15. It is added to the
    // zoom, not multiplied with it.
    const float grown = zoom + 100 * kFrame * 0.15f;
    EXPECT_NEAR(f.panel->scaleV[0], grown, 1e-4);
    EXPECT_NEAR(ScreenSize(0).x, f.panel->SetShowRawImageSize[0].x * grown, kTol);
    EXPECT_NEAR(f.screens[0]->localPosition().x, at.x, kTol);
    // The distance stays at 400, so the zoom must not change. The midpoint goes from (950, 500) to
    // (1000, 520) and the screen follows by the same amount.
    Drag({{800, 520}, {1200, 520}});  // moved by (50, 20)
    EXPECT_NEAR(f.panel->scaleV[0], grown, 1e-4);
    EXPECT_NEAR(f.screens[0]->localPosition().x, at.x + 50, kTol);
    EXPECT_NEAR(f.screens[0]->localPosition().y, at.y + 20, kTol);
    EXPECT_TRUE(f.players[0]->IsPlaying()) << "a pinch neither scrubs nor pauses";
}

TEST_F(FlatDoubleTest, APinchInADoubleLayoutZoomsTheScreenOfThePointersHalf) {
    UseDoubleLayout(2);
    f.panel->SetShowRawImageSize[1] = f.panel->SetShowRawImageSize[2] = {800, 450};
    f.panel->scaleV = {1, 1, 1};
    // Upper picture (A in top/bottom), but on the right half of the screen: B zooms.
    Begin({{1200, 900}, {1500, 900}});
    Drag({{1200, 900}, {1700, 900}});
    EXPECT_EQ(f.panel->scaleV[1], 1.f);
    // The distance went from 300 to 500, hence the 200. A's zoom is compared exactly, because it
    // must not be touched at all.
    EXPECT_NEAR(f.panel->scaleV[2], 1 + 200 * kFrame * 0.15f, 1e-4);
    EXPECT_NEAR(f.dbl->rect().height, ScreenSize(1).y + ScreenSize(2).y, kTol);
    End();
    // Lets the first gesture run out, so the next one chooses its screen anew.
    world.Run(0.4);
    Begin({{300, 100}, {400, 100}});
    Drag({{200, 100}, {400, 100}});
    EXPECT_NEAR(f.panel->scaleV[1], 1 + 100 * kFrame * 0.15f, 1e-4);
    // Each pass moves the second finger 100 px further out, so every frame adds the same growth
    // until the limit holds it.
    for (int i = 1; i <= 200; ++i) Drag({{200, 100}, {400.f + 100 * i, 100}});
    EXPECT_EQ(f.panel->scaleV[1], 20.f) << "never above 20";
}

TEST_F(FlatDoubleTest, ASecondFingerThatLandsLateStartsFromTheDistanceItFinds) {
    PlayInSlot0();
    // With 0 as the old distance, fingers landing 400 px apart would look like a spread of 400 px
    // and the picture would jump.
    f.panel->tmpDis = 0;  // whatever an earlier pinch left
    const float zoom = f.panel->scaleV[0];
    const eng::Vector3 at = f.screens[0]->localPosition();
    Begin({{800, 500}});
    // A 2 px step is too short to lock an axis, so the gesture is still open when the second
    // finger arrives.
    Drag({{802, 500}});
    Drag({{802, 500}, {1202, 500}});  // lands 400 px away
    EXPECT_EQ(f.panel->scaleV[0], zoom) << "no jump";
    // The midpoint is 200 px away from the first finger, so the position needs a fresh start as
    // well as the distance.
    EXPECT_NEAR(f.screens[0]->localPosition().x, at.x, kTol);
    EXPECT_EQ(f.panel->clickCount, -1);
    // From 400 to 500 px apart around the unchanged midpoint 1002: the zoom grows and the screen
    // stays put.
    Drag({{752, 500}, {1252, 500}});
    EXPECT_NEAR(f.panel->scaleV[0], zoom + 100 * kFrame * 0.15f, 1e-4);
    EXPECT_NEAR(f.screens[0]->localPosition().x, at.x, kTol);
}

}  // namespace
}  // namespace flattest
