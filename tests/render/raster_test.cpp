// The rasteriser's textured spans: wherever a flat quad samples its texture, the pixel holds what the
// texture gives at that pixel centre's exact position (within the rounding of 8-bit blending), however
// wide the quad is. A texture of alternating black and white texels turns any drift of the sampling
// position along a row into a large error.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/render/Rasterizer.h"

namespace rastertest {
namespace {

using namespace eng;

struct SpanCase {
    const char* name;
    int texWidth;
    float x0, x1;  // the quad's left and right edges on the 1280-pixel row
    float u0, u1;  // texture coordinates at those edges
    FilterMode filter;
    WrapMode wrap;
};
void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.name; }

// What the texture holds at texel coordinate `t` (pixel centres at i + 0.5), in exact arithmetic.
double Reference(const SpanCase& c, const Image& tex, double u) {
    const int w = c.texWidth;
    auto wrap = [&](long i) {
        if (c.wrap == WrapMode::Clamp) return static_cast<int>(std::clamp<long>(i, 0, w - 1));
        return static_cast<int>(((i % w) + w) % w);
    };
    double t = u * w;
    if (c.filter == FilterMode::Point) return tex.GetPixel(wrap(static_cast<long>(std::floor(t))), 0).r;
    t -= 0.5;
    const double f = std::floor(t), frac = t - f;
    const double a = tex.GetPixel(wrap(static_cast<long>(f)), 0).r, b = tex.GetPixel(wrap(static_cast<long>(f) + 1), 0).r;
    return a + (b - a) * frac;
}

class Spans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(Spans, EveryPixelSamplesAtItsOwnPosition) {
    const SpanCase& c = GetParam();
    Image tex(c.texWidth, 1);
    for (int x = 0; x < c.texWidth; ++x) tex.SetPixel(x, 0, x % 2 ? Color32(255, 255, 255, 255) : Color32(0, 0, 0, 255));
    Image target(1280, 1, Color32(0, 0, 255, 255));

    raster::DrawList list;
    raster::DrawState st;
    st.sampler.image = &tex;
    st.sampler.filter = c.filter;
    st.sampler.wrapU = st.sampler.wrapV = c.wrap;
    st.clip = target.bounds();
    st.area = target.bounds();
    const int state = list.AddState(st);
    auto v = [&](float x, float y, float u) {
        raster::ScreenVertex s;
        s.x = x;
        s.y = y;
        s.uv = {u, y};
        return s;
    };
    list.AddQuad(state, v(c.x0, 0, c.u0), v(c.x0, 1, c.u0), v(c.x1, 1, c.u1), v(c.x1, 0, c.u1));
    raster::Execute(list, target, nullptr, target.bounds());

    int worst = 0, worstX = -1, drawn = 0;
    for (int x = 0; x < target.width(); ++x) {
        const double centre = x + 0.5;
        if (centre < c.x0 || centre >= c.x1) {
            EXPECT_EQ(target.GetPixel(x, 0).b, 255) << "pixel " << x << " lies outside the quad";
            continue;
        }
        ++drawn;
        const double u = c.u0 + (c.u1 - c.u0) * (centre - c.x0) / (c.x1 - c.x0);
        const int diff = static_cast<int>(std::lround(std::fabs(target.GetPixel(x, 0).r - Reference(c, tex, u))));
        if (diff > worst) worst = diff, worstX = x;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LE(worst, 2) << "pixel " << worstX << " is " << worst << " units off what its position samples";
}

INSTANTIATE_TEST_SUITE_P(
    Quads, Spans,
    ::testing::Values(SpanCase{"TexelPerPixel", 1000, 100, 1100, 0, 1, FilterMode::Bilinear, WrapMode::Clamp},
                      SpanCase{"Magnified", 1000, 0, 1280, 0, 1, FilterMode::Bilinear, WrapMode::Clamp},
                      SpanCase{"Minified", 1280, 0, 1000, 0, 1, FilterMode::Bilinear, WrapMode::Clamp},
                      SpanCase{"OffPixelEdges", 640, 1.7f, 1279.f, 0, 1, FilterMode::Bilinear, WrapMode::Clamp},
                      SpanCase{"Mirrored", 900, 0, 1280, 1, 0, FilterMode::Bilinear, WrapMode::Clamp},
                      SpanCase{"Repeated", 400, 0, 1280, -1, 2, FilterMode::Bilinear, WrapMode::Repeat},
                      SpanCase{"PointFourTimes", 320, 0, 1280, 0, 1, FilterMode::Point, WrapMode::Clamp}),
    [](const auto& info) { return std::string(info.param.name); });

// A translucent colour over every destination value: each channel is round((s a + d (255 - a)) / 255),
// alpha a + round(d (255 - a) / 255), whichever way the span is blended.
TEST(Blending, ATranslucentColourBlendsEveryDestinationValueExactly) {
    struct Case {
        Color32 colour;
    };
    for (const Case& c : {Case{Color32(255, 0, 128, 1)}, Case{Color32(10, 200, 77, 128)}, Case{Color32(255, 255, 255, 254)},
                          Case{Color32(0, 0, 0, 179)}}) {
        SCOPED_TRACE("alpha " + std::to_string(c.colour.a));
        Image target(256, 1);
        for (int x = 0; x < 256; ++x) {
            const auto d = static_cast<std::uint8_t>(x);
            target.SetPixel(x, 0, Color32(d, static_cast<std::uint8_t>(255 - d), d, d));
        }
        const Image before = target;
        raster::DrawList list;
        raster::DrawState st;
        st.tint = Color(c.colour);
        st.clip = st.area = target.bounds();
        const int state = list.AddState(st);
        auto v = [](float x, float y) {
            raster::ScreenVertex s;
            s.x = x;
            s.y = y;
            return s;
        };
        list.AddQuad(state, v(0, 0), v(0, 1), v(256, 1), v(256, 0));
        raster::Execute(list, target, nullptr, target.bounds());
        const Color32 src(Color(c.colour));  // the tint as the rasteriser packs it
        const int a = src.a, ia = 255 - a;
        auto mix = [&](int s, int d) { return static_cast<int>(std::lround((s * a + d * ia) / 255.0)); };
        for (int x = 0; x < 256; ++x) {
            const Color32 d = before.GetPixel(x, 0), got = target.GetPixel(x, 0);
            const Color32 want(static_cast<std::uint8_t>(mix(src.r, d.r)), static_cast<std::uint8_t>(mix(src.g, d.g)),
                               static_cast<std::uint8_t>(mix(src.b, d.b)),
                               static_cast<std::uint8_t>(a + std::lround(d.a * ia / 255.0)));
            ASSERT_EQ(got, want) << "over destination " << x;
        }
    }
}

}  // namespace
}  // namespace rastertest
