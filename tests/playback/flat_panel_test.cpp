// The flat panel's media loading and display: video and picture loads end to end, the error overlay,
// media swaps within a slot, the fit and rotation, the restore at the next scene start, green-screen
// keying with its shader, the next/previous answer, the zoom reset, and loads pinned to their slot.
#include <cmath>
#include <string>
#include <vector>

#include "FlatPanelFixture.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "shell/Menu.h"

namespace flattest {
namespace {

// Slack for sizes in UI units, where expected values such as 1777.78 are rounded to two decimals.
constexpr float kTol = 0.05f;

// The angle about z of a transform, in [0, 360), compared with a tolerance at the wrap.
float AngleZ(const eng::Transform* t) {
    // Adding 360 before the remainder brings a negative angle into range: -90 becomes 270. A zero
    // turn may come back as 359.95 through rounding, and the next line folds that to 0 so it can
    // be compared with a small tolerance.
    float z = std::fmod(t->localEulerAngles().z + 360.f, 360.f);
    return z > 359.9f ? 0.f : z;
}

// ---- Video load ----

TEST_F(FlatPanelTest, AVideoOpensInSlotZeroWithTheFirstFileZoom) {
    ASSERT_TRUE(f.hint->activeSelf()) << "nothing to reopen: the start hint stays";
    ASSERT_FALSE(Loading());
    eng::ScriptedClip clip;
    clip.width = 1920;
    clip.height = 1080;
    // Keeps the clip from opening at once, so that the state during the load can be checked after
    // four frames.
    clip.openTicks = 4;
    eng::ScriptedVideoBackend::AddClip(kVideo, clip);
    f.panel->MenuWorldClone = f.menu;
    // The menu starts with both parts hidden and the progress at 0.7, so the checks after the load
    // prove that the panel showed and reset them.
    f.menu->progressBarG->SetActive(false);
    f.menu->SoundVolumeG->SetActive(false);
    f.menuBar->progress = 0.7f;
    // Opens the scrolling menu, as its lastCollectPath is to be checked once the video is in the
    // slot.
    f.hub->OnOpenMenu(0);
    ASSERT_TRUE(f.hub->menuScrClone);

    f.panelObj->SendMessage("LoadMovie", std::string(kVideo));
    EXPECT_TRUE(Loading()) << "the overlay shows at once";
    world.Step(4);
    EXPECT_TRUE(Loading());
    EXPECT_EQ(EventPanelBase::TempPath[0], "") << "written only once the first frame is ready";
    EXPECT_TRUE(f.hint);

    RunLoad();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(f.hub->FormatErrorClone);
    EXPECT_EQ(EventPanelBase::TempPath[0], kVideo);
    EXPECT_TRUE(EventPanelBase::isVideoPath[0]);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_TRUE(f.displays[0]->enabled());
    EXPECT_FALSE(f.pictures[0]->enabled());
    // The panel has to take its listener off the player when the load is over, or each further
    // load would add another one and handle events twice.
    EXPECT_EQ(f.players[0]->listenerCount(), 0);
    EXPECT_FALSE(f.hint) << "the first file destroys the start hint";
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.125f);  // (1080 / 1920) / 4.5 + 1
    EXPECT_FLOAT_EQ(f.panel->LensSize, 1000.f);
    // The shorter side is fitted to LensSize, 1000, which makes the width 1777.78. The zoom of
    // 1.125 then gives 2000 x 1125.
    EXPECT_NEAR(ScreenSize(0).x, 1920.f / 1080.f * 1000.f * 1.125f, kTol);
    EXPECT_NEAR(ScreenSize(0).y, 1125.f, kTol);
    EXPECT_TRUE(f.menu->progressBarG->activeSelf());
    EXPECT_TRUE(f.menu->SoundVolumeG->activeSelf());
    EXPECT_EQ(f.menuBar->progress, 0.f);
    EXPECT_EQ(f.hub->menuScrClone->lastCollectPath, kVideo);

    // A later file in the same slot keeps the slot's zoom.
    const std::string square = "/storage/emulated/0/DCIM/b.mp4";
    AddClip(square, 1000, 1000);
    f.panel->LoadMovie(square);
    RunLoad();
    EXPECT_EQ(EventPanelBase::TempPath[0], square);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.125f);
    // A square clip fits as 1000 x 1000. The kept zoom makes it 1125, whereas a first-file zoom
    // worked out anew from its own shape would differ.
    EXPECT_NEAR(ScreenSize(0).x, 1125.f, kTol);

    f.panelObj->SendMessage("OnLoadScenes");
    EXPECT_FALSE(f.players[0]->IsPlaying());
}

