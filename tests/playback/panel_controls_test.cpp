// The panel's controls and relays: the speed popup, next/previous requests, the screen-space seek bar,
// the world menu sync, unknown durations and the PlaybackState reset.
#include "PanelFixture.h"
#include "media/playback/PlayingSpeedUI.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace pbtest {
namespace {

// ---- Speed popup ----

class SpeedTest : public PanelTest {
protected:
    // Read afresh from the panel on each call, so it follows a popup that was closed and opened
    // again.
    eng::Object* Popup() { return panel->PlayingSpeedUIClone.live(); }
    // Needs an open popup. The path depends on the template's child order: the first child is the
    // box, and the box's third child is the speed text.
    std::string Shown() { return Popup()->child(0)->child(2)->GetComponent<eng::Text>()->text; }
};

TEST_F(SpeedTest, OpensOncePerVideoShowingOneDecimal) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->OnOpenPlaySpeed();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->transform()->parent(), hubObj->transform());
    EXPECT_EQ(Popup()->GetComponent<qm::PlayingSpeedUI>()->epb.live(), panel);
    EXPECT_EQ(Shown(), "1.0");
    // A second open while the popup exists must not stack another one on top.
    panel->OnOpenPlaySpeed();
    EXPECT_EQ(CountChildren("PlayingSpeedUI(Clone)"), 1);
}

// The speed controls need a video in the slot. Even a step message sent straight to the panel
// leaves the speed at 1 instead of raising it to 1.5.
TEST_F(SpeedTest, NoPopupOverAPictureOrAnEmptySlot) {
    panel->OnOpenPlaySpeed();
    ShowPicture(0, "/p/a.jpg");
    panel->OnOpenPlaySpeed();
    EXPECT_FALSE(panel->PlayingSpeedUIClone);
    panelObj->SendMessage("OnPlaySpeedAdjust", 0.5f);
    EXPECT_FLOAT_EQ(panel->currentSpeed, 1.f);
}

// Each row continues from the speed the row before left: 1 - 0.5 = 0.5, then 0.5 - 1.25 stops at
// 0, 0.25, then 0.25 + 10 stops at 5, and 4.75. The text rounds halves up, so 0.25 reads 0.3,
// while the panel and the player keep the unrounded speed.
TEST_F(SpeedTest, StepsClampToExactlyZeroAndFive) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->OnOpenPlaySpeed();
    struct Step {
        float step;
        int times;
        float speed;
        const char* text;
    };
    for (const Step& s : {Step{-0.5f, 1, 0.5f, "0.5"}, Step{-0.25f, 5, 0.f, "0.0"}, Step{0.25f, 1, 0.25f, "0.3"},
                          Step{0.5f, 20, 5.f, "5.0"}, Step{-0.25f, 1, 4.75f, "4.8"}}) {
        for (int i = 0; i < s.times; ++i) panelObj->SendMessage("OnPlaySpeedAdjust", s.step);
        // Exact comparison works because multiples of 0.25 have an exact binary float form.
        EXPECT_EQ(panel->currentSpeed, s.speed) << s.text;
        EXPECT_EQ(players[0]->GetPlaybackRate(), s.speed) << s.text;
        EXPECT_EQ(Shown(), s.text);
    }
}

// The buttons are found by their place in the box, so reordering the template's children breaks
// this test. The presses give 1 - 0.5 + 0.5 + 0.25 = 1.25, shown as 1.3.
TEST_F(SpeedTest, TheTemplateButtonsStepAndCloseRemovesThePopup) {
    ShowVideo(0, "/v/a.mp4", 60);
    panel->OnOpenPlaySpeed();
    eng::Object* popup = Popup();
    eng::Object* box = popup->child(0);
    box->child(0)->GetComponent<eng::Button>()->Press();  // -0.5
    EXPECT_EQ(Shown(), "0.5");
    box->child(4)->GetComponent<eng::Button>()->Press();  // +0.5
    box->child(3)->GetComponent<eng::Button>()->Press();  // +0.25
    EXPECT_EQ(Shown(), "1.3");
    EXPECT_FLOAT_EQ(players[0]->GetPlaybackRate(), 1.25f);

    popup->SendMessage("OnClose");  // as the back key does
    // Closing twice must be harmless.
    popup->SendMessage("OnClose");
    EXPECT_FALSE(panel->PlayingSpeedUIClone);
    world.Step();
    panel->OnOpenPlaySpeed();
    EXPECT_TRUE(panel->PlayingSpeedUIClone);
    EXPECT_EQ(Shown(), "1.3") << "the speed belongs to the panel";
}

