// The per-frame controller input: the horizontal hold (next/previous or fast seek), the zoom axis and
// the back key.
#include "PanelFixture.h"
#include "platform/engine/Prefs.h"
#include "platform/render/Camera.h"

namespace pbtest {
namespace {

using HoldTest = PanelTest;

// duration counts for video cases alone, since a picture is shown without one. dir is the expected
// request direction and follows the sign of h: -0.8 asks for -1.
struct ShortCase {
    const char* what;
    bool video;
    double duration;
    float h;
    int dir;
};

class HoldAsksOnceTest : public PanelTest, public ::testing::WithParamInterface<ShortCase> {};

// A picture or a video of up to 30.9 s takes the next-file route, while the 31 s video further
// down seeks instead. One request must come out of a three-second hold, however many frames it
// spans.
TEST_P(HoldAsksOnceTest, AHoldAsksOnceForTheNextOrPreviousFile) {
    const ShortCase& c = GetParam();
    if (c.video) ShowVideo(0, "/v/short.mp4", c.duration);
    else ShowPicture(0, "/p/a.jpg");
    input().SetAxis("Horizontal", c.h);
    world.Run(3);
    // ASSERT, because the lines below index requests[0].
    ASSERT_EQ(keeper->requests.size(), 1u);
    EXPECT_EQ(keeper->requests[0].dir, c.dir);
    EXPECT_FALSE(keeper->requests[0].favourites);
    EXPECT_EQ(keeper->requests[0].receiver.live(), panelObj);
    EXPECT_FALSE(panel->fastForwardClone);
    EXPECT_FALSE(bar->gameObject()->activeSelf());

    // Letting go arms the hold again. Two frames are given each time: the first takes the axis
    // into the input snapshot, the second lets the panel act on it.
    input().SetAxis("Horizontal", 0.f);
    world.Step(2);
    input().SetAxis("Horizontal", c.h);
    world.Step(2);
    EXPECT_EQ(keeper->requests.size(), 2u) << "a new hold asks again";
}

INSTANTIATE_TEST_SUITE_P(Cases, HoldAsksOnceTest,
                         ::testing::Values(ShortCase{"picture", false, 0, 1.f, 1},
                                           ShortCase{"30-s video", true, 30, -0.8f, -1},
                                           ShortCase{"30.9-s video", true, 30.9, 1.f, 1}),
                         [](const auto& info) { return std::to_string(info.index); });

// 0.7 stays under the hold threshold, while the -0.8 case above passes it, so the limit lies
// between the two magnitudes.
TEST_F(HoldTest, ALightPushIsNoHold) {
    ShowPicture(0, "/p/a.jpg");
    input().SetAxis("Horizontal", 0.7f);
    world.Run(1);
    EXPECT_TRUE(keeper->requests.empty());
    EXPECT_FALSE(panel->isSettingJX);
}

TEST_F(HoldTest, AnEmptySlotIgnoresTheHold) {
    input().SetAxis("Horizontal", 1.f);
    world.Run(1);
    EXPECT_TRUE(keeper->requests.empty());
}

// With 31 s the video is just long enough to seek. Starting at 1 s, the first jump is immediate
// and lands on 21; the second would reach 41 and is cut to the length, 31.
TEST_F(HoldTest, ALongVideoSeeksTwentySecondsEveryHalfSecond) {
    // Left paused so that seeks alone move the time, which allows exact comparisons.
    ShowVideo(0, "/v/long.mp4", 31, /*play=*/false);
    players[0]->Seek(1);
    // Differs from the default speed of 1, so the check after release shows that the rate really
    // comes from currentSpeed.
    panel->currentSpeed = 1.5f;
    input().SetAxis("Horizontal", 1.f);
    world.Step();  // the axis lands in this frame's snapshot
    world.Step();
    EXPECT_TRUE(keeper->requests.empty());
    ASSERT_TRUE(panel->fastForwardClone);
    EXPECT_EQ(panel->fastForwardClone->transform()->parent(), hubObj->transform());
    // The clone's own image borrows the sprite of one of its children: child 0 for forward, child
    // 1 for backward.
    auto* shown = panel->fastForwardClone->GetComponent<eng::UiImage>();
    EXPECT_EQ(shown->sprite, panel->fastForwardClone->child(0)->GetComponent<eng::UiImage>()->sprite);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 21);
    EXPECT_FLOAT_EQ(bar->value(), 21.f / 31.f);
    world.Step(30);
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 21) << "not before half a second";
    world.Step();
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 31) << "clamped at the end";
    EXPECT_FLOAT_EQ(bar->value(), 1.f);

    // Release removes the clone, hides the bar and gives the player its normal speed back. A hold
    // on a long video must not end in a next-file request either.
    input().SetAxis("Horizontal", 0.f);
    world.Step(2);
    EXPECT_FALSE(panel->fastForwardClone);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->fastSpeed, 1.5f);
    EXPECT_FLOAT_EQ(players[0]->GetPlaybackRate(), 1.5f);
    EXPECT_TRUE(keeper->requests.empty());
}

