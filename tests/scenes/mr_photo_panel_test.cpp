// The segmentation photo panel in its scene, against the loopback segmentation fake: the fit, the
// chain with its one retry, taps and picks, layouts, rotation and zoom.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fakes/SegmentationFake.h"
#include "media/playback/EventPanelPS.h"
#include "media/playback/PlaybackState.h"
#include "platform/device/Application.h"
#include "platform/device/Gallery.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/media/ImageCodec.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "platform/device/Input.h"
#include "platform/ui/Button.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"

namespace {

using namespace eng;
using qm::EventPanelPS;
using Answer = qmtest::SegmentationFake::Answer;

// Drives EventPanelPS inside the loaded SceneMR_PS scene, with real picture files and a
// segmentation service on the loopback address. A picture's path goes into the panel, the picture
// is uploaded, the answer names a result address, and the downloaded cut-out ends up as the
// texture of a slot; an unusable answer leads to one more upload. Tests queue the fake's answers
// first, then trigger the panel, then call Settle before reading slots, prompt and uploads.
// TempPath, PlaybackState and the configuration are static state that outlives a single panel.
std::string Png(int w, int h, Color32 c) {
    EncodedImage e = ImageCodec::EncodePNG(Image(w, h, c));
    return std::string(e.bytes.begin(), e.bytes.end());
}

class PhotoPanel : public qmtest::WorldTest {
protected:
    void SetUp() override {
        ImageCodec::InstallTextureDecoder();  // as the program does: the cut-out is decoded into a texture
        // The endpoint is spliced in from the fake's own address, so uploads go to the fake; it is
        // loaded before the scene so that the panel starts with it.
        AppConfig::LoadText(R"({"segmentation": {"endpoint": ")" + fake.url("/seg") + R"("}})");
        qm::InitSet::accId = "AKIDTEST";
        // The chain test searches each upload body for this text to show that the secret is never
        // sent.
        qm::InitSet::accSecret = "SECRETTEST";
        ASSERT_TRUE(world.engine().LoadSceneNow("SceneMR_PS"));
        Object* root = Object::Find("CanvasScene");
        ASSERT_NE(root, nullptr);
        // The panel sits on the first child of the canvas root.
        panel = root->child(0)->GetComponent<EventPanelPS>();
        ASSERT_NE(panel, nullptr);
        world.Step(4);
        picture = Gallery::PhoneStorage() + "DCIM/person.png";
        std::filesystem::create_directories(Gallery::PhoneStorage() + "DCIM");
        qmtest::WriteBytes(picture, Png(64, 48, {200, 100, 50, 255}));
        // The result is 40 x 30 while the chosen picture is 64 x 48, so a texture's width tells
        // which of the two a slot shows.
        fake.SetResult("/result/cut.png", Png(40, 30, {10, 200, 10, 255}));
    }
    // The configuration is static; left in place, it would point later tests at a fake that no
    // longer runs.
    void TearDown() override { AppConfig::Clear(); }

    // Frames until the panel's chain is over (the overlay down), waiting for the fake between frames.
    void Settle(int maxFrames = 600) {
        auto& http = world.engine().Service<HttpService>();
        qm::CanvasScene* hub = panel->canSceScr.live();
        // Before the chain starts there is no overlay and no request either, which looks the same
        // as being finished. The loop may stop only after the overlay has been seen once; if it
        // never appears, all maxFrames are used.
        bool seenOverlay = false;
        for (int i = 0; i < maxFrames; ++i) {
            // Requests take real time while Step advances the game, so this waits for the network
            // instead of burning through the frames.
            if (http.running()) http.WaitForActivity(20);
            world.Step();
            seenOverlay = seenOverlay || hub->LoadingVoideoClone;
            // The overlay alone is not enough: a request still running keeps the loop going.
            if (seenOverlay && !hub->LoadingVoideoClone && http.running() == 0) break;
        }
        // A few more frames for work put off to the end of a frame, such as destroying objects.
        world.Step(3);
    }
    bool PromptShown() { return panel->PromptTextG && panel->PromptTextG->activeSelf(); }
    RawImage* Pic(int slot) { return panel->ShowRawImageRecT[slot]->gameObject()->GetComponent<RawImage>(); }
    // Looks at the top level of the cache folder only, and only at the extension.
    bool TempPngsLeft() {
        for (const auto& e : std::filesystem::directory_iterator(AppFolders::CacheFolder()))
            if (e.path().extension() == ".png") return true;
        return false;
    }