// Runs against the real scene instead of the fixture's hand-built panel, so it also covers the
// references wired in the scene, such as the key material, the players and the start hint.
TEST(FlatPanelScene, SceneGeneralPlaysAVideoThroughItsOwnPanel) {
    qmtest::TestWorld world;
    ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneral"));
    // Passes the 0.5 s after which a panel reopens recorded media, so that this does not mix with
    // the load below.
    world.Run(0.6);
    eng::Object* root = eng::Object::Find("CanvasScene");
    ASSERT_NE(root, nullptr);
    auto* panel = root->child(0)->GetComponent<qm::EventPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->ChromaKeyMat);
    EXPECT_EQ(panel->ChromaKeyMat->shaderName(), "Custom/ChromaKey");

    eng::ScriptedClip clip;
    clip.width = 1920;
    clip.height = 1080;
    eng::ScriptedVideoBackend::AddClip("/storage/emulated/0/DCIM/a.mp4", clip);
    panel->LoadMovie("/storage/emulated/0/DCIM/a.mp4");
    world.Run(0.5);
    EXPECT_EQ(EventPanelBase::TempPath[0], "/storage/emulated/0/DCIM/a.mp4");
    EXPECT_TRUE(panel->mediaPlayer[0]->IsPlaying());
    EXPECT_FLOAT_EQ(panel->LensSize, 1000.f);
    EXPECT_FLOAT_EQ(panel->scaleV[0], 1.125f);
    // The same 2000 x 1125 as in the fixture test, which shows that scene and fixture agree on the
    // lens size.
    eng::Rect r = panel->ShowRawImageRecT[0]->rect();
    EXPECT_NEAR(r.width, 2000.f, kTol);
    EXPECT_NEAR(r.height, 1125.f, kTol);
    EXPECT_FALSE(panel->StartTextG);
}

// ---- Errors ----

struct ErrorCase {
    const char* name;
    // Scripts the way in which the backend fails. It is not registered when scripted is false.
    eng::ScriptedClip clip;
    bool scripted;    // false: no clip for the path (a missing file)
    // Must appear exactly once in the log, so a failure reported by two paths is noticed too.
    const char* log;  // the developer line
};

class FlatVideoErrorTest : public FlatPanelTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FlatVideoErrorTest, EndsWithTheErrorOverlayAndKeepsTheSlot) {
    const ErrorCase& c = GetParam();
    // A good video is loaded first, since the point is what a failed load leaves behind in an
    // occupied slot.
    const std::string before = "/storage/emulated/0/DCIM/ok.mp4";
    AddClip(before, 1920, 1080);
    f.panel->LoadMovie(before);
    RunLoad();
    ASSERT_EQ(EventPanelBase::TempPath[0], before);

    if (c.scripted) eng::ScriptedVideoBackend::AddClip(kVideo, c.clip);
    f.panel->LoadMovie(kVideo);
    RunLoad();
    EXPECT_FALSE(Loading());
    // The overlay names only the file, without its folder, while the log line carries the full
    // path.
    EXPECT_EQ(ErrorText(), "Loading Error!\n<color=#CACACA>a.mp4</color>");
    EXPECT_EQ(world.log().Count(c.log), 1) << c.log;
    EXPECT_EQ(EventPanelBase::TempPath[0], before);
    EXPECT_TRUE(EventPanelBase::isVideoPath[0]);
    EXPECT_TRUE(f.displays[0]->enabled());
    EXPECT_EQ(f.players[0]->listenerCount(), 0);

    // The next load takes the error overlay away.
    f.panel->LoadMovie(before);
    // Checked before the load has run: the old message goes as soon as a new load is asked for.
    EXPECT_FALSE(f.hub->FormatErrorClone);
    RunLoad();
    EXPECT_TRUE(f.players[0]->IsPlaying());
}

// A "next" file that fails must not take the previous video away: it stays on screen, paused where it
// was, and a tap plays it on.
TEST_P(FlatVideoErrorTest, APreviousVideoStaysAndPlaysOnATap) {
    const ErrorCase& c = GetParam();
    const std::string before = "/storage/emulated/0/DCIM/ok.mp4";
    AddClip(before, 1920, 1080);
    f.panel->LoadMovie(before);
    RunLoad();
    // Moves the video well away from 0, so that a reopened video starting from the beginning would
    // fail the position check.
    world.Run(2.0);
    ASSERT_TRUE(f.players[0]->IsPlaying());
    const double at = f.players[0]->GetCurrentTime();

    if (c.scripted) eng::ScriptedVideoBackend::AddClip(kVideo, c.clip);
    f.panelObj->SendMessage("WaitNextPlay", std::string(kVideo));
    RunLoad();
    // A few more frames after the load's end, for the previous video to be back in the player at
    // its old position.
    world.Run(0.2);
    EXPECT_EQ(ErrorText(), "Loading Error!\n<color=#CACACA>a.mp4</color>");
    EXPECT_EQ(EventPanelBase::TempPath[0], before);
    EXPECT_EQ(f.players[0]->mediaPath(), before);
    EXPECT_TRUE(f.players[0]->IsPaused());
    EXPECT_NEAR(f.players[0]->GetCurrentTime(), at, 0.1) << "where it was when the next file was asked for";
    EXPECT_TRUE(f.displays[0]->enabled());
    EXPECT_NE(f.players[0]->GetTexture(), nullptr) << "the screen shows the previous video, not black";

    // One call is one tap. The 0.4 s after it is the time in which a second tap could still
    // follow, and only then does the single tap act.
    f.panel->OnDoubleClick();
    world.Run(0.4);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_GT(f.players[0]->GetCurrentTime(), at);
}

