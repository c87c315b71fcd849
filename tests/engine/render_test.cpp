// The CPU render layer: images, textures and their lifetime, materials and shaders, blits, render
// texture temporaries, cameras and image effects.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

using namespace eng;

namespace {

// One sixty-fourth is exact in binary, so the time handed to Engine::Step carries no rounding.
constexpr double kFrame = 1.0 / 64.0;

// gtest builds a fresh fixture for each test, so log and engine start anew each time. The log
// capture is declared before the engine and is therefore constructed first and destroyed after it;
// keep that order if messages from engine start-up or shutdown matter to a test.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture() { Log::SetEcho(false); }
    LogCapture log;
    Engine engine;
};
// Suites by area, sharing the fixture.
class RenderTextures : public RenderFixture {};
class RenderBlit : public RenderFixture {};
class RenderTemporaries : public RenderFixture {};
class RenderCamera : public RenderFixture {};
class RenderMaterial : public RenderFixture {};

// The three-argument form is opaque: these compare equal to pixels whose alpha is 255.
const Color32 kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kWhite(255, 255, 255);

// 2x2: bottom row red, green; top row blue, white.
Texture2D* Checker(const std::string& name = "checker") {
    // The texture is left with its default wrap and filter modes. The tiling test counts on that
    // default wrapping round, since it sets the filter mode but no wrap mode.
    Texture2D* t = Texture2D::Create(2, 2, name);
    t->SetPixels32({kRed, kGreen, kBlue, kWhite});
    // Until this call the colours sit in the texture's writable pixels, and image(), which blits
    // and samplers read, does not show them.
    t->Apply();
    return t;
}