    qmtest::SegmentationFake fake;
    EventPanelPS* panel = nullptr;
    std::string picture;
};

TEST_F(PhotoPanel, FitsTheLongerSideTo880) {
    struct Case {
        int w, h;
        // The longer side becomes 880 and the other follows in proportion: for 4000 x 3000 the
        // factor is 880 / 4000 = 0.22, and 3000 * 0.22 = 660. The 500 x 500 row shows that small
        // pictures are enlarged too.
        Vector2 size;
    } cases[] = {{4000, 3000, {880, 660}}, {3000, 4000, {660, 880}}, {500, 500, {880, 880}}};
    for (const Case& c : cases) {
        Texture2D* t = Texture2D::Create(c.w, c.h);
        panel->GetTexture2DResult(t, picture);
        const Vector2 got = panel->ShowRawImageRecT[0]->sizeDelta();
        EXPECT_NEAR(got.x, c.size.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(got.y, c.size.y, 0.01) << c.w << "x" << c.h;
    }
    EXPECT_EQ(EventPanelPS::TempPath[0], picture);
    EXPECT_FALSE(panel->StartTextG) << "the start hint goes with the first cut-out";
}

struct ChainCase {
    const char* name;
    std::vector<Answer> answers;  // {url} in a Success is replaced by the fake's result address
    bool shown;
    // Counts the attempts, so 2 means that the retry was used.
    size_t uploads;
};

class Chain : public PhotoPanel, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, ShowsTheCutOutOrThePromptAndLeavesNoTemporaryPng) {
    const ChainCase& c = GetParam();
    for (Answer a : c.answers) {
        // The table is built before a fake exists, so it cannot hold an address. The markers are
        // swapped for real ones here; none.png was never given to the fake, which makes its
        // download fail.
        if (a.body.find("{url}") != std::string::npos) a = Answer::Success(fake.url("/result/cut.png"));
        if (a.body.find("{missing}") != std::string::npos) a = Answer::Success(fake.url("/result/none.png"));
        fake.Queue(a);
    }
    panel->SendMessage("GetTexture2D", picture);
    Settle();
    const auto uploads = fake.uploads();
    EXPECT_EQ(uploads.size(), c.uploads);
    EXPECT_EQ(Pic(0)->texture != nullptr, c.shown);
    EXPECT_EQ(PromptShown(), !c.shown);
    // The path is stored only on success, so a failed first chain leaves the slot's entry empty.
    EXPECT_EQ(EventPanelPS::TempPath[0], c.shown ? picture : "") << "the chosen picture's path, not the PNG's";
    if (c.shown) {
        // 40 is the cut-out's width; the chosen picture would give 64.
        EXPECT_EQ(Pic(0)->texture->width(), 40);
    }
    EXPECT_FALSE(TempPngsLeft());
    if (uploads.size() == 2) {
        // The retry sends the decoded picture as a PNG of its size.
        ImageInfo info = ImageCodec::ReadInfo(reinterpret_cast<const std::uint8_t*>(uploads[1].body.data()),
                                              uploads[1].body.size());
        // Checked from the uploaded bytes themselves: the second attempt carries a PNG at the
        // picture's full 64 x 48.
        EXPECT_EQ(info.format, ImageFormat::Png);
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.height, 48);
    }
    for (const auto& u : uploads) EXPECT_EQ(u.body.find("SECRETTEST"), std::string::npos);
    EXPECT_FALSE(panel->canSceScr->LoadingVoideoClone);
}

