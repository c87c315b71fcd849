// The real flat scene "SceneGeneral" as the phone shows it at 1280 x 720: a loaded picture with the
// button captions over it, the error overlay's grey file name in the eye views (with the eye's colour
// effect turned to black), and the green-screen material showing what lies behind the picture. Also the
// drawing threads: a lowered thread count holds.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "media/playback/EventPanel.h"
#include "platform/device/Gallery.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/ScreenCapture.h"
#include "render/CompositorFixture.h"
#include "shell/CanvasScene.h"
#include "shell/Menu.h"
#include "vrview/ColorAdjustEffect.h"

namespace rendertest {
namespace {

const Color32 kOrange(230, 120, 20, 255);

bool Bright(Color32 c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }

PixelRect Pixels(const Rect& r) { return PixelRect::FromRect(r).Intersect({0, 0, kW, kH}); }

class SceneGeneralRender : public CompositorTest {
protected:
    void SetUp() override {
        CompositorTest::SetUp();
        ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneral"));
        world.Run(1.0);  // start-up: the start panel goes, the eye viewports are placed
        Object* root = Object::Find("CanvasScene");
        ASSERT_NE(root, nullptr);
        hub = root->GetComponent<qm::CanvasScene>();
        panel = root->child(0)->GetComponent<qm::EventPanel>();
        ASSERT_NE(hub, nullptr);
        ASSERT_NE(panel, nullptr);
    }

    // A PNG in the phone's storage, loaded into the current slot through the panel's message.
    void LoadPicture(const Image& picture) {
        eng::EncodedImage png = ImageCodec::EncodePNG(picture);
        ASSERT_TRUE(png.ok()) << png.error;
        std::string path = Gallery::PhoneStorage() + "DCIM/picture.png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.bytes.data()), static_cast<std::streamsize>(png.bytes.size()));
        panel->gameObject()->SendMessage("GetTexture2D", path);
        world.Step();
        for (int i = 0; i < 128 && hub->LoadingVoideoClone; ++i) world.Step();
        ASSERT_FALSE(hub->LoadingVoideoClone) << "the picture did not finish loading";
        ASSERT_EQ(qm::EventPanelBase::TempPath[0], path);
    }
    RawImage* PictureImage() const {
        for (RawImage* r : panel->mediaPlayer[0]->gameObject()->GetComponents<RawImage>())
            if (!dynamic_cast<DisplayUGUI*>(r)) return r;
        return nullptr;
    }

