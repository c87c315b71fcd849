// Taps on the playback panel (one toggles, two open the picker), the start-hint double tap, the slot
// chosen by a tap in the double layouts, and the cover count kept by "OnSysUIShow".
#include "PanelFixture.h"

namespace pbtest {
namespace {

using TapTest = PanelTest;

// The tap window closes between 0.25 s and 0.29 s after the tap. A single tap cannot act before
// that, because a second one inside the window would mean the picker instead of a toggle.
TEST_F(TapTest, OneTapTogglesAboutAQuarterSecondLater) {
    ShowVideo(0, "/v/a.mp4", 60);
    Tap();
    world.Run(0.25);
    EXPECT_TRUE(players[0]->IsPlaying()) << "the tap window is still open";
    world.Run(0.04);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_EQ(panel->clickCount, 0);
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 0);

    Tap();
    world.Run(0.3);
    EXPECT_TRUE(players[0]->IsPlaying());
}

// The first tap's toggle must never fire here: the video still plays at 0.2 s, and the second tap
// turns the pair into a picker request. The pause then comes from the cover count, which also
// marks slot 0, and that mark is what lets the close resume the video.
TEST_F(TapTest, TwoTapsOpenThePickerPausingThroughTheCoverCountAndItsCloseResumes) {
    ShowVideo(0, "/v/a.mp4", 60);
    Tap();
    world.Run(0.2);
    EXPECT_TRUE(players[0]->IsPlaying());
    Tap();
    world.Run(0.3);

    eng::Object* picker = FindChild("SelectingAlbumType(Clone)");
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 1);
    auto* sheet = picker->GetComponent<qm::SelectingAlbumType>();
    EXPECT_EQ(sheet->receiveObject.live(), panelObj);
    EXPECT_EQ(sheet->canSceScr.live(), hub);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_EQ(panel->UIShowCount, 1);
    EXPECT_TRUE(panel->isSysUIToPause[0]);

    panelObj->SendMessage("OnSysUIShow", false);  // the picker closes
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_EQ(panel->UIShowCount, 0);
    EXPECT_FALSE(panel->isSysUIToPause[0]);
}

// The visible bar uses up the tap, so the count stays 0 and no delayed toggle follows within the
// 0.5 s.
TEST_F(TapTest, TapWhileTheSeekBarIsShownOnlyHidesIt) {
    ShowVideo(0, "/v/a.mp4", 60);
    bar->gameObject()->SetActive(true);
    Tap();
    world.Run(0.5);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_EQ(panel->clickCount, 0);
}

TEST_F(TapTest, TapsAreIgnoredWhileTheTapImageIsDisabled) {
    ShowVideo(0, "/v/a.mp4", 60);
    tapImage->SetEnabled(false);
    Tap();
    world.Run(0.5);
    EXPECT_TRUE(players[0]->IsPlaying());
}

TEST_F(TapTest, AfterADragTwoQuickTapsCountAsOneAndToggle) {
    ShowVideo(0, "/v/a.mp4", 60);
    // Counting from -1, the first tap reaches 0 and the second 1, so the window closes on a count
    // of one and toggles instead of opening the picker.
    panel->clickCount = -1;  // what a drag or pinch leaves
    Tap();
    world.Run(0.1);
    Tap();
    world.Run(0.4);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 0);
    EXPECT_EQ(panel->clickCount, 0);
}

TEST_F(TapTest, TapOnAPictureNeitherPlaysNorOpensThePicker) {
    ShowPicture(0, "/p/a.jpg");
    Tap();
    world.Run(0.5);
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 0);
}

// The first tap expires alone. The second starts a new window and the third falls about 0.1 s into
// it, so the picker opens inside that very call, with no frame in between.
TEST_F(TapTest, StartHintNeedsTwoTapsWithinTheWindow) {
    eng::Object* hint = nullptr;
    world.Build([&] {
        hint = eng::Object::CreateUI("StartText", panelObj);
        eng::Object::CreateUI("Hand", hint);
    });
    panel->StartTextG = hint;

    panel->OnStartDoubleClick();
    world.Run(0.3);  // the count is reset: the next tap starts again
    EXPECT_EQ(panel->clickCount, 0);
    panel->OnStartDoubleClick();
    world.Step();
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 0);
    EXPECT_EQ(hint->childCount(), 1);

    world.Run(0.1);
    panel->OnStartDoubleClick();
    EXPECT_EQ(CountChildren("SelectingAlbumType(Clone)"), 1);
    EXPECT_EQ(panel->clickCount, 0);
    // Read before the next frame: the hand is already dead but can still be reached through its
    // parent.
    EXPECT_FALSE(hint->child(0)->IsAlive());
    EXPECT_EQ(panel->UIShowCount, 1);
}

// One tap position with the layout and scene it happens in; slot is the expected current screen
// afterwards, which is also the one the tap pauses.
struct SlotCase {
    std::uint8_t layout;
    const char* scene;
    float x, y;
    std::uint8_t slot;
};

class TapSlotTest : public PanelTest, public ::testing::WithParamInterface<SlotCase> {};