// The jumps go from 50 to 30 at once, then to 10, and the third would give -10 but stops at 0.
// Player time, fra and the bar must agree there.
TEST_F(HoldTest, BackwardFastSeekNeverGoesBelowZero) {
    ShowVideo(0, "/v/long.mp4", 100, /*play=*/false);
    players[0]->Seek(50);
    input().SetAxis("Horizontal", -1.f);
    world.Step(2);
    auto* shown = panel->fastForwardClone->GetComponent<eng::UiImage>();
    EXPECT_EQ(shown->sprite, panel->fastForwardClone->child(1)->GetComponent<eng::UiImage>()->sprite);
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 30);
    world.Run(1.0);
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 0);
    EXPECT_DOUBLE_EQ(panel->fra, 0);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
}

// ---- Zoom axis ----

using ZoomTest = PanelTest;

// Exactly 0.5 is still ignored. Beyond it the whole axis value counts, not just the part above
// 0.5: one frame at 0.51 takes 0.51/64 off the scale.
TEST_F(ZoomTest, TheDeadZoneIsExactlyHalf) {
    ShowPicture(0, "/p/a.jpg");
    // Starts above the minimum scale of 1, since a positive axis shrinks the picture and would
    // otherwise hit the limit.
    panel->scaleV[0] = 2;
    input().SetAxis("Vertical", 0.5f);
    world.Step(4);
    EXPECT_FLOAT_EQ(panel->scaleV[0], 2.f);
    input().SetAxis("Vertical", 0.51f);
    world.Step();
    EXPECT_FLOAT_EQ(panel->scaleV[0], 2.f - 0.51f / 64.f);
    EXPECT_FLOAT_EQ(panel->ShowRawImageRecT[0]->rect().width, kSlotW * panel->scaleV[0]);
    EXPECT_FLOAT_EQ(panel->ShowRawImageRecT[0]->rect().height, kSlotH * panel->scaleV[0]);
}

// The factor of ten is applied before the dead zone: 0.06 alone would be ignored, but 0.6 passes
// and zooms by 0.6/64.
TEST_F(ZoomTest, TheScrollWheelCountsTenfold) {
    ShowPicture(0, "/p/a.jpg");
    panel->scaleV[0] = 2;
    input().Scroll(0.06f);
    world.Step();
    EXPECT_FLOAT_EQ(panel->scaleV[0], 2.f - 0.6f / 64.f);
}

// An axis of 100 changes the scale by about 1.56 a frame, so one second is ample to cross the
// range from 1 to 20 and run into each limit.
TEST_F(ZoomTest, FlatZoomStopsAtTwentyAndAtTheMinimum) {
    ShowPicture(0, "/p/a.jpg");
    input().SetAxis("Vertical", -100.f);
    world.Run(1);
    EXPECT_FLOAT_EQ(panel->scaleV[0], 20.f);
    input().SetAxis("Vertical", 100.f);
    world.Run(1);
    EXPECT_FLOAT_EQ(panel->scaleV[0], 1.f);
    EXPECT_FLOAT_EQ(panel->ShowRawImageRecT[0]->rect().width, kSlotW);
}

TEST_F(ZoomTest, AnEmptySingleScreenDoesNotZoom) {
    input().SetAxis("Vertical", -1.f);
    world.Run(0.5);
    EXPECT_FLOAT_EQ(panel->scaleV[0], 1.f);
}

// No file is loaded here, yet the screen zooms: the empty-slot rule of the previous test holds for
// the single layout. Slot 1 keeps its 0.5 because currScreen picks slot 2.
TEST_F(ZoomTest, DoubleLayoutZoomsTheCurrentScreen) {
    EventPanelBase::doubleType = 1;
    EventPanelBase::isDouble = true;
    EventPanelBase::currScreen = 2;
    input().SetAxis("Vertical", -1.f);
    world.Step(3);
    EXPECT_FLOAT_EQ(panel->scaleV[1], 0.5f);
    // The first frame lifts the scale to 1, and the other two add 1/64 each.
    EXPECT_FLOAT_EQ(panel->scaleV[2], 1.f + 2.f / 64.f) << "raised to the minimum first";
    EXPECT_FLOAT_EQ(panel->ShowRawImageRecT[2]->rect().width, kSlotW * panel->scaleV[2]);
}

// With a worldCamera set, scaleV[0] holds a field of view in degrees. The sign is the reverse of
// the flat scale, as a positive axis raises the value, and a full push moves it 20 degrees a
// second. The camera below the rig must get the same angle as the rig.
TEST_F(ZoomTest, TheStereoFieldOfViewStopsAtTenAndAtOneThirty) {
    eng::Camera* cam = nullptr;
    eng::Camera* eye = nullptr;
    world.Build([&] {
        eng::Object* rig = eng::Object::Create("WorldCamera");
        cam = rig->AddComponent<eng::Camera>();
        eye = eng::Object::Create("Eye", rig)->AddComponent<eng::Camera>();
    });
    panel->worldCamera = cam;
    panel->scaleV[0] = 60;
    input().SetAxis("Vertical", 1.f);
    world.Step();
    EXPECT_FLOAT_EQ(panel->scaleV[0], 60.f + 20.f / 64.f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, panel->scaleV[0]);
    EXPECT_FLOAT_EQ(eye->fieldOfView, panel->scaleV[0]);
    // Five seconds would add about 100 to 60 and pass 130; seven seconds back would take about 140
    // off 130 and pass 10. Both runs therefore end on a limit.
    world.Run(5);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 130.f);
    input().SetAxis("Vertical", -1.f);
    world.Run(7);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 10.f);
    EXPECT_FLOAT_EQ(eye->fieldOfView, 10.f);
}

}  // namespace
}  // namespace pbtest