// Over a picture there is no video to bring back: the picture stays, the video display stays off.
TEST_F(FlatPanelTest, AVideoThatFailsOverAPictureLeavesThePicture) {
    const std::string picture = WritePicture("p.png", 64, 48);
    f.panel->GetTexture2D(picture);
    RunLoad();
    // Kept to compare the texture object itself afterwards: the picture must be the same one, not
    // a reloaded copy.
    eng::Ref<eng::Texture> shown = f.pictures[0]->texture.live();
    ASSERT_TRUE(shown);

    f.panelObj->SendMessage("WaitNextPlay", std::string(kVideo));  // no such file
    RunLoad();
    world.Run(0.2);
    EXPECT_EQ(ErrorText(), "Loading Error!\n<color=#CACACA>a.mp4</color>");
    EXPECT_EQ(EventPanelBase::TempPath[0], picture);
    EXPECT_FALSE(EventPanelBase::isVideoPath[0]);
    EXPECT_TRUE(f.pictures[0]->enabled());
    EXPECT_EQ(f.pictures[0]->texture.live(), shown.get());
    EXPECT_FALSE(f.displays[0]->enabled());
    EXPECT_NE(f.players[0]->mediaPath(), picture) << "a picture is never opened as a video";
}

// Builds a clip with a few fields changed inside the list of cases below. A plain function pointer
// is enough, because the lambdas there capture nothing.
eng::ScriptedClip Clip(void (*edit)(eng::ScriptedClip&)) {
    eng::ScriptedClip c;
    edit(c);
    return c;
}

// The name field becomes part of the test's name, which GoogleTest allows only letters, digits and
// underscores and which must be unique.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlatVideoErrorTest,
    ::testing::Values(
        ErrorCase{"Refused", Clip([](eng::ScriptedClip& c) { c.refuseOpen = true; }), true,
                  "ddd LoadMovie2(): the player refused /storage/emulated/0/DCIM/a.mp4"},
        ErrorCase{"ErrorEvent", Clip([](eng::ScriptedClip& c) { c.failsToOpen = true; }), true,
                  "ddd HandleEvent() Error: LoadFailed  /storage/emulated/0/DCIM/a.mp4"},
        ErrorCase{"Missing", {}, false, "ddd HandleEvent() Error: LoadFailed  /storage/emulated/0/DCIM/a.mp4"},
        ErrorCase{"BrokenFirstFrame", Clip([](eng::ScriptedClip& c) { c.errorAt = 0; }), true,
                  "ddd HandleEvent() Error: DecodeFailed  /storage/emulated/0/DCIM/a.mp4"},
        ErrorCase{"NoVideoStream",
                  Clip([](eng::ScriptedClip& c) {
                      // This clip is not told to fail. Having no width and height is what the
                      // panel itself must treat as an error, since such a file cannot be fitted.
                      c.width = 0;
                      c.height = 0;
                  }),
                  true, "ddd HandleEvent()"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Media swaps in one slot ----

TEST_F(FlatPanelTest, APictureOverAVideoSwitchesTheDisplayOffAtOnceAndStopsThePlayer) {
    // The slot has to hold a playing video first. The menu and the seek bar are then made visible,
    // so that hiding them can be checked.
    AddClip(kVideo, 1920, 1080);
    f.panel->LoadMovie(kVideo);
    RunLoad();
    f.panel->MenuWorldClone = f.menu;
    f.bar->gameObject()->SetActive(true);
    const std::string path = WritePicture("p.png", 108, 192);

    f.panelObj->SendMessage("GetTexture2D", path);
    EXPECT_TRUE(Loading());
    // The swap takes two frames. In the first the file is read and the video display goes off, in
    // the second the picture is ready, the player stops and the slot's record changes.
    world.Step();  // the file is read
    EXPECT_FALSE(f.displays[0]->enabled());
    EXPECT_TRUE(f.players[0]->IsPlaying()) << "stopped only once the picture has loaded";
    world.Step();
    EXPECT_FALSE(f.players[0]->IsPlaying());
    EXPECT_EQ(EventPanelBase::TempPath[0], path);
    EXPECT_FALSE(EventPanelBase::isVideoPath[0]);

    RunLoad();
    EXPECT_FALSE(Loading());
    ASSERT_TRUE(f.pictures[0]->enabled());
    ASSERT_TRUE(f.pictures[0]->texture);
    EXPECT_EQ(f.pictures[0]->texture->width(), 108);
    EXPECT_FALSE(f.displays[0]->enabled());
    // Seek bar, progress and volume have no use for a picture, so all three must go, including the
    // bar that was open.
    EXPECT_FALSE(f.bar->gameObject()->activeSelf());
    EXPECT_FALSE(f.menu->progressBarG->activeSelf());
    EXPECT_FALSE(f.menu->SoundVolumeG->activeSelf());
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.125f) << "not the first file: the zoom stays";
    EXPECT_NEAR(ScreenSize(0).x, 1125.f, kTol);
    // 108 is the shorter side and becomes 1000, so the height is 1777.78 and with the kept zoom
    // 2000.
    EXPECT_NEAR(ScreenSize(0).y, 192.f / 108.f * 1000.f * 1.125f, kTol);
}

TEST_F(FlatPanelTest, AVideoOverAPictureReplacesItOnlyAtTheFirstFrame) {
    f.panel->GetTexture2D(WritePicture("p.jpg", 160, 90, true));
    RunLoad();
    ASSERT_TRUE(f.pictures[0]->enabled());
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.125f) << "a first picture gets the first-file zoom too";
    // A tracking reference, which turns false once the texture is destroyed. The last checks rely
    // on that.
    eng::Ref<eng::Texture> picture = f.pictures[0]->texture.get();
    ASSERT_TRUE(picture);

    eng::ScriptedClip clip;
    // Leaves several frames in which the picture has to stay on screen while the video opens.
    clip.openTicks = 6;
    eng::ScriptedVideoBackend::AddClip(kVideo, clip);
    f.panel->LoadMovie(kVideo);
    bool sawRecord = false;
    // Looks at every frame of the load, as a gap or an overlap of one frame would not show in the
    // end state. The limit of 60 stops a load that never finishes.
    for (int i = 0; i < 60 && Loading(); ++i) {
        world.Step();
        bool picShown = f.pictures[0]->enabled(), vidShown = f.displays[0]->enabled();
        EXPECT_NE(picShown, vidShown) << "frame " << i << ": exactly one of the two shows";
        // Only the first frame with the new record is of interest: the path is written before the
        // picture gives way.
        if (EventPanelBase::TempPath[0] == kVideo && !sawRecord) {
            sawRecord = true;
            EXPECT_TRUE(picShown) << "the picture stays until the video is ready to replace it";
        }
    }
    EXPECT_TRUE(sawRecord);
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(f.displays[0]->enabled());
    EXPECT_FALSE(f.pictures[0]->enabled());
    EXPECT_FALSE(picture) << "the picture's texture is destroyed";
    EXPECT_TRUE(f.players[0]->IsPlaying());
}