// All three players run beforehand, so the toggle shows which slot it reached: exactly the chosen
// one must be stopped.
TEST_P(TapSlotTest, TapChoosesTheSlotByTheHalfOfTheScreen) {
    const SlotCase& c = GetParam();
    EventPanelBase::doubleType = c.layout;
    EventPanelBase::isDouble = c.layout > 0;
    // Double layouts start on A. A row expecting 2 therefore proves a change of slot, and a row
    // expecting 1 proves that A is kept.
    EventPanelBase::currScreen = c.layout == 0 ? 0 : 1;
    hub->SceneName = c.scene;
    for (int s = 0; s < 3; ++s) ShowVideo(s, "/v/" + std::to_string(s) + ".mp4", 60);
    PointerAt(c.x, c.y);
    Tap();
    world.Run(0.3);
    EXPECT_EQ(EventPanelBase::currScreen, c.slot);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(players[s]->IsPlaying(), s != c.slot) << "slot " << s;
}

INSTANTIATE_TEST_SUITE_P(Layouts, TapSlotTest,
                         ::testing::Values(SlotCase{1, "General", 1500, 500, 2},   // right half: B
                                           SlotCase{1, "General", 400, 500, 1},    // left half: A
                                           SlotCase{2, "General", 1500, 1000, 2},  // top/bottom: the upper right is B
                                           SlotCase{2, "General", 400, 100, 1},    // the lower left is A
                                           SlotCase{1, "GeneralLR", 1500, 500, 1}, // the stereo scene keeps the slot
                                           SlotCase{0, "General", 1500, 500, 0}));

// ---- Cover count ----

using CoverTest = PanelTest;

// Covers nest: the count goes 1, 2, 1, 0, and the video may resume only on the step to 0.
TEST_F(CoverTest, TheLastOfTwoCoversResumes) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->OnSysUIShow(true);
    panel->OnSysUIShow(true);
    EXPECT_EQ(panel->UIShowCount, 2);
    panel->OnSysUIShow(false);
    EXPECT_FALSE(players[0]->IsPlaying());
    panel->OnSysUIShow(false);
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_EQ(panel->UIShowCount, 0);
}

// A cover marks what it pauses itself. This video was already stopped when the cover came, so
// there is no mark and nothing to resume.
TEST_F(CoverTest, AVideoTheUserPausedStaysPaused) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->PlayAndPause();
    ASSERT_FALSE(players[0]->IsPlaying());
    panel->OnSysUIShow(true);
    panel->OnSysUIShow(false);
    EXPECT_FALSE(players[0]->IsPlaying());
}

TEST_F(CoverTest, PausingDuringACoverClearsTheMark) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->OnSysUIShow(true);
    panel->PlayAndPause();  // plays it under the cover
    panel->PlayAndPause();  // and pauses it: the user's pause
    panel->OnSysUIShow(false);
    EXPECT_FALSE(players[0]->IsPlaying());
}

TEST_F(CoverTest, CloseWithTheCountAtZeroStaysAtZeroAndResumesMarkedVideos) {
    // The video starts out stopped, so the mark set by hand is the one reason it can play after
    // the close.
    ShowVideo(0, "/v/a.mp4", 60, /*play=*/false);
    panel->isSysUIToPause[0] = true;
    // Compared as a difference, so unloads counted before this point do not matter.
    int unloads = eng::Resources::unloadUnusedAssetsCount();
    panel->OnSysUIShow(false);
    EXPECT_EQ(panel->UIShowCount, 0);
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_FALSE(panel->isSysUIToPause[0]);
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), unloads + 1);
}

TEST_F(CoverTest, ACoverInADoubleLayoutPausesBothScreensButNotTheSingleOne) {
    for (int s = 0; s < 3; ++s) ShowVideo(s, "/v/" + std::to_string(s) + ".mp4", 60);
    ShowPicture(2, "/p/b.jpg");  // B shows a picture now; its old player must not be touched
    // The current screen alone selects the double behaviour here; isDouble and doubleType are not
    // touched. Slot 0 keeps playing because it is not part of the A/B pair.
    EventPanelBase::currScreen = 1;
    panel->OnSysUIShow(true);
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_FALSE(players[1]->IsPlaying());
    EXPECT_TRUE(players[2]->IsPlaying());
    EXPECT_EQ(panel->isSysUIToPause, (std::array<bool, 3>{false, true, false}));
    panel->OnSysUIShow(false);
    EXPECT_TRUE(players[1]->IsPlaying());
}

TEST_F(CoverTest, AxesAreIgnoredUnderACoverButTheBackKeyIsNot) {
    ShowPicture(0, "/p/a.jpg");
    panel->OnSysUIShow(true);
    input().SetAxis("Horizontal", 1.f);
    input().SetAxis("Vertical", 1.f);
    input().TapKey(eng::KeyCode::Escape);
    // Four frames give held axes time to turn a page or zoom if the cover failed to block them,
    // while the single Escape press must still count as one quit.
    world.Step(4);
    EXPECT_TRUE(keeper->requests.empty());
    EXPECT_FLOAT_EQ(panel->scaleV[0], 1.f);
    EXPECT_EQ(hubRec->quits, 1);
}

}  // namespace
}  // namespace pbtest