    qm::CanvasScene* hub = nullptr;
    qm::EventPanel* panel = nullptr;
};

// A caption is light ink inside its button, centred on it, and none leaks around it.
void ExpectCaption(const Image& shot, Object* button) {
    ASSERT_NE(button, nullptr);
    SCOPED_TRACE(button->name());
    PixelRect rect = Pixels(button->rectTransform()->WorldRect());
    ASSERT_FALSE(rect.empty());
    Found ink = Find(shot, Bright, rect);
    EXPECT_GT(ink.count, 100);
    EXPECT_NEAR(ink.box.x + ink.box.width / 2.0, rect.x + rect.width / 2.0, 4);
    EXPECT_NEAR(ink.box.y + ink.box.height / 2.0, rect.y + rect.height / 2.0, 6);
    PixelRect around = Pixels(Rect(rect.x - 12.f, rect.y - 12.f, rect.width + 24.f, rect.height + 24.f));
    EXPECT_EQ(Find(shot, Bright, around).count, ink.count);
}

TEST_F(SceneGeneralRender, ThePictureFillsTheScreenUnderTheButtonCaptions) {
    LoadPicture(Image(320, 180, kOrange));
    Image shot = ScreenCapture::CaptureScreenshotAsImage();
    EXPECT_EQ(Str(shot.GetPixel(kW / 2, kH / 2)), Str(kOrange));
    Found picture = Find(shot, Is(kOrange));
    EXPECT_EQ(picture.box.x, 0);
    EXPECT_EQ(picture.box.width, kW) << "a 16:9 picture is zoomed to fill the 16:9 screen";
    ExpectCaption(shot, Object::Find("OpenMenu"));

    hub->OnOpenMenu(0);
    world.Step(2);
    ASSERT_TRUE(hub->menuScrClone);
    Transform* close = hub->menuScrClone->transform()->Find("Close");
    ASSERT_NE(close, nullptr);
    ExpectCaption(ScreenCapture::CaptureScreenshotAsImage(), close->gameObject());
}

// The error overlay lies on the world canvas, which the cameras draw: each eye shows it at its centre,
// the file name in grey under the white title. The eye's colour effect at brightness 0 blacks out its
// eye only.
TEST_F(SceneGeneralRender, TheErrorOverlayShowsTheGreyFileNameInEachEye) {
    hub->LoadingVoideoShow(false, true, "Loading Error!\n<color=#CACACA>a.mp4</color>");
    world.Step();
    ASSERT_TRUE(hub->FormatErrorClone);
    Camera* eyes[2] = {hub->camL.live(), hub->camR.live()};
    ASSERT_NE(eyes[0], nullptr);
    ASSERT_NE(eyes[1], nullptr);
    const Color32 grey(0xCA, 0xCA, 0xCA, 255);
    auto seen = [](Camera* eye) {
        Texture2D* t = ScreenCapture::CaptureCamera(*eye, kW, kH);  // the eye's rect as on the screen
        return t ? t->image() : Image();
    };
    for (Camera* eye : eyes) {
        SCOPED_TRACE(eye->gameObject()->name());
        PixelRect view = Pixels(eye->pixelRect());
        Image img = seen(eye);
        ASSERT_FALSE(img.empty());
        Found name = Find(img, Is(grey), view), title = Find(img, Is(kWhite), view);
        EXPECT_GT(name.count, 40);
        EXPECT_GT(title.count, 40);
        EXPECT_NEAR(name.box.x + name.box.width / 2.0, view.x + view.width / 2.0, 8);
        EXPECT_LE(name.box.y + name.box.height, title.box.y + 2) << "the file name is the lower line";
    }

    auto* colour = eyes[0]->gameObject()->GetComponent<qm::ColorAdjustEffect>();
    ASSERT_NE(colour, nullptr);
    colour->brightness = 0;
    colour->SetEnabled(true);
    PixelRect left = Pixels(eyes[0]->pixelRect()), right = Pixels(eyes[1]->pixelRect());
    Image dark = seen(eyes[0]);
    EXPECT_EQ(Find(dark, [](Color32 c) { return !SameRgb(c, kBlack); }, left).count, 0);
    EXPECT_GT(Find(seen(eyes[1]), Is(grey), right).count, 40);
}

// A green-screen picture: left half the key colour, right half red. Keyed, where it showed green the
// screen shows what it shows without the picture, pixel for pixel; the red stays.
TEST_F(SceneGeneralRender, TheGreenScreenMaterialShowsWhatIsBehindTheKeyColour) {
    Image picture(320, 180, kRed);
    picture.Fill(PixelRect{0, 0, 160, 180}, kGreen);
    LoadPicture(picture);
    Image plain = ScreenCapture::CaptureScreenshotAsImage();
    std::vector<std::pair<int, int>> green, red;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            if (plain.GetPixel(x, y) == kGreen) green.push_back({x, y});
            if (plain.GetPixel(x, y) == kRed) red.push_back({x, y});
        }
    ASSERT_GT(green.size(), 300000u);
    ASSERT_GT(red.size(), 300000u);

    panel->SwitchGreenMR(nullptr);
    ASSERT_TRUE(panel->isGreenMR[0]);
    Image keyed = ScreenCapture::CaptureScreenshotAsImage();
    PictureImage()->SetEnabled(false);
    Image behind = ScreenCapture::CaptureScreenshotAsImage();
    ASSERT_NE(behind.GetPixel(green[0].first, green[0].second), kGreen);
    long differ = 0, notRed = 0;
    for (auto [x, y] : green) differ += keyed.GetPixel(x, y) == behind.GetPixel(x, y) ? 0 : 1;
    for (auto [x, y] : red) notRed += keyed.GetPixel(x, y) == kRed ? 0 : 1;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(notRed, 0);
}

// ---- Drawing threads ----

// Once made, the pool's threads stay; a lower count must still keep the extra ones out of the work.
TEST(DrawingThreads, ALoweredCountLimitsTheThreadsThatTakeTasks) {
    raster::Workers& workers = raster::Workers::Shared();
    const int before = workers.threads();
    std::mutex m;
    std::set<std::thread::id> ids;
    auto threadsUsed = [&] {
        ids.clear();
        workers.Run(64, [&](int) {
            {
                std::lock_guard<std::mutex> lock(m);
                ids.insert(std::this_thread::get_id());
            }
            volatile double sink = 0;  // long enough a task for every awake thread to take some
            for (int i = 0; i < 100000; ++i) sink = sink + i;
        });
        return ids.size();
    };
    workers.SetThreads(8);
    threadsUsed();
    workers.SetThreads(2);
    EXPECT_LE(threadsUsed(), 2u);
    workers.SetThreads(before);
}

}  // namespace
}  // namespace rendertest
