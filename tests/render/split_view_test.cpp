// The stereo scene as a person in the viewer sees it: a real clip with a different flat colour in each
// half goes through the FFmpeg backend into the stereo panel, and the screenshot shows each eye's
// viewport its own half. The lens distortion stays on: it bends the picture around the viewport's centre
// and keeps the centre in place, so the probes sit near each centre.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "media/playback/EventPanel3D.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Object.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/Canvas.h"
#include "shell/CanvasScene.h"
#include "support/ClipMaker.h"
#include "support/TestWorld.h"

namespace splitview {
namespace {

using qm::EventPanel3D;
using qm::EventPanelBase;
using qmtest::Halves;

constexpr int kScreenW = 640, kScreenH = 360;

enum class Tone { Red, Blue, Other };

Tone ToneOf(eng::Color32 c) {
    if (c.r > 180 && c.g < 70 && c.b < 70) return Tone::Red;
    if (c.b > 180 && c.r < 70 && c.g < 70) return Tone::Blue;
    return Tone::Other;
}

std::string Str(eng::Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

struct SplitCase {
    const char* name;
    int width, height;
    Halves halves;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class SplitView : public qmtest::WorldTest, public ::testing::WithParamInterface<SplitCase> {
protected:
    eng::Object* root = nullptr;
    EventPanel3D* panel = nullptr;
    qm::CanvasScene* hub = nullptr;

    void SetUp() override {
        world.engine().Service<eng::ScreenService>().SetSize(kScreenW, kScreenH);
        ASSERT_NE(eng::Compositor::Install(), nullptr);
        ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneralLR"));
        root = eng::Object::Find("CanvasScene");
        ASSERT_NE(root, nullptr);
        panel = root->child(0)->GetComponent<EventPanel3D>();
        ASSERT_NE(panel, nullptr);
        hub = panel->canSceScr.get();
        ASSERT_NE(hub, nullptr);
        world.Run(0.6);  // the panel's start routine waits half a second
    }

    // A split clip in the test folder, loaded into slot 0 as the menus do; true once its first frame
    // is on the eye material and the loading overlay is gone.
    bool Play(const qmtest::ClipSpec& spec) {
        const std::string path = world.folder() + "/split.mp4";
        const std::string made = qmtest::MakeClip(path, spec);
        EXPECT_EQ(made, "");
        if (!made.empty()) return false;
        root->child(0)->SendMessage("LoadMovie", path);
        eng::VideoPlayer* player = panel->mediaPlayer[0].get();
        for (int i = 0; i < 64; ++i) {
            world.Step();
            const bool shown = player->IsPlaying() && player->GetTexture() &&
                               panel->Screen3DMats[0]->mainTexture() == player->GetTexture();
            if (shown && EventPanelBase::TempPath[0] == path && !hub->LoadingVoideoClone) return true;
        }
        ADD_FAILURE() << "the clip did not come up; loading overlay " << static_cast<bool>(hub->LoadingVoideoClone)
                      << ", playing " << player->IsPlaying();
        return false;
    }

    // Four probes diagonally around the viewport's centre: clear of the lens cross and of the start
    // countdown drawn there, well inside the screen.
    static std::vector<eng::Color32> Probes(const eng::Image& shot, const eng::Rect& vp) {
        const float cx = vp.x + vp.width / 2, cy = vp.y + vp.height / 2, d = 0.14f * std::min(vp.width, vp.height);
        std::vector<eng::Color32> out;
        for (auto [dx, dy] : {std::pair{-d, -d}, {d, -d}, {-d, d}, {d, d}})
            out.push_back(shot.GetPixel(static_cast<int>(cx + dx), static_cast<int>(cy + dy)));
        return out;
    }

    // Pixels of the viewport in the tone.
    static int Count(const eng::Image& shot, const eng::Rect& vp, Tone tone) {
        int n = 0;
        for (int y = static_cast<int>(vp.y); y < static_cast<int>(vp.y + vp.height); ++y)
            for (int x = static_cast<int>(vp.x); x < static_cast<int>(vp.x + vp.width); ++x)
                n += ToneOf(shot.GetPixel(x, y)) == tone;
        return n;
    }
};

// The left eye gets the first half (left, or top), the right eye the second (right, or bottom).
TEST_P(SplitView, EachEyeShowsItsHalfOfTheFrame) {
    const SplitCase& c = GetParam();
    qmtest::ClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.frames = 60;
    spec.halves = c.halves;
    spec.first = {255, 0, 0};
    spec.second = {0, 0, 255};
    ASSERT_TRUE(Play(spec));

    const eng::Image shot = eng::ScreenCapture::CaptureScreenshotAsImage();
    ASSERT_EQ(shot.width(), kScreenW);
    const eng::Rect left = hub->camL->pixelRect(), right = hub->camR->pixelRect();
    ASSERT_LE(left.x + left.width, right.x + 1) << "the left eye's viewport lies left of the right eye's";
    struct Eye {
        const char* name;
        eng::Rect vp;
        Tone want, other;
    };
    for (const Eye& eye : {Eye{"left eye", left, Tone::Red, Tone::Blue}, Eye{"right eye", right, Tone::Blue, Tone::Red}}) {
        for (eng::Color32 p : Probes(shot, eye.vp))
            EXPECT_EQ(ToneOf(p), eye.want) << eye.name << " shows " << Str(p) << " near its centre";
        EXPECT_EQ(Count(shot, eye.vp, eye.other), 0) << eye.name << " shows some of the other eye's half";
    }
}

// Everything a camera draws stays inside its viewport: with the head turned down, the screens sink to
// the bottom of the eye views, and nothing of the picture shows outside them (the strips above and below
// the eyes), while inside each eye it still does. The overlay buttons are switched off to leave what the
// cameras draw.
TEST_P(SplitView, NothingOfThePictureShowsOutsideTheEyeViewports) {
    const SplitCase& c = GetParam();
    qmtest::ClipSpec spec;
    spec.width = c.width;
    spec.height = c.height;
    spec.frames = 60;
    spec.halves = c.halves;
    spec.first = {255, 0, 0};
    spec.second = {0, 0, 255};
    ASSERT_TRUE(Play(spec));
    const eng::Quaternion down = eng::Quaternion::Euler(-25, 0, 0);
    world.engine().Service<eng::InputService>().SetGyroAttitude(down);
    world.engine().Service<eng::XRFacilityService>().SetHeadRotation(down);
    world.Run(0.5);
    for (eng::Object* o : world.engine().RootObjects())
        for (eng::Canvas* canvas : o->GetComponentsInChildren<eng::Canvas>())
            if (canvas->renderMode() == eng::Canvas::RenderMode::ScreenSpaceOverlay) canvas->SetEnabled(false);

    const eng::Image shot = eng::ScreenCapture::CaptureScreenshotAsImage();
    const eng::Rect left = hub->camL->pixelRect(), right = hub->camR->pixelRect();
    ASSERT_GT(left.y, 0) << "the eye viewports leave strips above and below them";
    EXPECT_GT(Count(shot, left, Tone::Red), 0) << "the left eye still shows its half";
    EXPECT_GT(Count(shot, right, Tone::Blue), 0) << "the right eye still shows its half";
    auto inside = [](const eng::Rect& r, int x, int y) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    int outside = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (!inside(left, x, y) && !inside(right, x, y) && ToneOf(shot.GetPixel(x, y)) != Tone::Other &&
                outside++ == 0)
                firstX = x, firstY = y;
    EXPECT_EQ(outside, 0) << "picture pixels outside the eye viewports, the first at (" << firstX << ", " << firstY
                          << ") of " << Str(shot.GetPixel(std::max(firstX, 0), std::max(firstY, 0)));
}

INSTANTIATE_TEST_SUITE_P(Clips, SplitView,
                         ::testing::Values(SplitCase{"SideBySide", 640, 180, Halves::LeftRight},
                                           SplitCase{"OverUnderSquare", 320, 360, Halves::TopBottom},
                                           SplitCase{"OverUnderTall", 180, 400, Halves::TopBottom}),  // 180 wide: rows go through the decoder's padded buffer
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace splitview