// ---- Next / previous ----

using NextTest = PanelTest;

TEST_F(NextTest, AsksTheKeeperInFolderOrFavouritesOrder) {
    panelObj->SendMessage("OnNextPlay", 1);
    // The order is looked up at request time, so changing the preference affects the very next
    // call without setting up the panel again.
    eng::Prefs::SetInt("_isNextPlayRecords", 1);
    panelObj->SendMessage("OnNextPlay", -1);
    ASSERT_EQ(keeper->requests.size(), 2u);
    EXPECT_FALSE(keeper->requests[0].favourites);
    EXPECT_EQ(keeper->requests[0].dir, 1);
    EXPECT_TRUE(keeper->requests[1].favourites);
    EXPECT_EQ(keeper->requests[1].dir, -1);
    EXPECT_EQ(keeper->requests[1].receiver.live(), panelObj);
}

// Either object alone blocks the request. Neither reference is cleared by hand: once its object is
// destroyed, it counts as absent, and the last call gets through.
TEST_F(NextTest, BlockedWhileTheLoadingOverlayOrTheStartHintExists) {
    eng::Object* overlay = nullptr;
    eng::Object* hint = nullptr;
    world.Build([&] {
        overlay = eng::Object::CreateUI("Loading", hubObj);
        hint = eng::Object::CreateUI("StartText", panelObj);
    });
    hub->LoadingVoideoClone = overlay;
    panel->OnNextPlay(1);
    eng::Destroy(overlay);
    panel->StartTextG = hint;
    panel->OnNextPlay(1);
    EXPECT_TRUE(keeper->requests.empty());
    eng::Destroy(hint);
    panel->OnNextPlay(1);
    EXPECT_EQ(keeper->requests.size(), 1u);
}

// ---- Seek bar ----

using SeekBarTest = PanelTest;

// The argument is the phase of the touch: 0 is the press, 2 the release, and 1 has no effect. A
// release at 0.25 of 80 s seeks to 20, moves nextFraSyn two seconds ahead and schedules
// progressBarFalse.
TEST_F(SeekBarTest, ReleaseSeeksAndHidesTheBarThreeSecondsLater) {
    ShowVideo(0, "/v/a.mp4", 80, /*play=*/false);
    bar->gameObject()->SetActive(true);
    // Set without a notification, so that the explicit OnProgressBarChange calls are what drives
    // the panel.
    bar->SetValueWithoutNotify(0.25f);
    panel->OnProgressBarChange(1);
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 0) << "index 1 does nothing";
    EXPECT_FALSE(panel->IsInvoking("progressBarFalse"));

    panel->OnProgressBarChange(2);
    EXPECT_DOUBLE_EQ(players[0]->GetCurrentTime(), 20);
    EXPECT_DOUBLE_EQ(panel->fra, 20);
    EXPECT_FLOAT_EQ(panel->nextFraSyn, eng::Time::time() + 2.f);
    world.Run(2.9);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    // Comes at 2.9 s, just before the hide is due, and has to cancel it; otherwise the bar would
    // vanish during the next second. The release after it starts a full three seconds again.
    panel->OnProgressBarChange(0);  // a new touch keeps the bar
    world.Run(1);
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    panel->OnProgressBarChange(2);
    world.Run(3.1);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