struct FailedPictureCase {
    const char* name;
    bool previousIsVideo;
    bool corrupt;  // false: the file is missing
};

class FlatFailedPictureTest : public FlatPanelTest, public ::testing::WithParamInterface<FailedPictureCase> {};

// A failed picture is treated more quietly than a failed video: the overlay goes away and no error
// message appears.
TEST_P(FlatFailedPictureTest, HidesTheOverlayAndLeavesThePreviousMediaShown) {
    const FailedPictureCase& c = GetParam();
    std::string before;
    if (c.previousIsVideo) {
        before = kVideo;
        AddClip(before, 1920, 1080);
        f.panel->LoadMovie(before);
    } else {
        before = WritePicture("old.png", 64, 64);
        f.panel->GetTexture2D(before);
    }
    RunLoad();
    eng::Texture* oldPicture = f.pictures[0]->texture.get();
    std::string bad = eng::Gallery::PhoneStorage() + "DCIM/bad.png";
    // The corrupt file exists and can be read but does not decode, so it fails at a later point
    // than the missing one.
    if (c.corrupt) bad = WriteFile("bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});

    f.panel->GetTexture2D(bad);
    RunLoad();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(f.hub->FormatErrorClone) << "no message";
    EXPECT_EQ(EventPanelBase::TempPath[0], before);
    EXPECT_EQ(EventPanelBase::isVideoPath[0], c.previousIsVideo);
    EXPECT_EQ(f.displays[0]->enabled(), c.previousIsVideo);
    EXPECT_EQ(f.players[0]->IsPlaying(), c.previousIsVideo);
    EXPECT_EQ(f.pictures[0]->enabled(), !c.previousIsVideo);
    // Comparing the textures makes sense only if a picture was shown before. With a video the
    // picture display is off.
    if (!c.previousIsVideo) {
        EXPECT_EQ(f.pictures[0]->texture.live(), oldPicture);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FlatFailedPictureTest,
                         ::testing::Values(FailedPictureCase{"MissingOverVideo", true, false},
                                           FailedPictureCase{"CorruptOverPicture", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Fit and rotation ----

TEST_F(FlatPanelTest, FitMakesTheShorterSideTheLensSizeAndClampsTheZoom) {
    struct Case {
        float w, h, zoom;
        float baseW, baseH, zoomAfter;
    };
    // The shorter side becomes 1000 and the other follows the ratio: 1920 / 1080 * 1000 = 1777.78.
    // The last two rows bring zooms from outside the range 1 to 20, so 25 becomes 20 and 0.5
    // becomes 1.
    const Case cases[] = {
        {1920, 1080, 1, 1777.78f, 1000, 1},
        {1080, 1920, 1, 1000, 1777.78f, 1},
        {1000, 1000, 1, 1000, 1000, 1},
        {1000, 1000, 25, 1000, 1000, 20},
        {1920, 1080, 0.5f, 1777.78f, 1000, 1},
    };
    // A recorded path makes the slot count as filled. Nothing is loaded, and the file size is
    // given by hand in OriTexSize.
    EventPanelBase::TempPath[0] = "/storage/emulated/0/DCIM/x.mp4";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " zoom " + std::to_string(c.zoom));
        f.panel->OriTexSize = {c.w, c.h};
        f.panel->scaleV[0] = c.zoom;
        f.panel->ShowRImageRTextureAdjustment();
        EXPECT_FLOAT_EQ(f.panel->LensSize, 1000.f);
        EXPECT_NEAR(f.panel->SetShowRawImageSize[0].x, c.baseW, kTol);
        EXPECT_NEAR(f.panel->SetShowRawImageSize[0].y, c.baseH, kTol);
        EXPECT_FLOAT_EQ(f.panel->scaleV[0], c.zoomAfter);
        EXPECT_NEAR(ScreenSize(0).x, c.baseW * c.zoomAfter, kTol);
        EXPECT_NEAR(ScreenSize(0).y, c.baseH * c.zoomAfter, kTol);
    }

    // A file without a size leaves the screen as it was.
    const eng::Vector2 shown = ScreenSize(0);
    // A zero on either side would turn up in a division of the ratio and spread infinity or NaN
    // into sizes and zoom, so both entry points have to stop before that.
    for (eng::Vector2 zero : {eng::Vector2(0, 1080), eng::Vector2(1920, 0), eng::Vector2(0, 0)}) {
        f.panel->OriTexSize = zero;
        f.panel->ShowRImageRTextureAdjustment();
        f.panelObj->SendMessage("OnGyroscopeSwitch");
        EXPECT_NEAR(ScreenSize(0).x, shown.x, kTol);
        EXPECT_NEAR(ScreenSize(0).y, shown.y, kTol);
        EXPECT_TRUE(std::isfinite(f.panel->scaleV[0]));
    }
    // Three sizes, each met by two calls, the fit and the zoom reset.
    EXPECT_EQ(world.log().Count("ddd ShowRImageRTextureAdjustment(): no file size"), 6);
}

TEST_F(FlatPanelTest, FourTurnsComeBackToZeroAndTheWorldMenuTurnsAlong) {
    EventPanelBase::TempPath[0] = kVideo;
    f.panel->OriTexSize = {1920, 1080};
    f.panel->MenuWorldClone = f.menu;
    f.panel->ShowRImageRTextureAdjustment();
    const eng::Vector2 size = ScreenSize(0);
    // The first turn sets the index to 1, the screen to 270 about z and the menu to 90: they turn
    // by the same amount in opposite senses. The fourth turn brings all of them back to 0.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        f.panel->RotateShowRawImage();
        const float angle = static_cast<float>(90 * k % 360);
        EXPECT_EQ(f.panel->selfAngInx[0], static_cast<unsigned>(k % 4));
        EXPECT_NEAR(AngleZ(f.screens[0]), std::fmod(360.f - angle, 360.f), 0.01f);
        EXPECT_NEAR(AngleZ(f.menu->transform()), angle, 0.01f);
        EXPECT_NEAR(ScreenSize(0).x, size.x, kTol) << "turned, not resized";
        EXPECT_NEAR(ScreenSize(0).y, size.y, kTol);
    }

    // Slot 1 has no recorded path, and that alone must keep the index at 0.
    EventPanelBase::currScreen = 1;  // an empty slot does not turn
    f.panel->RotateShowRawImage();
    EXPECT_EQ(f.panel->selfAngInx[1], 0u);
}

// ---- Restore at the next scene start ----

class FlatRestoreTest : public FlatPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FlatRestoreTest, TheNextSceneReopensSlotZeroWithTheFirstFileZoom) {
    const bool video = GetParam();
    std::string path = kVideo;
    if (video) {
        AddClip(kVideo, 1920, 1080);
        f.panel->LoadMovie(kVideo);
    } else {
        path = WritePicture("p.png", 160, 90);
        f.panel->GetTexture2D(path);
    }
    RunLoad();
    // A zoom different from both 1 and 1.125, so it is clear that the new scene neither keeps it
    // nor merely resets it.
    f.panel->scaleV[0] = 3;
    f.panel->ShowRImageRTextureAdjustment();

    // The new panel knows the file only through the static records. With 0 the test itself steps
    // through the start of the scene and can watch the delay.
    LoadScene(0);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.f);
    world.Run(0.45);
    EXPECT_FALSE(Loading());
    EXPECT_TRUE(f.hint->activeSelf());
    // Starts at 0.45 s and allows a few frames for the 0.5 s limit to pass, so the exact frame
    // does not matter.
    for (int i = 0; i < 8 && !Loading(); ++i) world.Step();
    ASSERT_TRUE(Loading()) << "reopening after 0.5 s";
    // While the file reopens the hint is only hidden. It is destroyed once the file has opened, so
    // a failed load could still show it again.
    EXPECT_FALSE(f.hint->activeSelf());
    EXPECT_TRUE(f.hint);
    // The load is still running. A request let through here could put a second load on top of it
    // in the same slot.
    f.panelObj->SendMessage("OnNextPlay", 1);
    EXPECT_TRUE(f.keeper->requests.empty()) << "next/previous waits until the file has opened";

    RunLoad();
    EXPECT_FALSE(Loading());
    EXPECT_FALSE(f.hint);
    EXPECT_EQ(EventPanelBase::TempPath[0], path);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 1.125f);
    EXPECT_NEAR(ScreenSize(0).y, 1125.f, kTol);
    EXPECT_EQ(f.displays[0]->enabled(), video);
    EXPECT_EQ(f.pictures[0]->enabled(), !video);
    EXPECT_EQ(f.players[0]->IsPlaying(), video);
}

