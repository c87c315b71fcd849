// The eye cameras' screen effects: the colour effect's parameters and its pass-through without a usable
// shader, the lens distortion's parameters and its copy without a material, and the two shaders.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorAdjustShader.h"
#include "platform/render/Graphics.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/Material.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "support/TestWorld.h"
#include "vrview/ColorAdjustEffect.h"
#include "vrview/PostEffectBase.h"
#include "vrview/VRDistortSetting.h"

namespace {

using eng::Color;
using eng::Object;

// The three channels differ, so a mixed-up channel or a wrong saturation step changes the sampled
// colour instead of cancelling out.
const Color kBackground(0.4f, 0.6f, 0.2f, 1);

// An 8 x 8 screen and one full-screen camera that renders its background colour.
class EffectsTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        world.engine().Service<eng::RenderService>().SetScreenSize(8, 8);
        world.Build([&] {
            cam = Object::Create("CameraL")->AddComponent<eng::Camera>();
            cam->backgroundColor = kBackground;
        });
    }
    // Rendering is what runs the effects, so some tests call this for its side effect and ignore
    // the colour. The background is uniform, so one inner pixel stands for the whole 8 x 8 screen.
    Color Rendered() {
        cam->Render();
        return Color(world.engine().Service<eng::RenderService>().ScreenImage().GetPixel(3, 4));
    }
    eng::Camera* cam = nullptr;
};