// Turns a pixel into text so that several can be joined and compared in one expectation, with a
// failure that prints the channel values.
std::string Str(Color32 c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Pixels of an image as rows from the bottom.
std::vector<std::vector<Color32>> Rows(const Image& img) {
    // One row per y is made up front so that rows[y] is valid while pixels are appended; an image
    // of height 0 gives an empty result.
    std::vector<std::vector<Color32>> rows(img.height());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) rows[y].push_back(img.GetPixel(x, y));
    return rows;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Image

TEST(RenderImage, RefusesBadSizesSafely) {
    // This suite has no fixture, so the echo has to be turned off here.
    Log::SetEcho(false);
    struct Case {
        int w, h;
        bool ok;
    };
    // The limit is 16384 per side and is checked from both sides: 16384x1 is accepted, 16385x1 and
    // 1x16385 are not. Zero and negative sides are refused too.
    for (Case c : {Case{0, 4, false}, Case{4, 0, false}, Case{-3, 4, false}, Case{16385, 1, false},
                   Case{1, 16385, false}, Case{16384, 1, true}, Case{3, 5, true}}) {
        // A capture per case, so that a refusal logged for an earlier size cannot satisfy or spoil
        // the check for this one.
        LogCapture log;
        Image img(c.w, c.h);
        EXPECT_EQ(!img.empty(), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(log.Contains("refused size"), !c.ok) << c.w << "x" << c.h;
        if (c.ok) {
            // Four bytes a pixel, so 3x5 gives 60. The cast comes first so that the whole product
            // is computed as size_t rather than int.
            EXPECT_EQ(img.byteSize(), static_cast<std::size_t>(c.w) * c.h * 4);
        } else {
            // A refused image is 0x0 and still has to take every call below: reads give
            // transparent black and writes do nothing.
            EXPECT_EQ(img.width(), 0);
            EXPECT_EQ(img.GetPixel(0, 0), Color32(0, 0, 0, 0));
            img.SetPixel(0, 0, kRed);  // ignored, no crash
            img.Fill(kRed);
            EXPECT_EQ(img.SampleBilinear({0.5f, 0.5f}, WrapMode::Clamp, WrapMode::Clamp), Color::clear());
        }
    }
    // A refused reset keeps what was there.
    Image img(2, 2, kRed);
    // Reset reports the refusal through its result and must check the size before it touches the
    // pixels, or the red 2x2 image would be lost.
    EXPECT_FALSE(img.Reset(-1, 2));
    EXPECT_EQ(img.width(), 2);
    EXPECT_EQ(img.GetPixel(1, 1), kRed);
}

TEST(RenderImage, PointSamplingWrapsPerMode) {
    // A 4x1 strip: pixel i has red = 10 * (i + 1). v = 0 is the bottom row.
    Image strip(4, 1);
    // Reds run 10, 20, 30, 40. None is 0, so a read that fell outside the strip and gave an empty
    // pixel could not pass for pixel 0.
    for (int i = 0; i < 4; ++i) strip.SetPixel(i, 0, Color32(static_cast<std::uint8_t>(10 * (i + 1)), 0, 0));
    struct Case {
        float u;
        WrapMode mode;
        int pixel;
    };
    // The pixel is the wrapped u times 4, rounded down. Repeat keeps the fraction: 2.6 becomes
    // 0.6, then 2.4, pixel 2. Mirror runs back on odd repeats: 1.3 becomes 0.7, then 2.8, pixel 2,
    // and -0.3 becomes 0.3, pixel 1. Clamp at exactly 1 would give 4, one past the end, and must
    // stay at 3. The value 1e30 does not fit an int, so it has to be clamped before it is
    // converted.
    const Case cases[] = {
        {0.1f, WrapMode::Repeat, 0},   {0.9f, WrapMode::Repeat, 3},  {1.1f, WrapMode::Repeat, 0},
        {-0.1f, WrapMode::Repeat, 3},  {2.6f, WrapMode::Repeat, 2},  {1.1f, WrapMode::Clamp, 3},
        {-5.f, WrapMode::Clamp, 0},    {1.f, WrapMode::Clamp, 3},    {1.1f, WrapMode::Mirror, 3},
        {1.3f, WrapMode::Mirror, 2},   {-0.1f, WrapMode::Mirror, 0}, {-0.3f, WrapMode::Mirror, 1},
        {2.1f, WrapMode::Mirror, 0},   {1e30f, WrapMode::Clamp, 3},
    };
    for (const Case& c : cases) {
        // The strip is one pixel high, so v = 0.5 is the middle of its single row and only u
        // decides the result.
        Color got = strip.SamplePoint({c.u, 0.5f}, c.mode, WrapMode::Clamp);
        EXPECT_EQ(Color32(got).r, 10 * (c.pixel + 1)) << "u=" << c.u << " mode=" << static_cast<int>(c.mode);
    }
}

TEST(RenderImage, BilinearBlendsBetweenPixelCentresAndVZeroIsTheBottomRow) {
    Image img(2, 2);
    // Red depends only on x and green only on y, so the horizontal and the vertical blend weights
    // can be read from separate channels. With two pixels a side the centres lie at 0.25 and 0.75.
    img.SetPixel(0, 0, Color32(0, 0, 0, 255));
    img.SetPixel(1, 0, Color32(200, 0, 0, 255));
    img.SetPixel(0, 1, Color32(0, 100, 0, 255));
    img.SetPixel(1, 1, Color32(200, 100, 0, 255));
    // At pixel centres the pixel itself; halfway between centres the average.
    EXPECT_EQ(Color32(img.SampleBilinear({0.25f, 0.25f}, WrapMode::Clamp, WrapMode::Clamp)), Color32(0, 0, 0, 255));
    EXPECT_EQ(Color32(img.SampleBilinear({0.75f, 0.75f}, WrapMode::Clamp, WrapMode::Clamp)), Color32(200, 100, 0, 255));
    // Halfway in x but on the lower row's centre in y: red is the average of 0 and 200, and green
    // stays 0.
    EXPECT_EQ(Color32(img.SampleBilinear({0.5f, 0.25f}, WrapMode::Clamp, WrapMode::Clamp)), Color32(100, 0, 0, 255));
    EXPECT_EQ(Color32(img.SampleBilinear({0.5f, 0.5f}, WrapMode::Clamp, WrapMode::Clamp)), Color32(100, 50, 0, 255));
    // Repeat blends the edge with the opposite side; clamp does not.
    EXPECT_EQ(Color32(img.SampleBilinear({0.f, 0.25f}, WrapMode::Repeat, WrapMode::Clamp)).r, 100);
    // u = 0 lies half a pixel left of the first centre, so two neighbours count equally. Under
    // Repeat the left one is pixel 1, giving (200 + 0) / 2 = 100; under Clamp it is pixel 0 again,
    // giving 0.
    EXPECT_EQ(Color32(img.SampleBilinear({0.f, 0.25f}, WrapMode::Clamp, WrapMode::Clamp)).r, 0);
}

TEST(RenderImage, CopyRectClipsAndFlipsKeepPixels) {
    // Each pixel stores its own x in red and y in green, so a copied pixel tells where it came
    // from.
    Image src(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) src.SetPixel(x, y, Color32(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0));
    Image dst(3, 3, kWhite);
    // A 3x3 block from (2,2): only 2x2 of it exists; placed at (-1, 0): one column falls off the left.
    dst.CopyRect(src, {2, 2, 3, 3}, -1, 0);
    // The source is cut to x 2..3 and y 2..3, which lands on x -1..0 and y 0..1. Source column 2
    // falls off the left edge, so column 3 arrives at x = 0.
    EXPECT_EQ(dst.GetPixel(0, 0), Color32(3, 2, 0));
    EXPECT_EQ(dst.GetPixel(0, 1), Color32(3, 3, 0));
    // Places whose source was clipped away keep their old colour; they are not cleared.
    EXPECT_EQ(dst.GetPixel(1, 0), kWhite);
    EXPECT_EQ(dst.GetPixel(0, 2), kWhite);

    // Overlapping copy within one image behaves as if through a copy.
    Image row(4, 1);
    for (int x = 0; x < 4; ++x) row.SetPixel(x, 0, Color32(static_cast<std::uint8_t>(x), 0, 0));
    // Shifts three pixels right by one. Copying left to right in place would read pixels already
    // overwritten and smear pixel 0 across the row, giving 0, 0, 0 instead of 0, 1, 2.
    row.CopyRect(row, {0, 0, 3, 1}, 1, 0);
    EXPECT_EQ(Str(row.GetPixel(1, 0)) + Str(row.GetPixel(2, 0)) + Str(row.GetPixel(3, 0)),
              Str(Color32(0, 0, 0)) + Str(Color32(1, 0, 0)) + Str(Color32(2, 0, 0)));

    // The block holds source x 1..2 and y 1..2. Its corner starts as (1,1); the vertical flip
    // brings the upper row down, giving (1,2), and the horizontal flip then brings the right
    // column over, giving (2,2).
    Image sub = src.SubImage({1, 1, 2, 2});
    EXPECT_EQ(sub.GetPixel(0, 0), Color32(1, 1, 0));
    sub.FlipVertical();
    EXPECT_EQ(sub.GetPixel(0, 0), Color32(1, 2, 0));
    sub.FlipHorizontal();
    EXPECT_EQ(sub.GetPixel(0, 0), Color32(2, 2, 0));
}

// ---------------------------------------------------------------------------------------------------
// Textures: lifetime, Apply, unloading

TEST_F(RenderTextures, DestroyedTextureHandlesReadFalseAtOnceAndTheSweepFreesIt) {
    Texture2D* tex = Checker();
    Ref<Texture> handle(tex);
    TextureRef<Texture2D> counted(tex);
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(tex);
    // The two counted holders are the TextureRef and the material. A plain Ref only watches the
    // texture and adds nothing to the count.
    EXPECT_EQ(tex->referenceCount(), 2);

    // Destroying works in two stages: from here the handles read false, but the object stays in
    // memory until the next engine step frees it.
    Destroy(tex);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(counted);
    EXPECT_TRUE(handle == nullptr);
    EXPECT_EQ(mat->mainTexture(), nullptr);  // a destroyed texture is no texture
    EXPECT_EQ(handle->name(), "checker");     // still readable until the sweep
    // The list of live textures drops it at once, without waiting for the sweep.
    EXPECT_TRUE(RenderAssets::LiveTextures().empty());

    engine.Step(kFrame);
    EXPECT_EQ(handle.get(), nullptr);
    // Once the object is freed, going through the handle throws instead of following a dead
    // pointer.
    EXPECT_THROW(handle->name(), MissingReference);
    counted.Reset();  // uncounting a freed texture is harmless
    // The material was never told to drop the texture, so its release also happens after the
    // texture is gone and must cope with that.
    mat.reset();
    Destroy(handle);  // and so is destroying it again
}

TEST_F(RenderTextures, SamplersSeePixelsOnlyAfterApply) {
    Texture2D* tex = Texture2D::Create(2, 1, "t");
    tex->SetPixel(0, 0, Color::red());
    EXPECT_EQ(tex->GetPixel(0, 0), Color::red());
    // SetPixel and GetPixel work on the writable pixels, while image() is the copy that samplers
    // read. It stays at zero until Apply.
    EXPECT_EQ(tex->image().GetPixel(0, 0), Color32(0, 0, 0, 0));
    tex->Apply();
    EXPECT_EQ(tex->image().GetPixel(0, 0), kRed);

    // Wrong counts and blocks outside are refused whole.
    tex->SetPixels(std::vector<Color>(3, Color::blue()));
    // The block starts at x = 1 and is 2 wide in a texture 2 wide, so its second pixel is outside.
    // Nothing is written, not even the pixel at x = 1 that would fit. The call before it brings 3
    // colours for 2 pixels.
    tex->SetPixels(1, 0, 2, 1, {Color::blue(), Color::blue()});
    EXPECT_EQ(tex->GetPixel(1, 0), Color::clear());
    EXPECT_EQ(log.Count("nothing set") + log.Count("is not inside"), 2);

    EXPECT_FALSE(tex->LoadImage({1, 2, 3}));  // no decoder installed yet
    EXPECT_TRUE(log.Contains("no image decoder"));
    Texture2D::SetImageDecoder([](const std::vector<std::uint8_t>& bytes, Image& out) {
        if (bytes.size() != 1) return false;
        out.Reset(3, 2);
        out.Fill(Color32(bytes[0], 0, 0));
        return true;
    });
    EXPECT_FALSE(tex->LoadImage({1, 2}));
    // A failed decode leaves the texture at its old size.
    EXPECT_EQ(tex->width(), 2);
    EXPECT_TRUE(tex->LoadImage({77}));
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->image().GetPixel(2, 1), Color32(77, 0, 0));  // applied by the load
    // The decoder is set through a static call and not on one texture, so it is removed again;
    // this test itself starts by expecting that none is installed.
    Texture2D::SetImageDecoder(nullptr);
}

TEST_F(RenderTextures, UnloadUnusedFreesOnlyUnreferencedFlaggedTextures) {
    Texture2D* loose = Checker("loose");
    Texture2D* inMaterial = Checker("inMaterial");
    Texture2D* inSprite = Checker("inSprite");
    Texture2D* unflagged = Checker("unflagged");
    // Only flagged textures may be unloaded. The fourth stays unflagged and must survive although
    // nothing refers to it.
    for (Texture2D* t : {loose, inMaterial, inSprite}) t->SetUnloadable(true);
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(inMaterial);
    auto instance = std::make_shared<Material>(*mat);  // a copy counts too
    auto sprite = Sprite::Create(inSprite, Rect(0, 0, 2, 2), {0.5f, 0.5f});
    ASSERT_NE(sprite, nullptr);
    // Refs do not count as use, so they can watch the textures without keeping them loaded.
    Ref<Texture> hLoose(loose), hMat(inMaterial), hSprite(inSprite), hUnflagged(unflagged);

    // Just "loose" goes: it is flagged and has no counted holder. The others are held by a
    // material and its copy, held by a sprite, or not flagged.
    EXPECT_EQ(RenderAssets::UnloadUnused(), 1);
    EXPECT_FALSE(hLoose);
    EXPECT_TRUE(hMat && hSprite && hUnflagged);

    mat.reset();
    EXPECT_EQ(RenderAssets::UnloadUnused(), 0);  // the instance still holds it
    // The copy was the last holder of inMaterial, and the sprite below is the last holder of
    // inSprite, so the next unload finds two.
    instance->SetMainTexture(nullptr);
    sprite.reset();
    EXPECT_EQ(RenderAssets::UnloadUnused(), 2);
    EXPECT_FALSE(hMat);
    EXPECT_FALSE(hSprite);
    EXPECT_TRUE(hUnflagged);
    engine.Step(kFrame);
    // Unloading follows the same two stages as Destroy: the handle reads false at once, and its
    // pointer becomes null at the step.
    EXPECT_EQ(hMat.get(), nullptr);
}

TEST_F(RenderTextures, SpriteRefusesRectsOutsideItsTexture) {
    Texture2D* tex = Texture2D::Create(8, 4, "atlas");
    // x 4 plus width 5 reaches 9 in a texture 8 wide. An empty rect and a null texture are refused
    // in the same way, each with its own log entry.
    EXPECT_EQ(Sprite::Create(tex, Rect(4, 0, 5, 4), {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Sprite::Create(tex, Rect(0, 0, 0, 4), {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Sprite::Create(nullptr, Rect(0, 0, 1, 1), {0.5f, 0.5f}), nullptr);
    EXPECT_EQ(log.Count("Sprite::Create"), 3);
    auto s = Sprite::Create(tex, Rect(4, 2, 4, 2), {0.25f, 1.f});
    ASSERT_NE(s, nullptr);
    // The rect is divided by the texture's size: 4/8, 2/4, 4/8, 2/4. The pivot is a fraction of
    // the sprite's own rect, so (0.25, 1) of 4x2 is pixel (1, 2).
    EXPECT_EQ(s->uvRect(), Rect(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(s->pivotPixels(), Vector2(1, 2));
}

// ---------------------------------------------------------------------------------------------------
// Materials, shaders, blits

TEST_F(RenderBlit, BlitAppliesMainTextureTilingAndOffset) {
    Texture2D* tex = Checker();
    // Point filtering makes each result one exact source colour, so rows can be compared for
    // equality.
    tex->SetFilterMode(FilterMode::Point);
    RenderTexture* dst = RenderTexture::Create(4, 4, "dst");
    auto mat = Material::Create("Unlit/Texture");

    struct Case {
        Vector2 scale, offset;
        std::vector<std::vector<Color32>> rows;  // from the bottom
    };
    // A target pixel x samples u = (x + 0.5) / 4 * scale + offset. With scale 2, x = 0 gives 0.25
    // (red), x = 1 gives 0.75 (green), and x = 2 gives 1.25, which wraps to red. An offset of 0.5
    // turns the first into 0.75, so the row starts with green.
    const Case cases[] = {
        // Tiling 2 repeats the 2x2 texture twice each way.
        {{2, 2}, {0, 0},
         {{kRed, kGreen, kRed, kGreen}, {kBlue, kWhite, kBlue, kWhite}, {kRed, kGreen, kRed, kGreen},
          {kBlue, kWhite, kBlue, kWhite}}},
        // Offset by half the texture shifts by one source pixel (wrapping round).
        {{2, 2}, {0.5f, 0},
         {{kGreen, kRed, kGreen, kRed}, {kWhite, kBlue, kWhite, kBlue}, {kGreen, kRed, kGreen, kRed},
          {kWhite, kBlue, kWhite, kBlue}}},
        // No tiling: each source pixel covers 2x2 destination pixels.
        {{1, 1}, {0, 0},
         {{kRed, kRed, kGreen, kGreen}, {kRed, kRed, kGreen, kGreen}, {kBlue, kBlue, kWhite, kWhite},
          {kBlue, kBlue, kWhite, kWhite}}},
    };
    for (const Case& c : cases) {
        mat->SetMainTextureScale(c.scale);
        mat->SetMainTextureOffset(c.offset);
        Graphics::Blit(tex, dst, mat);
        EXPECT_EQ(Rows(dst->image()), c.rows) << "scale " << c.scale.x << " offset " << c.offset.x;
    }
    // A blit leaves its destination as the active render texture. Code that later reads from the
    // active target has to allow for that.
    EXPECT_EQ(RenderTexture::active(), dst);

    // Bilinear filtering lands on pixel centres at these uvs, so tiling stays exact.
    tex->SetFilterMode(FilterMode::Bilinear);
    mat->SetMainTextureScale({2, 2});
    mat->SetMainTextureOffset({0, 0});
    Graphics::Blit(tex, dst, mat);
    EXPECT_EQ(Rows(dst->image()), cases[0].rows);

    // _Color tints.
    mat->SetColor(Color(1, 0, 0, 1));
    Graphics::Blit(tex, dst, mat);
    EXPECT_EQ(dst->image().GetPixel(3, 3), kRed);  // white * red
    EXPECT_EQ(dst->image().GetPixel(1, 0), Color32(0, 0, 0, 255));  // green * red
}

TEST_F(RenderBlit, RegisteredShaderReadsMaterialPropertiesAndPass) {
    Shaders::Register("Test/Scale", [](const ShaderContext& ctx, Vector2 uv) {
        // The gain multiplies alpha as well, which is why alpha is set back to 1 below. Blue is
        // overwritten to show which pass ran.
        Color c = ctx.SampleMain(uv) * ctx.GetFloat("_Gain", 1.f);
        c.b = ctx.pass == 1 ? 1.f : 0.f;
        c.a = 1;
        return c;
    });
    Image grey(1, 1, Color32(100, 100, 100));
    Texture2D* src = Texture2D::Create(1, 1, "grey");
    src->SetPixels32({Color32(100, 100, 100)});
    src->Apply();
    RenderTexture* dst = RenderTexture::Create(2, 2);
    Material mat("Test/Scale");
    Graphics::Blit(src, dst, &mat);
    EXPECT_EQ(dst->image().GetPixel(0, 0), Color32(100, 100, 0));  // _Gain unset: its default
    mat.SetFloat("_Gain", 2.f);
    Graphics::Blit(src, dst, &mat, 1);
    // Red and green are 100 * 2 = 200; blue is 255 because this blit asked for pass 1.
    EXPECT_EQ(dst->image().GetPixel(1, 1), Color32(200, 200, 255));

    // A blit reading its own target reads it as it was.
    mat.SetFloat("_Gain", 0.5f);
    // The target holds (200, 200, 255) from the blit before. Halving gives 100, and the default
    // pass 0 sets blue to 0.
    Graphics::Blit(dst, dst, &mat);
    EXPECT_EQ(dst->image().GetPixel(0, 1), Color32(100, 100, 0));
}

TEST_F(RenderBlit, BlitWithoutAUsableShaderCopiesWithScaling) {
    Texture2D* tex = Texture2D::Create(2, 1, "ramp");
    tex->SetPixels32({Color32(0, 0, 0), Color32(200, 0, 0)});
    tex->Apply();
    // Clamp keeps the ends pure. If the texture repeated, the first pixel would take a quarter of
    // the opposite end and read 50 instead of 0.
    tex->SetWrapMode(WrapMode::Clamp);
    RenderTexture* dst = RenderTexture::Create(4, 1);

    Graphics::Blit(tex, dst);
    std::vector<int> reds;
    for (int x = 0; x < 4; ++x) reds.push_back(dst->image().GetPixel(x, 0).r);
    // The four target centres fall at source positions -0.25, 0.25, 0.75 and 1.25, counted from
    // the first pixel's centre. The outer two clamp to 0 and 200; the inner two blend to 50 and
    // 150.
    EXPECT_EQ(reds, (std::vector<int>{0, 50, 150, 200}));

    // The last argument marks the shader as unsupported. It is still registered, so Find returns
    // it, but a blit must not run it.
    Shaders::Register("Test/Unsupported", [](const ShaderContext&, Vector2) { return Color::green(); }, false);
    EXPECT_FALSE(Shader::Find("Test/Unsupported")->isSupported());
    Material unsupported("Test/Unsupported");
    Material missing(std::string("Test/NoSuchShader"));
    // Blue is in neither the source nor the shader, so leftover pixels cannot be taken for a fresh
    // copy.
    dst->colorBuffer().Fill(kBlue);
    Graphics::Blit(tex, dst, &unsupported);
    Graphics::Blit(tex, dst, &unsupported);
    EXPECT_EQ(dst->image().GetPixel(3, 0).r, 200);  // copied, not green
    EXPECT_EQ(log.Count("'Test/Unsupported' is not supported"), 1);  // once, not per frame
    Graphics::Blit(tex, dst, &missing);
    EXPECT_TRUE(log.Contains("'Test/NoSuchShader' is not registered"));
    // Using an unknown name in a material must not register it: the lookup still finds nothing.
    EXPECT_EQ(Shader::Find("Test/NoSuchShader"), nullptr);
}

TEST_F(RenderMaterial, SharedMaterialVersusRendererInstance) {
    auto shared = Material::Create("Unlit/Texture");
    shared->SetName("Glass");
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    ra->SetSharedMaterial(shared);
    rb->SetSharedMaterial(shared);

    shared->SetColor(Color::red());  // the shared one: everyone sees it
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::red());

    // The first call to material() copies the shared material and puts the copy in the renderer's
    // slot, so even reading through it separates this renderer from the others.
    auto own = ra->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Glass (Instance)");
    EXPECT_EQ(own->color(), Color::red());  // starts as a copy
    EXPECT_EQ(ra->material(), own);         // made once
    EXPECT_EQ(ra->sharedMaterial(), own);   // and it is what the renderer now draws with
    own->SetColor(Color::blue());
    // A property that exists only on the copy shows that the two keep separate property sets, not
    // just separate values.
    own->SetFloat("_Only", 1.f);
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_FALSE(shared->HasProperty("_Only"));
    EXPECT_EQ(rb->sharedMaterial(), shared);

    shared->SetColor(Color::green());
    EXPECT_EQ(own->color(), Color::blue());  // the instance no longer follows

    ra->SetSharedMaterial(shared);  // back to the shared one; a new instance next time
    EXPECT_EQ(ra->sharedMaterial(), shared);
    // own still keeps the first instance alive, so the new one cannot have the same address by
    // chance.
    EXPECT_NE(ra->material(), own);

    // A renderer with no material gives none.
    EXPECT_EQ(Object::Create("c")->AddComponent<MeshRenderer>()->material(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Render texture temporaries and read-back

TEST_F(RenderTemporaries, TemporariesAreReusedByPoolAndCleared) {
    RenderTexture* a = RenderTexture::GetTemporary(8, 8);
    RenderTexture* b = RenderTexture::GetTemporary(8, 8);
    EXPECT_NE(a, b);
    // Dirtied before it is released, so that the check after reuse proves the clearing.
    a->colorBuffer().Fill(kRed);
    RenderTexture::ReleaseTemporary(a);
    // A free texture of the same size is handed out again, as the same object.
    EXPECT_EQ(RenderTexture::GetTemporary(8, 8), a);
    EXPECT_EQ(a->image().GetPixel(0, 0), Color32(0, 0, 0, 0));
    EXPECT_NE(RenderTexture::GetTemporary(4, 8), b);  // another size is another texture

    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(b);
    EXPECT_TRUE(log.Contains("released twice"));
    // Textures made with Create are not the pool's to take back; releasing one is logged.
    RenderTexture::ReleaseTemporary(RenderTexture::Create(8, 8, "own"));
    EXPECT_TRUE(log.Contains("is not a temporary"));

    // The pool keeps a few free ones and destroys the rest.
    std::vector<Ref<RenderTexture>> many;
    // All are taken before any is released, so none can be a reuse of another and the pool gets
    // more free ones than it may keep.
    for (int i = 0; i < RenderTexture::kPoolKeep + 3; ++i) many.emplace_back(RenderTexture::GetTemporary(2, 2));
    for (auto& r : many) RenderTexture::ReleaseTemporary(r.get());
    int alive = 0;
    // A destroyed texture's Ref reads false, so the survivors are counted without touching the
    // others.
    for (auto& r : many) alive += r ? 1 : 0;
    EXPECT_LE(alive, RenderTexture::kPoolKeep);
}

TEST_F(RenderTemporaries, ReadPixelsCopiesASubRectOfTheActiveTarget) {
    RenderTexture* rt = RenderTexture::Create(4, 4, "source");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            rt->colorBuffer().SetPixel(x, y, Color32(static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 10), 0));
    Texture2D* shot = Texture2D::Create(3, 3, "shot");
    // ReadPixels takes its pixels from whichever target is active, so this must come before it.
    RenderTexture::SetActive(rt);
    // Source x 1..3, y 2..3 goes to x 0..2, y 1..2. So (0,1) receives source (1,2), which is
    // (10,20), and (2,2) receives source (3,3), which is (30,30). Row 0 is not written.
    shot->ReadPixels(Rect(1, 2, 3, 2), 0, 1);
    RenderTexture::SetActive(nullptr);
    EXPECT_EQ(shot->GetPixel(0, 1), Color(Color32(10, 20, 0)));
    EXPECT_EQ(shot->GetPixel(2, 2), Color(Color32(30, 30, 0)));
    EXPECT_EQ(shot->GetPixel(0, 0), Color::clear());  // outside the copied rows
    EXPECT_EQ(shot->image().GetPixel(0, 1), Color32(0, 0, 0, 0));  // not applied yet
    shot->Apply();
    EXPECT_EQ(shot->image().GetPixel(2, 2), Color32(30, 30, 0));

    // With none active it reads the screen.
    auto& service = engine.Service<RenderService>();
    service.SetScreenSize(4, 2);
    service.ScreenImage().Fill(kGreen);
    shot->ReadPixels(Rect(0, 0, 1, 1), 2, 0);
    EXPECT_EQ(shot->GetPixel(2, 0), Color::green());
}

// ---------------------------------------------------------------------------------------------------
// Cameras and image effects

namespace {

// Applies a per-pixel operation src -> dst and records that it ran.
class OpEffect : public ImageEffect {
    QM_COMPONENT(OpEffect, ImageEffect)
public:
    std::string label;
    // Borrowed from the test, which sets it before the first frame and keeps the vector alive
    // while effects run.
    std::vector<std::string>* ran = nullptr;
    std::function<Color32(Color32)> op;
    bool fail = false;
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        // Recorded before the throw, so a failing effect still appears in the list.
        ran->push_back(label);
        // Thrown before anything is written to dst, so the effect leaves no output of its own.
        if (fail) throw std::runtime_error("effect broke");
        for (int y = 0; y < src->height(); ++y)
            for (int x = 0; x < src->width(); ++x) dst->colorBuffer().SetPixel(x, y, op(src->image().GetPixel(x, y)));
    }
};

// Doubling and adding ten give different results in a different order, so the final red value
// shows the order. Red must stay below 128 here, as the cast would wrap it.
Color32 Twice(Color32 c) { return Color32(static_cast<std::uint8_t>(c.r * 2), c.g, c.b, c.a); }
Color32 PlusTen(Color32 c) { return Color32(static_cast<std::uint8_t>(c.r + 10), c.g, c.b, c.a); }

}  // namespace

TEST_F(RenderCamera, CameraClearsItsRectDrawsThenRunsEnabledEffectsInOrder) {
    auto& service = engine.Service<RenderService>();
    service.SetScreenSize(8, 4);
    service.ScreenImage().Fill(kBlue);
    std::vector<PixelRect> drawn;
    // The hook runs after the clear and before the effects. It marks one pixel at the corner of
    // the camera's rect, so that drawn content can be told from the background.
    service.DrawCameraContent = [&](Camera&, Image& target, const PixelRect& rect) {
        drawn.push_back(rect);
        target.SetPixel(rect.x, rect.y, Color32(1, 0, 0, 255));
    };

    Object* camObj = Object::Create("cam");
    auto* cam = camObj->AddComponent<Camera>();
    cam->rect = Rect(0.5f, 0, 0.5f, 1);  // the right half
    cam->backgroundColor = Color(Color32(20, 0, 0, 255));
    std::vector<std::string> ran;
    auto add = [&](const std::string& label, Color32 (*op)(Color32)) {
        auto* e = camObj->AddComponent<OpEffect>();
        e->label = label;
        e->ran = &ran;
        e->op = op;
        return e;
    };
    add("twice", Twice);
    OpEffect* off = add("off", PlusTen);
    OpEffect* broken = add("broken", PlusTen);
    add("plusTen", PlusTen);
    off->SetEnabled(false);
    // The throw must not stop the chain: the next effect still runs, and works on the picture as
    // it was before the broken one.
    broken->fail = true;

    engine.Step(kFrame);
    EXPECT_EQ(ran, (std::vector<std::string>{"twice", "broken", "plusTen"}));
    EXPECT_TRUE(log.Contains("effect broke"));
    ASSERT_EQ(drawn.size(), 1u);
    // Half of an 8 wide screen: x = 0.5 * 8 = 4 and width 4, over the full height of 4.
    EXPECT_EQ(drawn[0], (PixelRect{4, 0, 4, 4}));
    const Image& screen = service.ScreenImage();
    EXPECT_EQ(screen.GetPixel(3, 0), kBlue);           // outside the camera's rect: untouched
    EXPECT_EQ(screen.GetPixel(5, 2).r, 20 * 2 + 10);   // twice then plus ten (not (20 + 10) * 2)
    EXPECT_EQ(screen.GetPixel(4, 0).r, 1 * 2 + 10);    // on top of what the hook drew

    // Effects on a disabled camera do not run; a camera rendering to a texture leaves the screen.
    ran.clear();
    RenderTexture* target = RenderTexture::Create(2, 2, "target");
    cam->targetTexture = target;
    cam->rect = Rect(0, 0, 1, 1);
    engine.Step(kFrame);
    // The hook marks only (0,0) of the target, so (1,1) is background put through both working
    // effects: 20 * 2 + 10 = 50.
    EXPECT_EQ(target->image().GetPixel(1, 1).r, 50);
    EXPECT_EQ(screen.GetPixel(5, 2).r, 50);  // unchanged from the last frame
    cam->SetEnabled(false);
    engine.Step(kFrame);
    // The list was cleared before the texture frame, which added twice, broken and plusTen. The
    // frame with the camera off adds nothing.
    EXPECT_TRUE(ran.size() == 3u);  // only the frame before
}

TEST_F(RenderCamera, CamerasRenderInDepthOrderAndMainIsTheTaggedOne) {
    auto& service = engine.Service<RenderService>();
    service.SetScreenSize(4, 4);
    Object* back = Object::Create("back");
    Object* front = Object::Create("front");
    Object* dead = Object::Create("dead");
    // The front camera is added first, so sorting by creation would give the wrong order; depth
    // has to decide.
    auto* cFront = front->AddComponent<Camera>();
    auto* cBack = back->AddComponent<Camera>();
    auto* cDead = dead->AddComponent<Camera>();
    cFront->depth = 1;
    cBack->depth = -1;
    // Without a clear of its own, the front camera leaves the back camera's picture wherever it
    // draws nothing.
    cFront->clearFlags = CameraClearFlags::Nothing;
    cFront->rect = Rect(0, 0, 0.5f, 0.5f);
    front->SetTag("MainCamera");
    dead->SetTag("MainCamera");
    std::vector<std::string> order;
    service.DrawCameraContent = [&](Camera& c, Image& target, const PixelRect& rect) {
        order.push_back(c.name());
        if (&c == cFront) target.Fill(rect, kGreen);
    };
    // Both front and dead carry the main tag. The destroyed camera has to drop out of main and
    // allCameras at once, before any step.
    Destroy(dead);
    EXPECT_EQ(Camera::main(), cFront);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cBack, cFront}));
    // cDead may still be read here because no step has swept it yet; after the Step below the
    // pointer must not be used.
    EXPECT_EQ(cDead->isActiveAndEnabled(), false);
    engine.Step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"back", "front"}));
    EXPECT_EQ(service.ScreenImage().GetPixel(0, 0), kGreen);
    // (3,3) is outside the front camera's lower left 2x2 quarter, so it shows the back camera's
    // clear colour.
    EXPECT_EQ(service.ScreenImage().GetPixel(3, 3), Color32(cBack->backgroundColor));
    front->SetActive(false);
    // The back camera is still active but has no tag, and it is not used as a substitute.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCamera, ProjectionMapsForwardToTheCentreAndBack) {
    auto& service = engine.Service<RenderService>();
    service.SetScreenSize(1920, 1080);
    Object* o = Object::Create("cam");
    auto* cam = o->AddComponent<Camera>();
    // The angle is the full vertical one: the top edge checked below lies at half of it, 30
    // degrees.
    cam->fieldOfView = 60;
    struct Case {
        Vector3 position, euler;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}}, {{1, 2, 3}, {0, 90, 0}}, {{-4, 0, 1}, {30, -45, 10}}};
    for (const Case& c : cases) {
        o->transform()->SetPosition(c.position);
        o->transform()->SetEulerAngles(c.euler);
        Vector3 fwd = o->transform()->forward();
        Vector3 ahead = c.position + fwd * 10.f;
        Vector3 s = cam->WorldToScreenPoint(ahead);
        EXPECT_NEAR(s.x, 960.f, 1e-2f);
        EXPECT_NEAR(s.y, 540.f, 1e-2f);
        // z is the depth in world units along the view direction, not a normalised value.
        EXPECT_NEAR(s.z, 10.f, 1e-4f);

        Ray ray = cam->ScreenPointToRay({960, 540, 0});
        EXPECT_NEAR(Vector3::Angle(ray.direction, fwd), 0.f, 1e-2f);
        // The ray starts on the near plane, not at the camera's own position.
        EXPECT_NEAR(Vector3::Distance(ray.origin, c.position + fwd * cam->nearClipPlane), 0.f, 1e-4f);

        // The top edge of the view at distance 10 is 10 * tan(30 degrees) up.
        Vector3 top = ahead + o->transform()->up() * (10.f * std::tan(30.f * Mathf::Deg2Rad));
        EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 1080.f, 1e-1f);
        // Screen to world and back.
        Vector3 p = cam->ScreenToWorldPoint({100, 900, 7});
        Vector3 back = cam->WorldToScreenPoint(p);
        EXPECT_NEAR(back.x, 100.f, 1e-2f);
        EXPECT_NEAR(back.y, 900.f, 1e-2f);
        // A ray through a corner passes through the world point seen there.
        Ray corner = cam->ScreenPointToRay({100, 900, 0});
        // The ray's origin and p lie on the same line from the camera, so their difference must
        // run along the ray. This also holds off the centre, where the ray is not parallel to
        // forward.
        Vector3 toP = p - corner.origin;
        EXPECT_NEAR(Vector3::Angle(toP, corner.direction), 0.f, 1e-2f);
    }

    // The pixel rect follows the viewport rect and the screen.
    cam->rect = Rect(0.25f, 0, 0.5f, 0.5f);
    // 0.25 * 1920 = 480, 0.5 * 1920 = 960 and 0.5 * 1080 = 540. SetPixelRect goes the other way
    // and writes the fractions back to rect.
    EXPECT_EQ(cam->pixelRect(), Rect(480, 0, 960, 540));
    cam->SetPixelRect(Rect(0, 0, 960, 1080));
    EXPECT_EQ(cam->rect, Rect(0, 0, 0.5f, 1));
    // Viewport coordinates are relative to the camera's own rect. The rect now covers the left
    // half of the screen, yet a point straight ahead is still at 0.5, not at 0.25.
    Vector3 v = cam->WorldToViewportPoint(o->transform()->position() + o->transform()->forward());
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
}