// An error, an answer without data or one without an address leads to the second upload. Once an
// address has come back, a failed download or an address that is not HTTP ends the chain after a
// single upload.
INSTANTIATE_TEST_SUITE_P(
    Answers, Chain,
    ::testing::Values(
        ChainCase{"Success", {Answer::Raw(200, "{url}")}, true, 1},
        ChainCase{"ErrorThenSuccess", {Answer::ServiceError(400, "InvalidImage"), Answer::Raw(200, "{url}")}, true, 2},
        ChainCase{"TwoErrors", {Answer::ServiceError(400, "InvalidImage"), Answer::ServiceError(500, "Internal")}, false, 2},
        ChainCase{"NoData", {Answer::NoData(), Answer::NoData()}, false, 2},
        ChainCase{"NoResultAddress", {Answer::Success(""), Answer::Success("")}, false, 2},
        ChainCase{"ResultIs404", {Answer::Raw(200, "{missing}")}, false, 1},
        ChainCase{"ResultAddressNotHttp", {Answer::Success("file:///etc/passwd")}, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhotoPanel, AFailureKeepsWhatTheSlotShowed) {
    fake.Queue(Answer::Success(fake.url("/result/cut.png")));
    panel->SendMessage("GetTexture2D", picture);
    Settle();
    ASSERT_TRUE(Pic(0)->texture);
    // The same pointer afterwards means that the old texture stayed in place and was not loaded
    // again.
    Texture* before = Pic(0)->texture.get();
    // Two errors, because the first one alone would only set off the retry.
    fake.Queue(Answer::ServiceError(400, "x"));
    fake.Queue(Answer::ServiceError(400, "x"));
    const std::string other = Gallery::PhoneStorage() + "DCIM/other.png";
    qmtest::WriteBytes(other, Png(20, 20, {1, 1, 1, 255}));
    panel->SendMessage("GetTexture2D", other);
    Settle();
    EXPECT_EQ(Pic(0)->texture.get(), before);
    EXPECT_EQ(EventPanelPS::TempPath[0], picture);
    EXPECT_TRUE(PromptShown());
}

TEST_F(PhotoPanel, WaitNextPlayTakesPicturesOnly) {
    fake.SetStanding(Answer::Success(fake.url("/result/cut.png")));
    panel->SendMessage("WaitNextPlay", std::string());
    panel->SendMessage("WaitNextPlay", Gallery::PhoneStorage() + "DCIM/clip.mp4");
    // Settle would not fit here: with no chain there is no overlay, and it would run through all
    // its frames.
    world.Step(10);
    EXPECT_TRUE(fake.uploads().empty());
    panel->SendMessage("WaitNextPlay", picture);
    Settle();
    EXPECT_EQ(fake.uploads().size(), 1u);
}

TEST_F(PhotoPanel, TwoTapsOpenTheGalleryAndAPickSetsTheFolder) {
    auto& gallery = world.engine().Service<GalleryService>();
    gallery.SetPermission(GalleryMediaType::Image, GalleryPermission::Granted);
    gallery.QueueAnswer(GalleryAnswer::Path(picture));
    fake.SetStanding(Answer::Success(fake.url("/result/cut.png")));
    panel->OnStartDoubleClick();
    world.Step(5);
    EXPECT_TRUE(gallery.picks().empty()) << "one tap opens nothing";
    // Lets the first tap expire, so that it cannot pair up with the next one and open the gallery
    // too early.
    world.Step(20);
    panel->OnStartDoubleClick();
    panel->OnStartDoubleClick();
    // Asserted without a step: the second tap opens the gallery within its own call.
    ASSERT_EQ(gallery.picks().size(), 1u);
    Settle();
    // The folder of the picked file, with the slash at the end kept.
    EXPECT_EQ(qm::CanvasWorld::NewFolderPath, Gallery::PhoneStorage() + "DCIM/");
    EXPECT_TRUE(Pic(0)->texture);
    EXPECT_TRUE(world.log().Contains("Permission result: Granted"));
}

TEST_F(PhotoPanel, NoNetworkShowsItsTextAndOpensNothing) {
    world.engine().Service<AppService>().SetInternetReachability(NetworkReachability::NotReachable);
    panel->PickImageOrVideo();
    EXPECT_TRUE(PromptShown());
    EXPECT_TRUE(world.engine().Service<GalleryService>().picks().empty());
}

TEST_F(PhotoPanel, SideBySideWithEmptyScreensAndRotation) {
    panel->SwitchToDouble(1);
    EXPECT_EQ(qm::PlaybackState::currScreen, 1);
    const float s = panel->ShowRawImageRecT[1]->sizeDelta().x;
    // The parent is two slots wide and the slots meet in its middle: with s = 400 it is 800 wide,
    // and their centres lie at -200 and 200.
    EXPECT_NEAR(panel->DoubleScreenRecT->sizeDelta().x, 2 * s, 0.01);
    EXPECT_NEAR(panel->ShowRawImageRecT[1]->anchoredPosition().x, -s / 2, 0.01);
    EXPECT_NEAR(panel->ShowRawImageRecT[2]->anchoredPosition().x, s / 2, 0.01);
    EXPECT_TRUE(panel->OpenMenuAG->activeSelf());
    panel->RotateShowRawImage();
    EXPECT_EQ(panel->selfAngInx[1], 0u) << "an empty slot does not turn";
    panel->GetTexture2DResult(Texture2D::Create(40, 30), picture);
    // Four turns make a full round, so the index is back at 0 rather than at 4.
    for (int i = 0; i < 4; ++i) panel->RotateShowRawImage();
    EXPECT_EQ(panel->selfAngInx[1], 0u);
    panel->SwitchToDouble(0);
    EXPECT_FALSE(panel->OpenMenuAG->activeSelf());
}

TEST_F(PhotoPanel, ZoomStaysInItsRange) {
    EXPECT_EQ(panel->scaleV, (std::array<float, 3>{1, 1, 1}));
    panel->OnZoomOut(true);
    // Holding the button for 3 s is long enough to run into the lower limit, where the value has
    // to stop.
    world.Run(3);
    EXPECT_FLOAT_EQ(panel->scaleV[0], EventPanelPS::kMinZoom);
    panel->OnZoomOut(false);
    // Starts just below the upper limit, so a hold of 0.2 s is enough to reach it.
    panel->scaleV[0] = 19.995f;
    panel->OnZoomIn(true);
    world.Run(0.2);
    panel->OnZoomIn(false);
    EXPECT_FLOAT_EQ(panel->scaleV[0], EventPanelPS::kMaxZoom);
}

}  // namespace

namespace {

TEST_F(PhotoPanel, ATapInADoubleLayoutChoosesTheScreenAndTwoOpenTheGallery) {
    auto& input = world.engine().Service<eng::InputService>();
    auto& gallery = world.engine().Service<GalleryService>();
    gallery.SetPermission(GalleryMediaType::Image, GalleryPermission::Granted);
    // This layout starts on screen 1, so the 2 expected below can only come from the tap.
    panel->SwitchToDouble(1);
    input.SetMousePosition({1500, 500});
    panel->OnDoubleClick();
    // Long enough for the tap to count as a single one: it chooses the screen, and the next tap
    // does not pair with it.
    world.Run(0.4);
    EXPECT_EQ(qm::PlaybackState::currScreen, 2) << "right half: screen B";
    EXPECT_TRUE(gallery.picks().empty());
    input.SetMousePosition({300, 500});
    panel->OnDoubleClick();
    // Only three frames apart, so these two taps count as a double tap; the left position also
    // moves the choice back to screen 1.
    world.Step(3);
    panel->OnDoubleClick();
    world.Run(0.4);
    EXPECT_EQ(qm::PlaybackState::currScreen, 1);
    EXPECT_EQ(gallery.picks().size(), 1u);
}

TEST_F(PhotoPanel, ARefusedAlbumAsksForTheSettings) {
    auto& gallery = world.engine().Service<GalleryService>();
    gallery.SetPermission(GalleryMediaType::Image, GalleryPermission::Denied);
    panel->PickImageOrVideo();
    EXPECT_TRUE(world.log().Contains("Permission result: Denied"));
    // The refusal shows up as a message on the hub, not as the panel's own prompt text.
    Object* dialog = panel->canSceScr->ShowingMsgClone2.live();
    ASSERT_NE(dialog, nullptr);
    auto* prompt = dialog->GetComponent<qm::PromptMsgButton>();
    EXPECT_EQ(prompt->tranStr, EventPanelPS::kNoAlbumText);
    // The button is what leads to the settings; opening the dialog alone does not count as a
    // visit.
    prompt->FuncButton->SendMessage("Press");
    EXPECT_EQ(gallery.settingsOpened(), 1);
}

}  // namespace