// Neither a seek nor a pending hide may come from a bar release over a picture.
TEST_F(SeekBarTest, APictureSlotIgnoresTheBar) {
    ShowPicture(0, "/p/a.jpg");
    bar->SetValueWithoutNotify(0.5f);
    panel->OnProgressBarChange(2);
    EXPECT_FALSE(panel->IsInvoking("progressBarFalse"));
    EXPECT_DOUBLE_EQ(panel->fra, 0);
}

// The world menu sends its fraction in the message, so the screen-space bar is not involved.
// currScreen selects the player: 0.5 of 40 s puts players[1] at 20.
TEST_F(SeekBarTest, TheWorldMenuBarSeeksTheCurrentSlot) {
    ShowVideo(1, "/v/a.mp4", 40, /*play=*/false);
    EventPanelBase::currScreen = 1;
    panelObj->SendMessage("OnProgressBarChangeCamera", 0.5f);
    EXPECT_DOUBLE_EQ(players[1]->GetCurrentTime(), 20);
    EXPECT_FLOAT_EQ(panel->nextFraSyn, eng::Time::time() + 2.f);
}

// Pausing copies the player's time to fra and its share of the 64 s to the bar, but a hidden bar
// stays hidden.
TEST_F(SeekBarTest, PausingSetsTheBarWithoutShowingIt) {
    ShowVideo(0, "/v/a.mp4", 64);
    world.Run(1);
    panel->PlayAndPause();
    EXPECT_DOUBLE_EQ(panel->fra, players[0]->GetCurrentTime());
    EXPECT_FLOAT_EQ(bar->value(), static_cast<float>(players[0]->GetCurrentTime() / 64));
    EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(SeekBarTest, GetVfcAsksThePlayerOncePerFile) {
    ShowVideo(0, "/v/a.mp4", 12.5);
    EXPECT_FLOAT_EQ(panel->getVfc(), 12.5f);
    // With the file closed, the second answer has to come from the panel's stored length.
    players[0]->Close();
    EXPECT_FLOAT_EQ(panel->getVfc(), 12.5f) << "cached until the next video load";
}

// Zero and unknown lengths never reach a division or a seek.
TEST_F(SeekBarTest, AZeroLengthVideoNeverDivides) {
    ShowVideo(0, "/v/zero.mp4", 0);
    EXPECT_FLOAT_EQ(panel->getVfc(), 0.f);
    EXPECT_FLOAT_EQ(panel->vfc[0], 0.f);
    bar->SetValueWithoutNotify(0.5f);
    panel->OnProgressBarChange(2);
    panelObj->SendMessage("OnProgressBarChangeCamera", 0.5f);
    EXPECT_DOUBLE_EQ(panel->fra, 0);
    // The bar still stands at 0.5 here, so a 0 afterwards shows that pausing wrote it. Dividing 0
    // by 0 in floating point would have given NaN.
    panel->PlayAndPause();
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    panelObj->SendMessage("MenuWorldInit", menu);
    EXPECT_FLOAT_EQ(menu->progressBarG->GetComponent<qm::VRBoxButtonsProgressBar>()->progress, 0.f);
}

// ---- World menu ----

using MenuSyncTest = PanelTest;

// MenuWorldInit hands the menu to the panel, which fills it at once and from then on reports each
// play or pause to it. After 16 of 64 seconds the progress is near 0.25; the tolerance leaves room
// for frame timing.
TEST_F(MenuSyncTest, AVideoShowsTheBarsAndReportsThePlayState) {
    ShowVideo(0, "/v/a.mp4", 64);
    world.Run(16);
    panelObj->SendMessage("MenuWorldInit", menu);
    EXPECT_EQ(panel->MenuWorldClone.live(), menu);
    EXPECT_TRUE(menu->progressBarG->activeSelf());
    EXPECT_TRUE(menu->SoundVolumeG->activeSelf());
    EXPECT_FALSE(menu->SoundVolumeG->GetComponent<qm::SystemVolume>()->mPlayer) << "slot 0: the phone's volume";
    EXPECT_EQ(menuRec->playAndPause, std::vector<bool>{true});
    EXPECT_NEAR(menu->progressBarG->GetComponent<qm::VRBoxButtonsProgressBar>()->progress, 0.25f, 0.01f);

    panel->PlayAndPause();
    panel->PlayAndPause();
    EXPECT_EQ(menuRec->playAndPause, (std::vector<bool>{true, false, true}));
}

// For a slot other than 0 the volume bar works on that slot's player. The state reported is false
// because the video was loaded without playing.
TEST_F(MenuSyncTest, ScreenAOrBHandsItsOwnPlayerToTheVolumeBar) {
    ShowVideo(2, "/v/b.mp4", 30, /*play=*/false);
    EventPanelBase::currScreen = 2;
    panel->MenuWorldInit(menu);
    EXPECT_EQ(menu->SoundVolumeG->GetComponent<qm::SystemVolume>()->mPlayer.live(), players[2]);
    EXPECT_EQ(menuRec->playAndPause, std::vector<bool>{false});
}

// A picture has no play state, so none is reported. Its rotation index does carry over to the
// menu: index 1 turns it to 90 degrees about z.
TEST_F(MenuSyncTest, APictureHidesTheBarsAndTheMenuTurnsWithIt) {
    ShowPicture(0, "/p/a.jpg");
    panel->selfAngInx[0] = 1;
    panel->MenuWorldInit(menu);
    EXPECT_FALSE(menu->progressBarG->activeSelf());
    EXPECT_FALSE(menu->SoundVolumeG->activeSelf());
    EXPECT_TRUE(menuRec->playAndPause.empty());
    EXPECT_NEAR(menu->transform()->localEulerAngles().z, 90.f, 1e-3f);

    hub->SceneName = "GeneralLR";  // the stereo scene does not turn the menu
    // The index changes so that a turn would show; the menu must keep the 90 degrees from the call
    // before.
    panel->selfAngInx[0] = 2;
    panel->MenuWorldInit(menu);
    EXPECT_NEAR(menu->transform()->localEulerAngles().z, 90.f, 1e-3f);
}

// The panel is not told that the menu is gone. Its reference has to read as empty by itself, and
// pausing must still reach the player.
TEST_F(MenuSyncTest, ADestroyedMenuIsForgotten) {
    ShowVideo(0, "/v/a.mp4", 30);
    panel->MenuWorldInit(menu);
    eng::Destroy(menu->gameObject());
    panel->PlayAndPause();
    EXPECT_FALSE(panel->MenuWorldClone);
    EXPECT_FALSE(players[0]->IsPlaying());
}

// ---- State ----

TEST(PlaybackStateTest, StaticsResetToEmptySlotsAndTheSingleLayout) {
    // Every field gets a value other than its default, so a field left out of the reset shows up.
    // These are statics and outlive any single panel.
    EventPanelBase::TempPath = {"/a", "/b", "/c"};
    EventPanelBase::isVideoPath = {true, true, true};
    EventPanelBase::currScreen = 2;
    EventPanelBase::doubleType = 2;
    EventPanelBase::isDouble = true;
    eng::Statics::ResetAll();
    EXPECT_EQ(EventPanelBase::TempPath, (std::array<std::string, 3>{}));
    EXPECT_EQ(EventPanelBase::isVideoPath, (std::array<bool, 3>{}));
    EXPECT_EQ(EventPanelBase::currScreen, 0);
    EXPECT_EQ(EventPanelBase::doubleType, 0);
    EXPECT_FALSE(EventPanelBase::isDouble);
}

// One missing display is enough for Init to drop all the screen rects, not just the third. Zooming
// then still changes scaleV, with no rect to resize.
TEST_F(MenuSyncTest, InitWithoutAThirdDisplayDropsTheScreens) {
    panel->displayUGUI[2] = nullptr;
    panel->Init();
    for (auto& r : panel->ShowRawImageRecT) EXPECT_FALSE(r);
    ShowPicture(0, "/p/a.jpg");
    input().SetAxis("Vertical", -1.f);
    world.Step(2);  // zooming without screens is harmless
    EXPECT_GT(panel->scaleV[0], 1.f);
}

}  // namespace
}  // namespace pbtest