void ExpectColor(const Color& got, const Color& want) {
    const float tol = 1.5f / 255;
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// ---- Colour ----

struct ColourCase {
    const char* name;
    float brightness, contrast, saturation;
    Color expected;  // from the background (0.4, 0.6, 0.2)
};

class ColourAdjust : public EffectsTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourAdjust, SetsTheThreeParametersAndDrawsThroughTheShader) {
    const ColourCase& c = GetParam();
    auto* effect = cam->gameObject()->AddComponent<qm::ColorAdjustEffect>();
    effect->shader = eng::ColorAdjustShader();
    effect->brightness = c.brightness;
    effect->contrast = c.contrast;
    effect->saturation = c.saturation;
    ExpectColor(Rendered(), c.expected);
    // Checked after Rendered(), since the material is made while rendering. ASSERT ends the test
    // here on null, before the lines below dereference it.
    ASSERT_NE(effect->_material, nullptr);
    EXPECT_EQ(effect->_material->shaderName(), eng::kColorAdjustShaderName);
    EXPECT_EQ(effect->_material->GetFloat("_Brightness"), c.brightness);
    EXPECT_EQ(effect->_material->GetFloat("_Contrast"), c.contrast);
    EXPECT_EQ(effect->_material->GetFloat("_Saturation"), c.saturation);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ColourAdjust,
    ::testing::Values(ColourCase{"Neutral", 1, 1, 1, kBackground},
                      ColourCase{"HalfBright", 0.5f, 1, 1, {0.2f, 0.3f, 0.1f, 1}},
                      ColourCase{"Grey", 1, 1, 0, {0.52866f, 0.52866f, 0.52866f, 1}},
                      // Spread around mid grey, clamped at black.
                      ColourCase{"DoubleContrast", 1, 2, 1, {0.3f, 0.7f, 0.f, 1}},
                      ColourCase{"Bright", 3, 1, 1, {1, 1, 0.6f, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, ColourEffectPassesThroughWithoutAUsableShader) {
    auto* effect = cam->gameObject()->AddComponent<qm::ColorAdjustEffect>();
    effect->brightness = 0.5f;
    ExpectColor(Rendered(), kBackground);  // no shader set
    EXPECT_EQ(effect->_material, nullptr);

    // The effect now holds a shader and still must not make a material, which separates this case
    // from the one with no shader set.
    eng::Shaders::SetSupported(eng::kColorAdjustShaderName, false);
    effect->shader = eng::ColorAdjustShader();
    ExpectColor(Rendered(), kBackground);  // the device cannot run it
    EXPECT_EQ(effect->_material, nullptr);

    eng::Shaders::SetSupported(eng::kColorAdjustShaderName, true);
    ExpectColor(Rendered(), {0.2f, 0.3f, 0.1f, 1});  // asked again: made once it can run
    // Remembers the address so that the next render can show the material is reused, not made
    // afresh for each frame.
    const eng::Material* made = effect->_material.get();
    Rendered();
    EXPECT_EQ(effect->_material.get(), made);
}

// Either effect would leave a trace if it ran: the colour effect would halve the background and
// make its material, and the distortion, which has no material here, would log a line with its
// name.
TEST_F(EffectsTest, DisabledEffectsAreSkipped) {
    auto* colour = cam->gameObject()->AddComponent<qm::ColorAdjustEffect>();
    colour->shader = eng::ColorAdjustShader();
    colour->brightness = 0.5f;
    colour->SetEnabled(false);
    auto* distort = cam->gameObject()->AddComponent<qm::VRDistortSetting>();
    distort->SetEnabled(false);
    ExpectColor(Rendered(), kBackground);
    EXPECT_EQ(colour->_material, nullptr);
    EXPECT_FALSE(world.log().Contains("VRDistortSetting"));
}

// ---- Lens distortion ----

TEST(VRDistortAdjust, FollowsTheSignOfTheDistortion) {
    struct Case {
        float distort, adjust;
    };
    // The expected values follow 1 / (1 + d / 2) for positive d and 1 / (1 + d / 4) for negative
    // d. So 0.5 gives 1 / 1.25 = 0.8 and -2 gives 1 / 0.5 = 2; the two halves meet at 1 for d = 0.
    for (Case c : {Case{1, 1 / 1.5f}, Case{-2, 2}, Case{0, 1}, Case{0.5f, 0.8f}, Case{-1, 1 / 0.75f}}) {
        SCOPED_TRACE(c.distort);
        EXPECT_FLOAT_EQ(qm::VRDistortSetting::AdjustFor(c.distort), c.adjust);
    }
}

TEST_F(EffectsTest, DistortionSetsItsParametersOnTheMaterial) {
    auto* effect = cam->gameObject()->AddComponent<qm::VRDistortSetting>();
    effect->mat = eng::Material::Create(eng::kLensDistortShaderName);
    // The result is discarded, because the material refers to this shader by its name and not
    // through the returned value.
    eng::LensDistortShader();
    EXPECT_EQ(effect->distort, 1.f);
    Rendered();
    EXPECT_EQ(effect->mat->GetFloat("_Distort"), 1.f);
    EXPECT_FLOAT_EQ(effect->mat->GetFloat("_Adjust"), 1 / 1.5f);
    // Changing the field is enough: the parameters are written again on the next render, so no
    // other call is needed to pass them on.
    effect->distort = -2;
    Rendered();
    EXPECT_EQ(effect->mat->GetFloat("_Distort"), -2.f);
    EXPECT_FLOAT_EQ(effect->mat->GetFloat("_Adjust"), 2.f);
}

TEST_F(EffectsTest, DistortionWithoutAMaterialCopiesAndLogsOnce) {
    cam->gameObject()->AddComponent<qm::VRDistortSetting>();
    for (int i = 0; i < 3; ++i) ExpectColor(Rendered(), kBackground);
    world.Step(2);  // the render phase of real frames too
    // Three direct renders and two stepped frames find no material, yet one line is logged in
    // total. The camera name in it comes from SetUp.
    EXPECT_EQ(world.log().Count("ddd VRDistortSetting: no distortion material on CameraL"), 1);
}

// ---- The shaders ----

// A 15 x 15 picture (pixel 7 is the exact centre) whose red channel is x / 14 and green y / 14.
eng::RenderTexture* Ramp() {
    eng::RenderTexture* rt = eng::RenderTexture::Create(15, 15);
    // A pixel's colour tells where it was sampled from: red 0.5 means column 7, red 1 means column
    // 14. The checks on the distorted picture read positions back this way.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x) rt->colorBuffer().SetPixel(x, y, eng::Color32(Color(x / 14.f, y / 14.f, 0, 1)));
    return rt;
}

TEST_F(EffectsTest, DistortionShaderKeepsTheCentreAndPullsTheEdgesIn) {
    eng::LensDistortShader();
    eng::RenderTexture* src = Ramp();
    eng::RenderTexture* dst = eng::RenderTexture::Create(15, 15);
    auto mat = eng::Material::Create(eng::kLensDistortShaderName);

    eng::Graphics::Blit(src, dst, mat);  // no parameters: no distortion
    EXPECT_EQ(dst->colorBuffer(), src->colorBuffer());

    mat->SetFloat("_Distort", 1);
    mat->SetFloat("_Adjust", qm::VRDistortSetting::AdjustFor(1));
    eng::Graphics::Blit(src, dst, mat);
    const eng::Image& out = dst->colorBuffer();
    // The centre stays; the middle of the right edge samples well inside.
    EXPECT_EQ(out.GetPixel(7, 7), src->colorBuffer().GetPixel(7, 7));
    // Undistorted, this pixel has red 1. The two bounds put the sampled column between 7 and about
    // 13.3, so it moved inwards but did not collapse onto the centre.
    EXPECT_LT(Color(out.GetPixel(14, 7)).r, 0.95f);
    EXPECT_GT(Color(out.GetPixel(14, 7)).r, 0.5f);
    // Corners stay near the corners: the picture still fills the square.
    EXPECT_GT(Color(out.GetPixel(14, 14)).r, 0.9f);

    // The same material is used again, so both parameters have to be overwritten; a leftover
    // _Adjust from the run with distortion 1 would not match.
    mat->SetFloat("_Distort", -2);
    mat->SetFloat("_Adjust", qm::VRDistortSetting::AdjustFor(-2));
    eng::Graphics::Blit(src, dst, mat);
    // Pincushion: near the middle of the right edge it samples beyond the picture.
    EXPECT_EQ(dst->colorBuffer().GetPixel(14, 7), eng::Color32(Color::black()));
    EXPECT_EQ(dst->colorBuffer().GetPixel(7, 7), src->colorBuffer().GetPixel(7, 7));

    mat->SetFloat("_Distort", -4);  // an infinite _Adjust gives black, not a fault
    // For -4 the negative half of the formula is 1 / (1 - 4 / 4), a division by zero, which is
    // where the infinity comes from.
    mat->SetFloat("_Adjust", qm::VRDistortSetting::AdjustFor(-4));
    eng::Graphics::Blit(src, dst, mat);
    EXPECT_EQ(dst->colorBuffer().GetPixel(7, 7), eng::Color32(Color::black()));
}

TEST_F(EffectsTest, ColourShaderReadsUnsetParametersAsOne) {
    eng::RenderTexture* src = Ramp();
    eng::RenderTexture* dst = eng::RenderTexture::Create(15, 15);
    auto mat = std::make_shared<eng::Material>(eng::ColorAdjustShader());
    // No parameter was set on this material. If they were read as 0, brightness alone would turn
    // the picture black, so the exact match over the whole ramp shows that they count as 1.
    eng::Graphics::Blit(src, dst, mat);
    EXPECT_EQ(dst->colorBuffer(), src->colorBuffer());
    EXPECT_TRUE(eng::Shaders::Has(eng::kColorAdjustShaderName));
    EXPECT_TRUE(eng::Shaders::Has(eng::kLensDistortShaderName));
}

}  // namespace