INSTANTIATE_TEST_SUITE_P(Media, FlatRestoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Video" : "Picture"; });

// ---- Green screen ----

TEST_F(FlatPanelTest, GreenScreenBelongsToTheSlot) {
    eng::Object* indicator = eng::Object::CreateUI("GreenIndicator");
    // Both messages carry the indicator object to be updated. As long as the hint exists, neither
    // the keying nor the indicator may change.
    f.panelObj->SendMessage("SwitchGreenMR", indicator);
    f.panelObj->SendMessage("setGMRButActive", indicator);
    EXPECT_EQ(f.panel->isGreenMR, (std::array<bool, 3>{false, false, false})) << "ignored while the start hint exists";
    EXPECT_TRUE(indicator->activeSelf());

    eng::Destroy(f.hint);
    EventPanelBase::doubleType = 1;
    EventPanelBase::isDouble = true;
    EventPanelBase::currScreen = 1;
    f.panelObj->SendMessage("SwitchGreenMR", indicator);
    EXPECT_EQ(f.panel->isGreenMR, (std::array<bool, 3>{false, true, false}));
    // The video and the picture display of the slot get the same material, so keying holds
    // whichever kind of media is shown.
    EXPECT_EQ(f.displays[1]->material, f.panel->ChromaKeyMat);
    EXPECT_EQ(f.pictures[1]->material, f.panel->ChromaKeyMat);
    EXPECT_EQ(f.displays[2]->material, nullptr);
    // The indicator works the other way round: it is off while the slot is keyed and on while it
    // is not.
    EXPECT_FALSE(indicator->activeSelf());

    EventPanelBase::currScreen = 2;  // B is not keyed
    // Only refreshes the indicator for the current slot and toggles nothing. Without it the
    // indicator would still show A's state after a change to B.
    f.panelObj->SendMessage("setGMRButActive", indicator);
    EXPECT_TRUE(indicator->activeSelf());
    EventPanelBase::currScreen = 1;
    f.panelObj->SendMessage("setGMRButActive", indicator);
    EXPECT_FALSE(indicator->activeSelf());

    // A new file in a keyed slot is keyed too.
    f.panel->GetTexture2D(WritePicture("p.png", 64, 36));
    RunLoad();
    ASSERT_EQ(EventPanelBase::TempPath[1], eng::Gallery::PhoneStorage() + "DCIM/p.png");
    EXPECT_EQ(f.pictures[1]->material, f.panel->ChromaKeyMat);

    // The same message switches back, which must take the material off both displays and not just
    // off the one in use.
    f.panelObj->SendMessage("SwitchGreenMR", indicator);
    EXPECT_FALSE(f.panel->isGreenMR[1]);
    EXPECT_EQ(f.pictures[1]->material, nullptr);
    EXPECT_EQ(f.displays[1]->material, nullptr);
    EXPECT_TRUE(indicator->activeSelf());
}

TEST_F(FlatPanelTest, TheChromaKeyShaderClearsTheKeyColourOnly) {
    const eng::Shader* shader = eng::Shader::Find("Custom/ChromaKey");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(shader->isSupported());
    ASSERT_EQ(f.panel->ChromaKeyMat->shaderName(), "Custom/ChromaKey");

    struct Px {
        eng::Color32 c;
        float greenKey, blueKey;  // alpha out with each key colour
    };
    // Each pixel is judged twice, once per key colour. In the last row an input alpha of 128 / 255
    // is about 0.5: green keying removes it, and blue keying leaves that 0.5 instead of raising it
    // to 1.
    const Px px[] = {
        {{0, 255, 0, 255}, 0, 1},      // the key
        {{20, 120, 25, 255}, 0, 1},    // a shaded green screen
        {{128, 128, 128, 255}, 1, 1},  // grey
        {{255, 255, 255, 255}, 1, 1},  // white
        {{230, 180, 150, 255}, 1, 1},  // skin
        {{0, 0, 255, 255}, 1, 0},      // blue
        {{0, 255, 0, 128}, 0, 0.5f},   // half-transparent input keeps its own alpha
    };
    const int n = static_cast<int>(std::size(px));
    eng::Texture2D* src = eng::Texture2D::Create(n, 1);
    // Without point filtering neighbouring test colours would blend into each other.
    src->SetFilterMode(eng::FilterMode::Point);
    for (int i = 0; i < n; ++i) src->pixels().SetPixel(i, 0, px[i].c);
    src->Apply();

    for (bool blue : {false, true}) {
        // A new material keys green by default, and only the second pass sets another key colour.
        // A fresh one per pass keeps the blue from leaking into other checks.
        auto mat = eng::ChromaKeyShader::CreateMaterial();
        if (blue) mat->SetColor("_KeyColor", eng::Color::blue());
        eng::Image out(n, 1);
        // The output has the size of the source, so pixel i of the result belongs to pixel i of
        // the table.
        eng::Graphics::BlitToImage(src, out, out.bounds(), mat.get());
        for (int i = 0; i < n; ++i) {
            eng::Color32 o = out.GetPixel(i, 0);
            EXPECT_NEAR(o.a / 255.f, blue ? px[i].blueKey : px[i].greenKey, 0.01f) << "pixel " << i << " blue " << blue;
            EXPECT_EQ(o.g, px[i].c.g) << "the colour stays";
        }
    }

    // The soft edge lies between the similarity and similarity + smoothness: grey is 0.5339 from green.
    const eng::Color key = eng::Color::green();
    // Grey lies 0.5339 - 0.4839 = 0.05 beyond the similarity, which is half of the smoothness 0.1,
    // so the alpha is 0.5.
    EXPECT_NEAR(eng::ChromaKeyShader::Key(eng::Color::gray(), key, 0.4839f, 0.1f).a, 0.5f, 0.01f);
    // With no smoothness the edge is hard: 0.5339 is inside 0.6 and is cleared, and in the next
    // line it is outside 0.5 and stays. The zero must not lead to a division by zero.
    EXPECT_FLOAT_EQ(eng::ChromaKeyShader::Key(eng::Color::gray(), key, 0.6f, 0.f).a, 0.f);
    EXPECT_FLOAT_EQ(eng::ChromaKeyShader::Key(eng::Color::gray(), key, 0.5f, 0.f).a, 1.f);
}

// ---- Next/previous answer ----

TEST_F(FlatPanelTest, WaitNextPlayOpensPicturesAsPicturesAndEverythingElseAsVideo) {
    struct Case {
        const char* file;
        bool opens;
        bool asVideo;
    };
    // The extension decides, regardless of case. Whatever is not a known picture type goes to the
    // video player, even .txt, and an empty path starts nothing.
    const Case cases[] = {
        {"", false, false},
        {"n.jpg", true, false},
        {"n.PNG", true, false},
        {"n.mp4", true, true},
        {"n.mp3", true, true},
        {"n.txt", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string path = *c.file ? eng::Gallery::PhoneStorage() + "DCIM/" + c.file : "";
        // Each kind is set up only where it should be opened from, so a file sent to the wrong
        // loader fails.
        if (c.asVideo) AddClip(path, 1920, 1080);
        else if (c.opens) WritePicture(c.file, 32, 18, path.ends_with(".jpg"));
        f.panelObj->SendMessage("WaitNextPlay", path);
        EXPECT_EQ(Loading(), c.opens);
        RunLoad();
        // A picture must never reach the video backend, so its count has to stay 0.
        EXPECT_EQ(eng::ScriptedVideoBackend::openCount(path), c.asVideo ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(EventPanelBase::TempPath[0], path);
            EXPECT_EQ(EventPanelBase::isVideoPath[0], c.asVideo);
        }
    }
}

// ---- Zoom reset ----

TEST_F(FlatPanelTest, GyroscopeSwitchResetsTheZoomOfTheLayout) {
    struct Case {
        const char* name;
        std::uint8_t layout;
        bool slot0;
        std::array<float, 3> zoom;
        eng::Vector2 size0, sizeAB;
    };
    // fitted is 1777.78 x 1000 at zoom 1.125. unchanged0 and abStart are the sizes before any fit,
    // so they mean that the reset left the slot alone.
    const eng::Vector2 fitted(2000, 1125), unchanged0(1920, 1000), abStart(940, 530), abReset(1000, 1000);
    // The path in slot 0 decides in every layout: without it nothing is reset, even if A and B
    // hold files. With it, single resets only slot 0 to 1.125, and double resets only A and B to
    // 0.5.
    const Case cases[] = {
        {"single", 0, true, {1.125f, 0.8f, 0.9f}, fitted, abStart},
        {"single, empty", 0, false, {3, 0.8f, 0.9f}, unchanged0, abStart},
        {"double", 1, true, {3, 0.5f, 0.5f}, unchanged0, abReset},
        {"double, slot 0 empty", 1, false, {3, 0.8f, 0.9f}, unchanged0, abStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPanelBase::TempPath = {};  // nothing for the new panel to reopen
        EventPanelBase::doubleType = 0;
        EventPanelBase::currScreen = 0;
        LoadScene();
        // Written after the scene has loaded, so the panel sees filled slots without opening any
        // of them.
        EventPanelBase::TempPath = {c.slot0 ? kVideo : "", "/storage/emulated/0/DCIM/A.mp4",
                                    "/storage/emulated/0/DCIM/B.mp4"};
        EventPanelBase::doubleType = c.layout;
        EventPanelBase::isDouble = c.layout > 0;
        EventPanelBase::currScreen = c.layout > 0 ? 1 : 0;
        f.panel->OriTexSize = {1920, 1080};
        f.panel->scaleV = {3, 0.8f, 0.9f};
        f.panelObj->SendMessage("OnGyroscopeSwitch", false);
        EXPECT_EQ(f.panel->scaleV, c.zoom);
        EXPECT_NEAR(ScreenSize(0).x, c.size0.x, kTol);
        EXPECT_NEAR(ScreenSize(0).y, c.size0.y, kTol);
        // Checked in every row, as a reset in the single layout must not touch A and B.
        for (int s = 1; s <= 2; ++s) {
            EXPECT_NEAR(ScreenSize(s).x, c.sizeAB.x, kTol) << "slot " << s;
            EXPECT_NEAR(ScreenSize(s).y, c.sizeAB.y, kTol) << "slot " << s;
        }
    }
}

// ---- Loads keep their slot ----

class FlatPinnedSlotTest : public FlatPanelTest, public ::testing::WithParamInterface<bool> {};

// The state is set up directly as side by side with A current and nothing opened, so the only load
// is the one under test.
TEST_P(FlatPinnedSlotTest, ALoadFillsTheSlotThatWasCurrentWhenItStarted) {
    const bool video = GetParam();
    EventPanelBase::doubleType = 1;
    EventPanelBase::isDouble = true;
    EventPanelBase::currScreen = 1;
    f.dbl->gameObject()->SetActive(true);
    f.single->gameObject()->SetActive(false);
    std::string path = kVideo;
    if (video) {
        AddClip(kVideo, 1920, 1080);
        f.panel->LoadMovie(kVideo);
    } else {
        path = WritePicture("p.png", 192, 108);
        f.panel->GetTexture2D(path);
    }
    world.Step();
    // Everything that follows, from the path record to the displays and the fit, has to use the
    // slot noted when the load began. Reading currScreen at the end would put the file into B.
    EventPanelBase::currScreen = 2;  // a tap on B while A loads
    RunLoad();

    EXPECT_FALSE(Loading());
    EXPECT_EQ(EventPanelBase::TempPath, (std::array<std::string, 3>{"", path, ""}));
    EXPECT_EQ(EventPanelBase::isVideoPath[1], video);
    EXPECT_EQ(f.players[1]->IsPlaying(), video);
    EXPECT_EQ(f.displays[1]->enabled(), video);
    EXPECT_EQ(f.pictures[1]->enabled(), !video);
    EXPECT_EQ(f.players[1]->gameObject()->childCount(), 0) << "A's empty-screen hint is gone";
    EXPECT_EQ(f.players[2]->gameObject()->childCount(), 1) << "B keeps its hint";
    EXPECT_EQ(f.players[2]->state(), eng::VideoPlayer::State::Closed);
    EXPECT_FALSE(f.pictures[2]->enabled());
    EXPECT_FLOAT_EQ(f.panel->scaleV[1], 1.f) << "not slot 0: no first-file zoom, clamped to the minimum";
    // Both files have the ratio 16:9, so video and picture share the expected width of 1777.78 at
    // zoom 1.
    EXPECT_NEAR(ScreenSize(1).x, 1777.78f, kTol);
    EXPECT_NEAR(ScreenSize(2).x, ScreenSize(1).x, kTol) << "an empty B takes the size of the fitted A";
    EXPECT_NEAR(ScreenSize(2).y, ScreenSize(1).y, kTol);
}

INSTANTIATE_TEST_SUITE_P(Media, FlatPinnedSlotTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Video" : "Picture"; });

}  // namespace
}  // namespace flattest
