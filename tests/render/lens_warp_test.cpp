// The lens warp against the shader it stands in for: the same picture within one unit per channel on
// a table of distortions, sizes, wraps and filters (noise pictures, where blending errors show most);
// the same opaque black where the source point lies outside; nothing written outside the rectangle;
// the map rebuilt only when the distortion or a size changes, and shared by eyes alike; and the
// distortion effect in an eye camera's chain after the colour effect, as the shaders draw it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <random>
#include <string>

#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorAdjustShader.h"
#include "platform/render/Graphics.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/LensWarp.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "support/TestWorld.h"
#include "vrview/ColorAdjustEffect.h"
#include "vrview/VRDistortSetting.h"

namespace lenswarp {
namespace {

using eng::Color32;
using eng::FilterMode;
using eng::Image;
using eng::PixelRect;
using eng::WrapMode;

const Color32 kSentinel(17, 99, 201, 77);

eng::RenderTexture* Noise(int w, int h, unsigned seed) {
    eng::RenderTexture* rt = eng::RenderTexture::Create(w, h);
    std::mt19937 rng(seed);
    std::uint8_t* p = rt->colorBuffer().data();
    for (std::size_t i = 0; i < rt->colorBuffer().byteSize(); ++i) p[i] = static_cast<std::uint8_t>(rng());
    return rt;
}

struct Mismatch {
    int worst = 0;
    int blackMissed = 0;  // the shader drew opaque black, the warp something else
    int outsideTouched = 0;
    std::string first;
};

// Compares the two targets pixel by pixel; `rect` is what both drew.
Mismatch Compare(const Image& want, const Image& got, const PixelRect& rect) {
    Mismatch m;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const Color32 a = want.GetPixel(x, y), b = got.GetPixel(x, y);
            const bool inside = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
            if (!inside) {
                if (!(b == kSentinel)) ++m.outsideTouched;
                continue;
            }
            if (a == Color32(0, 0, 0, 255) && !(b == a)) ++m.blackMissed;
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
            if (d > m.worst) {
                m.worst = d;
                m.first = "at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    return m;
}

struct WarpCase {
    const char* name;
    float distort;
    int srcW, srcH;
    PixelRect rect;      // in the target
    int targetW, targetH;
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
};
void PrintTo(const WarpCase& c, std::ostream* os) { *os << c.name; }

class LensWarpVsShader : public qmtest::WorldTest, public ::testing::WithParamInterface<WarpCase> {};

TEST_P(LensWarpVsShader, DrawsTheShadersPictureWithinOneUnit) {
    const WarpCase& c = GetParam();
    eng::LensDistortShader();
    eng::RenderTexture* src = Noise(c.srcW, c.srcH, 7);
    src->SetFilterMode(c.filter);
    src->SetWrapMode(c.wrap);
    auto mat = eng::Material::Create(eng::kLensDistortShaderName);
    const float adjust = qm::VRDistortSetting::AdjustFor(c.distort);
    mat->SetFloat("_Distort", c.distort);
    mat->SetFloat("_Adjust", adjust);

    Image want(c.targetW, c.targetH, kSentinel), got(c.targetW, c.targetH, kSentinel);
    eng::Graphics::BlitToImage(src, want, c.rect, mat.get());
    eng::LensWarp warp;
    eng::LensWarpParams p;
    p.distort = c.distort;
    p.adjust = adjust;
    p.filter = c.filter;
    p.wrap = c.wrap;
    warp.Warp(src->image(), got, c.rect, p);

    const Mismatch m = Compare(want, got, c.rect.Intersect(want.bounds()));
    EXPECT_LE(m.worst, 1) << "worst channel difference " << m.first;
    EXPECT_EQ(m.blackMissed, 0) << "pixels the shader leaves black outside the warp";
    EXPECT_EQ(m.outsideTouched, 0) << "pixels written outside the rectangle";
}

INSTANTIATE_TEST_SUITE_P(
    Table, LensWarpVsShader,
    ::testing::Values(
        // The eye of a 1920 x 1080 screen: a 960 square in the middle of the height.
        WarpCase{"Eye960Barrel", 1, 960, 960, {0, 60, 960, 960}, 1920, 1080},
        WarpCase{"None", 0, 64, 64, {0, 0, 64, 64}, 64, 64},
        WarpCase{"Mild", 0.5f, 101, 57, {3, 2, 101, 57}, 110, 64},
        WarpCase{"Strong", 3, 80, 80, {0, 0, 80, 80}, 80, 80},
        // Pincushion: the edge centres sample beyond the picture and turn black.
        WarpCase{"Pincushion", -2, 90, 70, {5, 5, 90, 70}, 100, 80},
        WarpCase{"SlightPincushion", -1, 33, 47, {0, 0, 33, 47}, 33, 47},
        // An infinite adjust: everything outside, even the centre.
        WarpCase{"InfiniteAdjust", -4, 15, 15, {0, 0, 15, 15}, 15, 15},
        // A source of another size than the rectangle, and a rectangle partly off the target.
        WarpCase{"SmallSourceLargeRect", 1, 40, 30, {0, 0, 97, 64}, 97, 64},
        WarpCase{"ClippedRect", 1, 50, 50, {-13, -7, 50, 50}, 40, 40},
        // Tiny sides: one-pixel sources have no second tap.
        WarpCase{"OnePixelSource", 1, 1, 1, {0, 0, 9, 9}, 9, 9},
        WarpCase{"OneRowSource", 0.5f, 12, 1, {0, 0, 12, 5}, 12, 5},
        WarpCase{"OnePixelRect", 1, 16, 16, {0, 0, 1, 1}, 1, 1},
        // Wrapped and point-sampled sources; a source smaller than the rectangle has its edge pixels
        // blend with the opposite (or the mirrored) edge.
        WarpCase{"Repeat", 0.25f, 13, 11, {0, 0, 31, 29}, 31, 29, FilterMode::Bilinear, WrapMode::Repeat},
        WarpCase{"Mirror", 0.25f, 13, 11, {0, 0, 31, 29}, 31, 29, FilterMode::Bilinear, WrapMode::Mirror},
        WarpCase{"Point", 1, 37, 41, {0, 0, 37, 41}, 37, 41, FilterMode::Point, WrapMode::Clamp},
        WarpCase{"PointRepeat", -1, 20, 20, {0, 0, 20, 20}, 20, 20, FilterMode::Point, WrapMode::Repeat}),
    [](const auto& info) { return std::string(info.param.name); });

using LensWarpMap = qmtest::WorldTest;

TEST_F(LensWarpMap, IsRebuiltOnlyWhenTheDistortionOrASizeChanges) {
    eng::LensDistortShader();
    auto mat = eng::Material::Create(eng::kLensDistortShaderName);
    eng::LensWarp warp;
    Image got(48, 48, kSentinel), want(48, 48, kSentinel);
    struct Step {
        const char* what;
        float distort;
        int src, rect;  // sides
        int builds;     // after the step
    };
    const Step steps[] = {
        {"first frame", 1, 32, 32, 1},     {"same again", 1, 32, 32, 1},      {"new picture", 1, 32, 32, 1},
        {"new distortion", -1, 32, 32, 2}, {"new rectangle", -1, 32, 48, 3}, {"new source size", -1, 24, 48, 4},
        {"back to a known one", 1, 32, 32, 5},
    };
    unsigned seed = 1;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        eng::RenderTexture* src = Noise(s.src, s.src, seed++);  // new pixels every step: never stale
        eng::LensWarpParams p;
        p.distort = s.distort;
        p.adjust = qm::VRDistortSetting::AdjustFor(s.distort);
        mat->SetFloat("_Distort", p.distort);
        mat->SetFloat("_Adjust", p.adjust);
        const PixelRect rect{0, 0, s.rect, s.rect};
        warp.Warp(src->image(), got, rect, p);
        eng::Graphics::BlitToImage(src, want, rect, mat.get());
        EXPECT_EQ(warp.builds(), s.builds);
        EXPECT_LE(Compare(want, got, rect).worst, 1);
    }

    // The other eye, of the same size and distortion, takes the first eye's map; when the first eye's
    // distortion changes, the other keeps drawing its own.
    eng::LensWarp other;
    eng::RenderTexture* src = Noise(32, 32, 99);
    eng::LensWarpParams p;
    p.distort = 1;
    p.adjust = qm::VRDistortSetting::AdjustFor(1);
    other.Warp(src->image(), got, {0, 0, 32, 32}, p);
    EXPECT_EQ(other.builds(), 0);
    eng::LensWarpParams q = p;
    q.distort = 0.5f;
    q.adjust = qm::VRDistortSetting::AdjustFor(0.5f);
    warp.Warp(src->image(), got, {0, 0, 32, 32}, q);
    other.Warp(src->image(), got, {0, 0, 32, 32}, p);
    mat->SetFloat("_Distort", p.distort);
    mat->SetFloat("_Adjust", p.adjust);
    eng::Graphics::BlitToImage(src, want, {0, 0, 32, 32}, mat.get());
    EXPECT_LE(Compare(want, got, {0, 0, 32, 32}).worst, 1);
    EXPECT_EQ(other.builds(), 0);
}

// One eye camera on a 64 x 48 screen: a noise picture drawn by a first effect, then the colour effect,
// then the distortion, as the eye rig orders them.
// Draws a fixed noise picture: the camera's own content.
class Picture : public eng::ImageEffect {
    QM_COMPONENT(Picture, eng::ImageEffect)
public:
    eng::RenderTexture* noise = nullptr;
    void OnRenderImage(eng::RenderTexture*, eng::RenderTexture* dst) override { eng::Graphics::Blit(noise, dst); }
};

class EyeChain : public qmtest::WorldTest {
protected:

    void SetUp() override {
        world.engine().Service<eng::RenderService>().SetScreenSize(64, 48);
        world.Build([&] {
            cam = eng::Object::Create("CameraL")->AddComponent<eng::Camera>();
            cam->rect = eng::Rect(0.25f, 0.f, 0.5f, 1.f);  // 32 x 48 at x = 16
            picture = cam->gameObject()->AddComponent<Picture>();
            colour = cam->gameObject()->AddComponent<qm::ColorAdjustEffect>();
            colour->shader = eng::ColorAdjustShader();
            colour->contrast = 0.5f;  // lifts black: shows whether colour runs before or after the warp
            colour->brightness = 1.2f;
            distort = cam->gameObject()->AddComponent<qm::VRDistortSetting>();
            eng::LensDistortShader();
            distort->mat = eng::Material::Create(eng::kLensDistortShaderName);
            distort->distort = -2;  // black beyond the warp's edges
        });
        picture->noise = Noise(32, 48, 3);
    }
    eng::Camera* cam = nullptr;
    Picture* picture = nullptr;
    qm::ColorAdjustEffect* colour = nullptr;
    qm::VRDistortSetting* distort = nullptr;
};

TEST_F(EyeChain, DrawsWhatTheShadersDrawInTheEffectOrder) {
    Image& screen = world.engine().Service<eng::RenderService>().ScreenImage();
    screen.Fill(kSentinel);
    cam->Render();
    const Image got = screen;

    // The same chain through the shaders alone.
    eng::RenderTexture* mid = eng::RenderTexture::Create(32, 48);
    eng::Graphics::Blit(picture->noise, mid, colour->_material);
    auto mat = eng::Material::Create(eng::kLensDistortShaderName);
    mat->SetFloat("_Distort", -2);
    mat->SetFloat("_Adjust", qm::VRDistortSetting::AdjustFor(-2));
    Image want(64, 48, kSentinel);
    eng::Graphics::BlitToImage(mid, want, {16, 0, 32, 48}, mat.get());
    const Mismatch m = Compare(want, got, {16, 0, 32, 48});
    EXPECT_LE(m.worst, 1) << m.first;
    EXPECT_EQ(m.blackMissed, 0);
    EXPECT_EQ(m.outsideTouched, 0);
    EXPECT_EQ(distort->mat->GetFloat("_Distort"), -2.f);
    EXPECT_FLOAT_EQ(distort->mat->GetFloat("_Adjust"), 2.f);
}

TEST_F(EyeChain, AnotherMaterialIsDrawnThroughItsOwnShader) {
    distort->mat = eng::Material::Create("Hidden/BlitCopy");
    Image target(32, 48, kSentinel);
    EXPECT_FALSE(distort->RenderInto(picture->noise, target, target.bounds()));
    EXPECT_EQ(target.GetPixel(5, 5), kSentinel);  // nothing drawn by the refused call
    colour->SetEnabled(false);
    cam->Render();
    // A plain copy: the eye shows the picture unchanged.
    Image& screen = world.engine().Service<eng::RenderService>().ScreenImage();
    EXPECT_EQ(screen.SubImage({16, 0, 32, 48}), picture->noise->image());
}

}  // namespace
}  // namespace lenswarp
