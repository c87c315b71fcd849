/*
 * Draws triangles into an RGBA8 image in software, in two phases. A DrawList first collects states
 * and triangles, cutting and snapping each triangle and setting it up as integer edge functions
 * and attribute planes. Execute then sorts the triangles into bands of rows and runs the bands on
 * the shared Workers, where RasterTri walks the rows and picks a loop that suits the state. Bands
 * own separate rows and keep list order, so pixels need no locks and later triangles land over
 * earlier ones. A state has to be in the list before Execute meets a triangle that names it.
 */
#include "platform/render/Rasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace eng::raster {

namespace {

constexpr int kSub = 256;           // sub-pixel steps per pixel
// In sub-pixels this is 2^28, so a difference of two coordinates stays within 2^29 and a product
// of two differences within 2^58, which fits std::int64_t.
constexpr float kMaxCoord = 1 << 20;  // flat vertices beyond this are clipped first (fixed point stays exact)
// For a viewport 1000 pixels wide starting at 0 the cuts fall at x = -3500 and x = 4500, so a
// triangle that reaches a little past the picture is not cut at its edge.
constexpr float kGuard = 8.f;       // guard band in NDC: clip-space triangles are cut to |x|, |y| <= 8 w
constexpr int kBandRows = 16;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    // C++ division drops the fraction toward zero, so a negative quotient with a remainder needs
    // one less: -7 / 2 gives -3, but the floor is -4.
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Perspective-divided attributes that interpolate linearly on the screen.
struct Lin {
    float x, y, z, q, u, v, s, t;
};

// Under perspective uv and st do not change linearly over the screen, but their products with q =
// 1 / w do, so those are what gets interpolated. A w of zero counts as 1 to avoid the division.
Lin ToLin(const ScreenVertex& p) {
    float q = p.w != 0.f ? 1.f / p.w : 1.f;
    return {p.x, p.y, p.z, q, p.uv.x * q, p.uv.y * q, p.st.x * q, p.st.y * q};
}

ScreenVertex FromLin(const Lin& l) {
    float w = l.q != 0.f ? 1.f / l.q : 1.f;
    ScreenVertex p;
    p.x = l.x;
    p.y = l.y;
    p.z = l.z;
    p.w = w;
    p.uv = {l.u * w, l.v * w};
    p.st = {l.s * w, l.t * w};
    return p;
}

Lin LerpLin(const Lin& a, const Lin& b, float f) {
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f, a.q + (b.q - a.q) * f,
            a.u + (b.u - a.u) * f, a.v + (b.v - a.v) * f, a.s + (b.s - a.s) * f, a.t + (b.t - a.t) * f};
}

ClipVertex LerpClip(const ClipVertex& a, const ClipVertex& b, float f) {
    ClipVertex r;
    r.position = Vector4::LerpUnclamped(a.position, b.position, f);
    r.uv = a.uv + (b.uv - a.uv) * f;
    r.st = a.st + (b.st - a.st) * f;
    return r;
}

// One Sutherland-Hodgman step: keeps the part where dist(v) >= 0.
template <class V, class D, class L>
void ClipPolygon(std::vector<V>& poly, D dist, L lerp) {
    if (poly.empty()) return;
    std::vector<V> out;
    out.reserve(poly.size() + 2);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const V& a = poly[i];
        const V& b = poly[(i + 1) % poly.size()];
        float da = dist(a), db = dist(b);
        if (da >= 0) out.push_back(a);
        // The two distances differ in sign here, so da - db is not zero. With da = 3 and db = -1
        // the cut lies 3 / 4 of the way from a to b.
        if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    poly.swap(out);
}

// ---- Sampling ----

inline std::uint32_t Load(const std::uint8_t* base, int width, int x, int y) {
    std::uint32_t p;
    std::memcpy(&p, base + (static_cast<std::size_t>(y) * width + x) * 4, 4);
    return p;
}

// Packed RGBA lerp with f in 0..256.
inline std::uint32_t Lerp32(std::uint32_t p, std::uint32_t q, std::uint32_t f) {
    std::uint32_t g = 256 - f;
    // Red and blue share one word, 16 bits apart. A weighted sum is at most 255 * 256 = 65280, so
    // neither spills into the other: 100 and 200 at f = 64 give 32000 >> 8 = 125.
    std::uint32_t rb = (((p & 0x00FF00FFu) * g + (q & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = (((p >> 8) & 0x00FF00FFu) * g + ((q >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

inline float Bound(float f) {
    if (!(f > -1e7f)) return -1e7f;  // NaN too
    return f < 1e7f ? f : 1e7f;
}

inline int Wrap(int i, int size, WrapMode m) { return (i >= 0 && i < size) ? i : WrapIndex(i, size, m); }

struct FastSampler {
    const std::uint8_t* base = nullptr;
    int w = 0, h = 0;
    bool point = false;
    WrapMode wu = WrapMode::Clamp, wv = WrapMode::Clamp;
    float sx = 1, sy = 1, ox = 0, oy = 0;

    explicit FastSampler(const Sampler& s) {
        if (s.image && !s.image->empty()) {
            base = s.image->data();
            w = s.image->width();
            h = s.image->height();
        }
        point = s.filter == FilterMode::Point;
        wu = s.wrapU;
        wv = s.wrapV;
        sx = s.scale.x;
        sy = s.scale.y;
        ox = s.offset.x;
        oy = s.offset.y;
    }

    std::uint32_t operator()(float u, float v) const {
        if (!base) return 0xFFFFFFFFu;
        float fu = Bound((u * sx + ox) * w), fv = Bound((v * sy + oy) * h);
        if (point) {
            int x = Wrap(static_cast<int>(std::floor(fu)), w, wu);
            int y = Wrap(static_cast<int>(std::floor(fv)), h, wv);
            return Load(base, w, x, y);
        }
        // Texel i has its centre at i + 0.5, so half a texel is taken off to find the pair around
        // the point: u = 0.5 on 4 texels, unscaled, gives 1.5, which is texels 1 and 2 at equal
        // weight.
        fu -= 0.5f;
        fv -= 0.5f;
        float flx = std::floor(fu), fly = std::floor(fv);
        int x0 = static_cast<int>(flx), y0 = static_cast<int>(fly);
        // Weights are cut down to steps of 1/256. Rounding in the subtraction can give a full 256,
        // which Lerp32 takes as the second colour alone.
        auto fx = static_cast<std::uint32_t>((fu - flx) * 256.f);
        auto fy = static_cast<std::uint32_t>((fv - fly) * 256.f);
        int xa, xb, ya, yb;
        if (x0 >= 0 && x0 + 1 < w) {
            xa = x0;
            xb = x0 + 1;
        } else {
            xa = WrapIndex(x0, w, wu);
            xb = WrapIndex(x0 + 1, w, wu);
        }
        if (y0 >= 0 && y0 + 1 < h) {
            ya = y0;
            yb = y0 + 1;
        } else {
            ya = WrapIndex(y0, h, wv);
            yb = WrapIndex(y0 + 1, h, wv);
        }
        std::uint32_t bottom = Lerp32(Load(base, w, xa, ya), Load(base, w, xb, ya), fx);
        std::uint32_t top = Lerp32(Load(base, w, xa, yb), Load(base, w, xb, yb), fx);
        return Lerp32(bottom, top, fy);
    }
};

// out[i] = Lerp32(a[i], b[i], f) for n pixels (four at a time where the machine has SSE2: each 16-bit
// lane holds one channel's weighted sum, at most 255 * 256).
void LerpRows(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t f, std::uint32_t* out, int n) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i wa = _mm_set1_epi16(static_cast<short>(256 - f)), wb = _mm_set1_epi16(static_cast<short>(f));
    const __m128i zero = _mm_setzero_si128();
    auto half = [&](__m128i p, __m128i q) {
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wa), _mm_mullo_epi16(q, wb)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i * 4));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i * 4));
        const __m128i lo = half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(q, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(q, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) {
        std::uint32_t p, q;
        std::memcpy(&p, a + i * 4, 4);
        std::memcpy(&q, b + i * 4, 4);
        out[i] = Lerp32(p, q, f);
    }
}

inline std::uint32_t Div255(std::uint32_t x) {  // exact round(x / 255) for x <= 255 * 255
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Tint(std::uint32_t c, const std::uint32_t t[4]) {
    std::uint32_t r = Div255((c & 0xFF) * t[0]);
    std::uint32_t g = Div255(((c >> 8) & 0xFF) * t[1]);
    std::uint32_t b = Div255(((c >> 16) & 0xFF) * t[2]);
    std::uint32_t a = Div255((c >> 24) * t[3]);
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Source over destination; returns false when nothing was drawn (fully transparent source). Colour
// channels take round((s a + d (255 - a)) / 255), alpha a + round(d (255 - a) / 255), which is the same
// sum with 255 a for s a: all four go two to a word (each product fits 16 bits) through the exact
// rounding division by 255.
inline bool Blend(std::uint8_t* d, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    // The loops write depth only after a true result, so a fully transparent pixel does not hide
    // what is drawn behind it later.
    if (a == 0) return false;
    if (a == 255) {
        std::memcpy(d, &src, 4);
        return true;
    }
    std::uint32_t dst;
    std::memcpy(&dst, d, 4);
    const std::uint32_t ia = 255 - a;
    // The rounding 128 goes into both halves at once. For s = 200, a = 128 and d = 100 the sum is
    // 25600 + 12700 + 128 = 38428; adding 38428 >> 8 gives 38578, and the last shift gives 150.
    const std::uint32_t srb = (src & 0x00FF00FFu) * a + 0x00800080u;
    const std::uint32_t sga = (((src >> 8) & 0xFFu) * a | (255u * a) << 16) + 0x00800080u;
    std::uint32_t rb = (dst & 0x00FF00FFu) * ia + srb;
    std::uint32_t ga = ((dst >> 8) & 0x00FF00FFu) * ia + sga;
    // A half is at most 255 * 255 + 128 = 65153, and adding its own high byte makes 65407, still
    // below 65536, so no carry reaches the neighbouring channel.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ga = (ga + ((ga >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    const std::uint32_t out = rb | ga;
    std::memcpy(d, &out, 4);
    return true;
}

// `n` pixels at `d` under one colour: stored when opaque, else blended as Blend does (four pixels at a
// time where the machine has SSE2: each 16-bit lane holds one channel's sum).
void FillSpan(std::uint8_t* d, int n, std::uint32_t src) {
    const std::uint32_t a = src >> 24;
    if (a == 0 || n <= 0) return;
    if (a == 255) {
        for (int i = 0; i < n; ++i) std::memcpy(d + i * 4, &src, 4);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const std::uint16_t ia = static_cast<std::uint16_t>(255 - a);
    // The source's share of each sum is the same along the whole span, so it is worked out once,
    // with the rounding 128 included.
    const auto term = [&](int shift) { return static_cast<short>(((src >> shift) & 0xFFu) * a + 128); };
    const __m128i s = _mm_setr_epi16(term(0), term(8), term(16), static_cast<short>(255 * a + 128), term(0), term(8),
                                     term(16), static_cast<short>(255 * a + 128));
    const __m128i w = _mm_set1_epi16(static_cast<short>(ia)), zero = _mm_setzero_si128();
    auto half = [&](__m128i px) {
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(px, w), s);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i * 4));
        __m128i out = _mm_packus_epi16(half(_mm_unpacklo_epi8(px, zero)), half(_mm_unpackhi_epi8(px, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), out);
    }
#endif
    for (; i < n; ++i) Blend(d + i * 4, src);
}

inline std::uint32_t Pack(const Color& c) {
    Color32 b(c);
    return b.r | (b.g << 8) | (b.b << 16) | (static_cast<std::uint32_t>(b.a) << 24);
}

bool InWedge(const RadialFill& r, float s, float t) {
    if (std::fabs(r.sweep) >= 2.f * Mathf::PI) return true;
    float ang = std::atan2(t - r.centre.y, s - r.centre.x);
    // Measures the angle from the start in the direction of the sweep, then brings it into one
    // turn from 0. With start pi / 2 and sweep -pi / 2, a point at angle pi / 4 gives pi / 4 and
    // is inside; one at angle pi gives -pi / 2, then 3 pi / 2, and is outside.
    float d = r.sweep >= 0 ? ang - r.start : r.start - ang;
    const float twoPi = 2.f * Mathf::PI;
    d = std::fmod(d, twoPi);
    if (d < 0) d += twoPi;
    return d <= std::fabs(r.sweep);
}

// Texture positions in 32.32 fixed point: a span steps them by addition from its first pixel.
inline std::int64_t Fixed(double f) {
    // The limit of 1e7 lies below 2^31, so the whole part fits the upper 32 bits and a shift by 32
    // gives the texel index.
    if (!(f > -1e7)) f = -1e7;  // NaN too
    if (f > 1e7) f = 1e7;
    return std::llround(f * 4294967296.0);
}
inline int Clamp(int i, int size) { return i < 0 ? 0 : (i >= size ? size - 1 : i); }

struct Failure {
    int state;
    std::string what;
};

// Rasterises rows [ry0, ry1) and columns [cx0, cx1) of one triangle.
void RasterTri(const DrawList::Tri& tri, const DrawState& st, Image& target, DepthBuffer* depth, int cx0, int cx1,
               int ry0, int ry1, ShaderContext* ctx) {
    const FastSampler sample(st.sampler);
    std::uint32_t tint[4];
    {
        Color32 t(st.tint);
        tint[0] = t.r;
        tint[1] = t.g;
        tint[2] = t.b;
        tint[3] = t.a;
    }
    const bool tinted = !(tint[0] == 255 && tint[1] == 255 && tint[2] == 255 && tint[3] == 255);
    const bool useDepth = depth && (st.depthTest || st.depthWrite);
    const int tw = target.width();
    std::uint8_t* pixels = target.data();
    // Affine triangles of a texture with the built-in shading take the fixed-point span loop.
    const bool spans = sample.base && !tri.perspective && !ctx && !st.radial.on;
    // Without a texture the colour is the tint at every pixel.
    const bool flatColour = !sample.base && !ctx && !st.radial.on;
    const std::uint32_t colour = tinted ? Tint(0xFFFFFFFFu, tint) : 0xFFFFFFFFu;
    // A bilinear sample needs the texel pair around the point, hence the same half-texel shift as
    // in FastSampler; a point sample takes the texel it falls in.
    const double half = sample.point ? 0.0 : 0.5;

    for (int y = ry0; y < ry1; ++y) {
        const std::int64_t yu = static_cast<std::int64_t>(y) * kSub + kSub / 2;
        std::int64_t lo = cx0, hi = cx1;
        // Narrows [lo, hi) by the three edges in turn, so the pixel loops need no inside test.
        for (int e = 0; e < 3 && lo < hi; ++e) {
            // The biased edge function at the centre of pixel column 0 of this row. It changes by
            // step for each column, and a column is inside where the value is zero or more.
            std::int64_t k = tri.ea[e] * (kSub / 2) + tri.eb[e] * yu + tri.ec[e] + tri.bias[e];
            std::int64_t step = tri.ea[e] * kSub;
            if (step == 0) {
                if (k < 0) hi = lo;
            } else if (step > 0) {
                lo = std::max(lo, CeilDiv(-k, step));
            } else {
                // With k = 700 and step = -256 the last column inside is floor(700 / 256) = 2,
                // where the value is 188; column 3 would give -68, so the exclusive end is 3.
                hi = std::min(hi, FloorDiv(k, -step) + 1);
            }
        }
        if (lo >= hi) continue;

        // The planes are anchored at the centre of pixel (x0, y0), so these are whole pixel
        // distances from it, also where clipping or the band moved the start away from the bounds.
        const float fx = static_cast<float>(lo - tri.x0), fy = static_cast<float>(y - tri.y0);
        auto at = [&](const DrawList::Plane& p) { return p.a + p.dx * fx + p.dy * fy; };
        float z = at(tri.z), q = at(tri.q), u = at(tri.u), v = at(tri.v), s = at(tri.s), t = at(tri.t);
        std::uint8_t* dst = pixels + (static_cast<std::size_t>(y) * tw + lo) * 4;
        float* zrow = useDepth ? depth->row(y) : nullptr;
        const std::int64_t zx = useDepth ? depth->rect.x : 0;
        if (ctx) ctx->y = y - st.area.y;

        if (flatColour && !useDepth) {
            FillSpan(dst, static_cast<int>(hi - lo), colour);
            continue;
        }
        if (flatColour) {
            for (std::int64_t x = lo; x < hi; ++x, dst += 4, z += tri.z.dx) {
                // An equal depth passes, so of two triangles at the same depth the later one is
                // drawn over the earlier. The steps sit in the loop header so that a skipped pixel
                // still moves dst and z.
                if (useDepth && st.depthTest && z > zrow[x - zx]) continue;
                if (Blend(dst, colour) && useDepth && st.depthWrite) zrow[x - zx] = z;
            }
            continue;
        }
        if (spans) {
            // Where the row's first pixel samples, and the step per pixel, in texels.
            auto texel = [&](const DrawList::Plane& p, float scale, float offset, int size) {
                double at0 = double(p.a) + double(p.dx) * fx + double(p.dy) * fy;
                // With u = 0.25 on a texture 256 wide, scale 1 and offset 0, a bilinear sample
                // lands at 64 - 0.5 = 63.5, halfway between texels 63 and 64.
                return std::pair{(at0 * scale + offset) * size - half, double(p.dx) * scale * size};
            };
            auto [u0, du] = texel(tri.u, sample.sx, sample.ox, sample.w);
            auto [v0, dv] = texel(tri.v, sample.sy, sample.oy, sample.h);
            std::int64_t fu = Fixed(u0), fv = Fixed(v0);
            const std::int64_t stepU = Fixed(du), stepV = Fixed(dv);
            const std::int64_t n = hi - lo;
            // A repeating texture needs no wrap where the whole span stays inside it.
            auto inside = [&](std::int64_t f, std::int64_t step, int size) {
                // The position changes evenly, so the first and last pixels bound the whole span.
                // The shift rounds down for negative values as well, and a bilinear sample also
                // reads the next texel, hence the added 1.
                std::int64_t a = f >> 32, b = (f + step * (n - 1)) >> 32;
                return std::min(a, b) >= 0 && std::max(a, b) + (sample.point ? 0 : 1) < size;
            };
            // A clamped axis needs no check, because the loops below clamp their taps. A span that
            // wraps goes to the general loop at the end, which wraps each pixel.
            const bool ok = (sample.wu == WrapMode::Clamp || inside(fu, stepU, sample.w)) &&
                            (sample.wv == WrapMode::Clamp || inside(fv, stepV, sample.h));
            if (ok) {
                const int w = sample.w, h = sample.h;
                const std::uint8_t* base = sample.base;
                const int yRow = static_cast<int>(fv >> 32);
                // Within 1/256 texel of a texel centre at both ends of the span, stepping one texel a
                // pixel along x and none along y: a picture shown at its size, where every blend
                // weight rounds to nothing and each pixel is its texel.
                constexpr std::int64_t kOne = std::int64_t{1} << 32, kNear = kOne >> 8;
                // Adding 1/256 before dropping the fraction lets a position just below a texel
                // snap up to it: 4.998 gives 5, while 4.9 gives 4 and then fails the nearness
                // test.
                auto nearTexel = [&](std::int64_t f) { return ((f + kNear) >> 32) << 32; };
                const std::int64_t fLastU = fu + stepU * (n - 1), fLastV = fv + stepV * (n - 1);
                const std::int64_t u0 = nearTexel(fu), v0 = nearTexel(fv);
                const int xFirst = static_cast<int>(u0 >> 32), yNear = static_cast<int>(v0 >> 32);
                const bool unscaled = std::llabs(fu - u0) < kNear && std::llabs(fv - v0) < kNear &&
                                      std::llabs(fLastU - (u0 + (n - 1) * kOne)) < kNear && std::llabs(fLastV - v0) < kNear;
                // Reading straight along the texture row needs the whole run inside the image; one
                // that reaches past an edge goes on to the clamping loops.
                if (unscaled && xFirst >= 0 && xFirst + n <= w && yNear >= 0 && yNear < h) {
                    const std::uint8_t* texel = base + (static_cast<std::size_t>(yNear) * w + xFirst) * 4;
                    for (std::int64_t x = lo; x < hi; ++x, dst += 4, texel += 4, z += tri.z.dx) {
                        if (useDepth && st.depthTest && z > zrow[x - zx]) continue;
                        std::uint32_t c;
                        std::memcpy(&c, texel, 4);
                        if (tinted) c = Tint(c, tint);
                        if (Blend(dst, c) && useDepth && st.depthWrite) zrow[x - zx] = z;
                    }
                    continue;
                }
                if (!sample.point && stepV == 0) {
                    // The row samples between the same two texture rows throughout: blend those once
                    // over the texels the span reaches, then each pixel between two of them.
                    const std::int64_t fLast = fu + stepU * (n - 1);
                    // stepU is negative for a mirrored picture, so either end can be the lower
                    // one. The added 1 is the right-hand tap of the rightmost sample.
                    const std::int64_t j0 = std::min(fu, fLast) >> 32, j1 = (std::max(fu, fLast) >> 32) + 1;
                    // The shared blend pays while the span covers at most about two texels per
                    // pixel. 100 pixels across 150 texels need around 151 columns, within the
                    // limit of 202; across 1000 texels the per-pixel loop reads fewer.
                    if (j1 - j0 + 1 <= 2 * n + 2) {
                        const int k0 = Clamp(static_cast<int>(j0), w), k1 = Clamp(static_cast<int>(j1), w);
                        const int ya = Clamp(yRow, h), yb = Clamp(yRow + 1, h);
                        const auto ffy = static_cast<std::uint32_t>((fv >> 24) & 255);
                        thread_local std::vector<std::uint32_t> blended, padded;
                        blended.resize(static_cast<std::size_t>(k1 - k0 + 1));
                        LerpRows(base + static_cast<std::size_t>(ya) * w * 4 + static_cast<std::size_t>(k0) * 4,
                                 base + static_cast<std::size_t>(yb) * w * 4 + static_cast<std::size_t>(k0) * 4, ffy,
                                 blended.data(), k1 - k0 + 1);
                        // Every texel column the span reaches, those beyond the edges repeating the edge's,
                        // so the pixel loop indexes without clamping.
                        const std::uint32_t* col = blended.data() - k0;
                        // For a texture 4 wide and columns -2 to 1, k0 is 0 and k1 is 1. padded
                        // then holds columns 0, 0, 0, 1, and col[-2] is its first entry.
                        if (k0 != j0 || k1 != j1) {
                            padded.resize(static_cast<std::size_t>(j1 - j0 + 1));
                            for (std::int64_t j = j0; j <= j1; ++j)
                                padded[static_cast<std::size_t>(j - j0)] = col[Clamp(static_cast<int>(j), w)];
                            col = padded.data() - j0;
                        }
                        if (!useDepth && !tinted) {
                            std::int64_t x = lo;
#if defined(__SSE2__)
                            // Four pixels at a time, each with its own weight (Lerp32's arithmetic, one
                            // channel a 16-bit lane); stored as they are when all four are opaque.
                            const __m128i zero = _mm_setzero_si128();
                            for (; x + 4 <= hi; x += 4, dst += 16) {
                                std::uint32_t p[4], q[4];
                                std::int32_t f[4];
                                for (int i = 0; i < 4; ++i, fu += stepU) {
                                    const std::uint32_t* cp = col + (fu >> 32);
                                    p[i] = cp[0];
                                    q[i] = cp[1];
                                    f[i] = static_cast<std::int32_t>((fu >> 24) & 255);
                                }
                                const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                                const __m128i qv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
                                // The four weights are narrowed to 16 bits and then repeated four
                                // times each, so that the four channels of a pixel share its
                                // weight.
                                const __m128i f16 = _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f)), zero);
                                const __m128i f2 = _mm_unpacklo_epi16(f16, f16);  // f0 f0 f1 f1 f2 f2 f3 f3
                                const __m128i wfLo = _mm_unpacklo_epi32(f2, f2), wfHi = _mm_unpackhi_epi32(f2, f2);
                                const __m128i full = _mm_set1_epi16(256);
                                auto half = [&](__m128i a, __m128i b, __m128i wf) {
                                    const __m128i wg = _mm_sub_epi16(full, wf);
                                    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wg), _mm_mullo_epi16(b, wf)), 8);
                                };
                                const __m128i out =
                                    _mm_packus_epi16(half(_mm_unpacklo_epi8(pv, zero), _mm_unpacklo_epi8(qv, zero), wfLo),
                                                     half(_mm_unpackhi_epi8(pv, zero), _mm_unpackhi_epi8(qv, zero), wfHi));
                                // Bits 3, 7, 11 and 15 of the mask stand for the alpha bytes of
                                // the four pixels, so 0x8888 means that each alpha is 255 and the
                                // destination does not count.
                                const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(out, _mm_set1_epi8(-1))) & 0x8888;
                                if (opaque == 0x8888) {
                                    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), out);
                                } else {
                                    std::uint32_t c[4];
                                    _mm_storeu_si128(reinterpret_cast<__m128i*>(c), out);
                                    for (int i = 0; i < 4; ++i) Blend(dst + i * 4, c[i]);
                                }
                            }
#endif
                            for (; x < hi; ++x, dst += 4, fu += stepU) {
                                const std::uint32_t* c = col + (fu >> 32);
                                Blend(dst, Lerp32(c[0], c[1], static_cast<std::uint32_t>((fu >> 24) & 255)));
                            }
                            continue;
                        }
                        for (std::int64_t x = lo; x < hi; ++x, dst += 4, z += tri.z.dx, fu += stepU) {
                            if (useDepth && st.depthTest && z > zrow[x - zx]) continue;
                            const std::uint32_t* cp = col + (fu >> 32);
                            std::uint32_t c = Lerp32(cp[0], cp[1], static_cast<std::uint32_t>((fu >> 24) & 255));
                            if (tinted) c = Tint(c, tint);
                            if (Blend(dst, c) && useDepth && st.depthWrite) zrow[x - zx] = z;
                        }
                        continue;
                    }
                }
                // Takes what the shortcuts above leave: point samples, slanted texture rows, and
                // spans that cover too many texels for the shared blend. On an axis that is not
                // clamped, the check above has shown the taps to be inside, so Clamp changes
                // nothing there.
                for (std::int64_t x = lo; x < hi; ++x, dst += 4, z += tri.z.dx, fu += stepU, fv += stepV) {
                    if (useDepth && st.depthTest && z > zrow[x - zx]) continue;
                    const int xi = static_cast<int>(fu >> 32), yi = static_cast<int>(fv >> 32);
                    std::uint32_t c;
                    if (sample.point) {
                        c = Load(base, w, Clamp(xi, w), Clamp(yi, h));
                    } else {
                        const int xa = Clamp(xi, w), xb = Clamp(xi + 1, w);
                        const int ya = Clamp(yi, h), yb = Clamp(yi + 1, h);
                        const auto ffx = static_cast<std::uint32_t>((fu >> 24) & 255);
                        const auto ffy = static_cast<std::uint32_t>((fv >> 24) & 255);
                        std::uint32_t bottom = Lerp32(Load(base, w, xa, ya), Load(base, w, xb, ya), ffx);
                        std::uint32_t top = Lerp32(Load(base, w, xa, yb), Load(base, w, xb, yb), ffx);
                        c = Lerp32(bottom, top, ffy);
                    }
                    if (tinted) c = Tint(c, tint);
                    if (Blend(dst, c) && useDepth && st.depthWrite) zrow[x - zx] = z;
                }
                continue;
            }
        }

        // The general loop, for perspective, radial fills, shaders, and textures that wrap within
        // the span. Each attribute moves by its plane's slope, on skipped pixels too, so none
        // falls out of step.
        for (std::int64_t x = lo; x < hi; ++x, dst += 4, z += tri.z.dx, q += tri.q.dx, u += tri.u.dx,
                          v += tri.v.dx, s += tri.s.dx, t += tri.t.dx) {
            if (useDepth && st.depthTest && z > zrow[x - zx]) continue;
            float pu = u, pv = v, ps = s, pt = t;
            if (tri.perspective) {
                // With perspective the planes hold u / w and 1 / w, and dividing at each pixel
                // gives u back: 0.25 with q = 0.5 gives 0.5.
                float w = q != 0.f ? 1.f / q : 0.f;
                pu *= w;
                pv *= w;
                ps *= w;
                pt *= w;
            }
            if (st.radial.on && !InWedge(st.radial, ps, pt)) continue;
            std::uint32_t c;
            if (ctx) {
                ctx->x = static_cast<int>(x) - st.area.x;
                c = Pack(st.shader->Run(*ctx, {pu, pv}) * st.tint);
            } else {
                c = sample(pu, pv);
                if (tinted) c = Tint(c, tint);
            }
            if (Blend(dst, c) && useDepth && st.depthWrite) zrow[x - zx] = z;
        }
    }
}

}  // namespace

// ---- DrawList ----

int DrawList::AddState(const DrawState& state) {
    // The index is what triangles carry to find their state in Execute, and it stops being valid
    // at Clear.
    states_.push_back(state);
    return static_cast<int>(states_.size()) - 1;
}

void DrawList::Clear() {
    states_.clear();
    tris_.clear();
}

void DrawList::AddQuad(int state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                       const ScreenVertex& d) {
    // For a convex quad whose corners go round in order, the shared edge a-c runs in opposite
    // directions in the two triangles, so the fill rule draws a pixel lying on it once.
    AddTriangle(state, a, b, c);
    AddTriangle(state, a, c, d);
}

void DrawList::AddTriangle(int state, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    const ScreenVertex* in[3] = {&a, &b, &c};
    for (const ScreenVertex* p : in)
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z) || !std::isfinite(p->w)) return;
    bool far = false;
    for (const ScreenVertex* p : in) far = far || std::fabs(p->x) > kMaxCoord || std::fabs(p->y) > kMaxCoord;
    if (far) {
        // Cut to a box that keeps the fixed-point edge functions exact, then draw the pieces.
        std::vector<Lin> poly = {ToLin(a), ToLin(b), ToLin(c)};
        // The box is half the limit, so the pieces pass the size test when they are added again
        // and the recursion ends after one level.
        const float m = kMaxCoord * 0.5f;
        ClipPolygon(poly, [m](const Lin& l) { return m - l.x; }, LerpLin);
        ClipPolygon(poly, [m](const Lin& l) { return l.x + m; }, LerpLin);
        ClipPolygon(poly, [m](const Lin& l) { return m - l.y; }, LerpLin);
        ClipPolygon(poly, [m](const Lin& l) { return l.y + m; }, LerpLin);
        for (std::size_t i = 2; i < poly.size(); ++i)
            AddTriangle(state, FromLin(poly[0]), FromLin(poly[i - 1]), FromLin(poly[i]));
        return;
    }

    std::int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = std::llround(static_cast<double>(in[i]->x) * kSub);
        Y[i] = std::llround(static_cast<double>(in[i]->y) * kSub);
    }
    std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    if (area == 0) return;
    int order[3] = {0, 1, 2};
    // Both windings are drawn: the corners are put in the other order for the edge functions, and
    // nothing is culled.
    if (area < 0) {  // make it counter-clockwise
        std::swap(order[1], order[2]);
        area = -area;
    }

    Tri tri;
    tri.state = state;
    std::int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    std::int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Pixel i has its centre at i * kSub + kSub / 2.
    tri.x0 = static_cast<int>(CeilDiv(minX - kSub / 2, kSub));
    // With corners from 100 to 700 sub-pixels, x0 is ceil(-28 / 256) = 0 and x1 is floor(572 /
    // 256) + 1 = 3, which takes in the centres 128, 384 and 640.
    tri.x1 = static_cast<int>(FloorDiv(maxX - kSub / 2, kSub)) + 1;
    tri.y0 = static_cast<int>(CeilDiv(minY - kSub / 2, kSub));
    tri.y1 = static_cast<int>(FloorDiv(maxY - kSub / 2, kSub)) + 1;
    if (tri.x1 <= tri.x0 || tri.y1 <= tri.y0) return;

    for (int e = 0; e < 3; ++e) {
        int p = order[e], q = order[(e + 1) % 3];
        std::int64_t dx = X[q] - X[p], dy = Y[q] - Y[p];
        // E(P) = dx * (Py - py) - dy * (Px - px): positive inside a counter-clockwise triangle.
        tri.ea[e] = -dy;
        tri.eb[e] = dx;
        tri.ec[e] = dy * X[p] - dx * Y[p];
        // Edge values are whole numbers, so a bias of -1 turns the test >= 0 into > 0. Two
        // triangles on either side of an edge see it in opposite directions, so a centre exactly
        // on it belongs to one of them and is neither drawn twice nor missed.
        bool inclusive = dy < 0 || (dy == 0 && dx > 0);  // left and bottom edges
        tri.bias[e] = inclusive ? 0 : -1;
    }

    float w0 = in[0]->w;
    // Equal w at the three corners, as in flat drawing, means that uv and st are already linear on
    // the screen, so the division per pixel can be left out.
    tri.perspective = std::fabs(in[1]->w - w0) > 1e-6f * std::fabs(w0) || std::fabs(in[2]->w - w0) > 1e-6f * std::fabs(w0);
    Lin L[3];
    for (int i = 0; i < 3; ++i) {
        L[i] = ToLin(*in[i]);
        if (!tri.perspective) {
            L[i].q = 1.f;
            L[i].u = in[i]->uv.x;
            L[i].v = in[i]->uv.y;
            L[i].s = in[i]->st.x;
            L[i].t = in[i]->st.y;
        }
    }
    // Planes relative to the centre of the first pixel of the bounds, in double for the setup.
    const double px[3] = {X[0] / double(kSub), X[1] / double(kSub), X[2] / double(kSub)};
    const double py[3] = {Y[0] / double(kSub), Y[1] / double(kSub), Y[2] / double(kSub)};
    const double rx = tri.x0 + 0.5, ry = tri.y0 + 0.5;
    const double det = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
    auto plane = [&](float Lin::*f) {
        double a0 = L[0].*f, a1 = L[1].*f, a2 = L[2].*f;
        // Slopes of the plane through the three corners. Values 0, 8 and 4 at (0, 0), (4, 0) and
        // (0, 4) give det = 16, dx = 32 / 16 = 2 and dy = 16 / 16 = 1, so the value at the pixel
        // centre (0.5, 0.5) is 1.5.
        double dx = ((a1 - a0) * (py[2] - py[0]) - (a2 - a0) * (py[1] - py[0])) / det;
        double dy = ((px[1] - px[0]) * (a2 - a0) - (px[2] - px[0]) * (a1 - a0)) / det;
        Plane pl;
        pl.a = static_cast<float>(a0 + dx * (rx - px[0]) + dy * (ry - py[0]));
        pl.dx = static_cast<float>(dx);
        pl.dy = static_cast<float>(dy);
        return pl;
    };
    tri.z = plane(&Lin::z);
    tri.q = plane(&Lin::q);
    tri.u = plane(&Lin::u);
    tri.v = plane(&Lin::v);
    tri.s = plane(&Lin::s);
    tri.t = plane(&Lin::t);
    tris_.push_back(tri);
}

void DrawList::AddClipTriangle(int state, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                               const Viewport& vp) {
    // Cutting has to come before the division by w, because a point behind the eye would otherwise
    // be mirrored onto the screen. Each cut keeps the part where its weighted sum of x, y, z and w
    // is zero or more.
    std::vector<ClipVertex> poly = {a, b, c};
    auto clip = [&](float cx, float cy, float cz, float cw) {
        ClipPolygon(
            poly,
            [=](const ClipVertex& v) {
                return cx * v.position.x + cy * v.position.y + cz * v.position.z + cw * v.position.w;
            },
            LerpClip);
    };
    clip(0, 0, 1, 0);        // near: z >= 0
    clip(0, 0, -1, 1);       // far: z <= w
    clip(-1, 0, 0, kGuard);  // x <= g w
    clip(1, 0, 0, kGuard);   // x >= -g w
    clip(0, -1, 0, kGuard);
    clip(0, 1, 0, kGuard);
    if (poly.size() < 3) return;
    std::vector<ScreenVertex> sv;
    sv.reserve(poly.size());
    for (const ClipVertex& v : poly) {
        float w = v.position.w;
        // The near and far cuts keep z between 0 and w, so w is not negative beyond rounding; this
        // stops a w of zero before the division.
        if (!(w > 0.f)) return;
        ScreenVertex s;
        s.x = vp.x + (v.position.x / w + 1.f) * 0.5f * vp.width;
        s.y = vp.y + (v.position.y / w + 1.f) * 0.5f * vp.height;
        s.z = std::clamp(v.position.z / w, 0.f, 1.f);
        s.w = w;
        s.uv = v.uv;
        s.st = v.st;
        sv.push_back(s);
    }
    for (std::size_t i = 2; i < sv.size(); ++i) AddTriangle(state, sv[0], sv[i - 1], sv[i]);
}

void DepthBuffer::Reset(const PixelRect& r) {
    rect = r;
    // resize keeps old contents, so the stored depths mean nothing while far is set. Execute fills
    // them later, spreading the work over its bands. A negative side counts as zero.
    depth.resize(static_cast<std::size_t>(std::max(0, r.width)) * std::max(0, r.height));
    far = true;
}

void DepthBuffer::Clear(int y0, int y1) {
    // Rows outside the rectangle are left out. The fill value 1 is the far plane, which a z from 0
    // to 1 passes, and the rows lie one after another, so one fill covers them.
    y0 = std::max(y0, rect.y);
    y1 = std::min(y1, rect.y + rect.height);
    if (y0 < y1) std::fill(row(y0), row(y0) + static_cast<std::size_t>(y1 - y0) * rect.width, 1.f);
}

// ---- Execute ----

void Execute(const DrawList& list, Image& target, DepthBuffer* depth, const PixelRect& bounds,
             const std::function<void(const std::string&, const std::string&)>& failures) {
    PixelRect area = bounds.Intersect(target.bounds());
    if (depth) area = area.Intersect(depth->rect);
    // Returning here leaves the depth buffer marked far, so the next call that draws still clears
    // it.
    if (area.empty() || list.empty()) return;
    // A depth buffer still marked far: the bands set their own rows, the rows outside them are set here.
    const bool clearDepth = depth && depth->far;
    if (clearDepth) {
        depth->Clear(depth->rect.y, area.y);
        depth->Clear(area.y + area.height, depth->rect.y + depth->rect.height);
    }

    const auto& states = list.states();
    const auto& tris = list.tris();
    const int bands = (area.height + kBandRows - 1) / kBandRows;
    std::mutex failMutex;
    std::vector<Failure> failed;

    // Each triangle into the bands it meets, once, in list order: a band then runs only its own, so a
    // small element costs in proportion to its area.
    std::vector<std::uint32_t> count(static_cast<std::size_t>(bands) + 1, 0);
    // Finds the bands [b0, b1) that a triangle meets: rows 10 to 39 of an area starting at row 0
    // give 0 and 3. The state's own clip is not looked at here but when the band runs.
    auto bandRange = [&](const DrawList::Tri& tri, int& b0, int& b1) {
        const int y0 = std::max(tri.y0, area.y), y1 = std::min(tri.y1, area.y + area.height);
        if (y0 >= y1 || tri.x1 <= area.x || tri.x0 >= area.x + area.width) return false;
        b0 = (y0 - area.y) / kBandRows;
        b1 = (y1 - 1 - area.y) / kBandRows + 1;
        return true;
    };
    for (const DrawList::Tri& tri : tris)
        if (int b0, b1; bandRange(tri, b0, b1))
            for (int b = b0; b < b1; ++b) ++count[b + 1];
    // Turns counts into ranges: bands with 2, 0 and 3 triangles give 0, 2, 2, 5, and band b owns
    // the entries of binned from count[b] up to count[b + 1].
    for (int b = 0; b < bands; ++b) count[b + 1] += count[b];
    std::vector<std::uint32_t> binned(count[bands]);
    {
        // A moving copy of the start positions. Taking the triangles in list order keeps that
        // order within each band, which blending depends on.
        std::vector<std::uint32_t> fill(count.begin(), count.end() - 1);
        for (std::size_t i = 0; i < tris.size(); ++i)
            if (int b0, b1; bandRange(tris[i], b0, b1))
                for (int b = b0; b < b1; ++b) binned[fill[b]++] = static_cast<std::uint32_t>(i);
    }

    // No two bands share a row of the target or the depth buffer, so they write pixels without a
    // lock; the list of failures is shared and has one.
    Workers::Shared().Run(bands, [&](int band) {
        const int by0 = area.y + band * kBandRows;
        const int by1 = std::min(area.y + area.height, by0 + kBandRows);
        if (clearDepth) depth->Clear(by0, by1);
        std::vector<char> broken;  // states whose shader threw in this band
        for (std::uint32_t k = count[band]; k < count[band + 1]; ++k) {
            const DrawList::Tri& tri = tris[binned[k]];
            const DrawState& st = states[tri.state];
            PixelRect clip = st.clip.Intersect(area);
            int x0 = std::max({tri.x0, clip.x}), x1 = std::min(tri.x1, clip.x + clip.width);
            int y0 = std::max({tri.y0, clip.y, by0}), y1 = std::min({tri.y1, clip.y + clip.height, by1});
            if (x0 >= x1 || y0 >= y1) continue;
            if (static_cast<std::size_t>(tri.state) < broken.size() && broken[tri.state]) continue;

            if (!st.shader) {
                RasterTri(tri, st, target, depth, x0, x1, y0, y1, nullptr);
                continue;
            }
            // RasterTri writes the pixel position into the context as it goes, so each triangle of
            // a task gets its own and threads do not share one.
            ShaderContext ctx;
            ctx.material = st.material;
            ctx.mainTexture = st.sampler.texture;
            ctx.mainImage = st.sampler.image;
            ctx.mainFilter = st.sampler.filter;
            ctx.mainWrap = st.sampler.wrapU;
            ctx.mainTextureScale = st.sampler.scale;
            ctx.mainTextureOffset = st.sampler.offset;
            ctx.width = st.area.width;
            ctx.height = st.area.height;
            try {
                RasterTri(tri, st, target, depth, x0, x1, y0, y1, &ctx);
            } catch (const std::exception& e) {
                // Pixels written before the throw stay. The state is skipped for the rest of this
                // band, so that it does not throw again for each of its triangles.
                if (broken.size() <= static_cast<std::size_t>(tri.state)) broken.resize(tri.state + 1, 0);
                broken[tri.state] = 1;
                std::lock_guard<std::mutex> lock(failMutex);
                failed.push_back({tri.state, e.what()});
            } catch (...) {
                // Nothing may leave the task: an exception that gets out of a pool thread's
                // function ends the process.
                if (broken.size() <= static_cast<std::size_t>(tri.state)) broken.resize(tri.state + 1, 0);
                broken[tri.state] = 1;
                std::lock_guard<std::mutex> lock(failMutex);
                failed.push_back({tri.state, "unknown exception"});
            }
        }
    });

    if (clearDepth) depth->far = false;
    // The callback runs on the thread that called Execute, after the bands are done, so it needs
    // no lock against them. It hears of each shader name once, lowest state first.
    if (failures && !failed.empty()) {
        std::set<std::string> said;
        std::sort(failed.begin(), failed.end(), [](const Failure& a, const Failure& b) { return a.state < b.state; });
        for (const Failure& f : failed) {
            const std::string& name = states[f.state].shader->name();
            if (said.insert(name).second) failures(name, f.what);
        }
    }
}

// ---- Workers ----

struct Workers::Pool {
    std::mutex m;
    std::condition_variable wake, done;
    std::vector<std::thread> threads;
    const std::function<void(int)>* fn = nullptr;
    int tasks = 0;
    std::atomic<int> next{0};
    std::atomic<int> remaining{0};
    int busy = 0;
    int helpers = 0;  // pool threads that take this run's tasks: a lowered count leaves the others idle
    bool active = false;
    std::uint64_t generation = 0;

    void RunTasks() {
        for (;;) {
            // Hands each index to one thread. A thread stops at its first index past the end, so
            // next finishes above tasks.
            int i = next.fetch_add(1);
            if (i >= tasks) return;
            (*fn)(i);
            if (remaining.fetch_sub(1) == 1) {
                // Taking the mutex first keeps the signal from falling between the waiter's check
                // and its sleep, where it would be lost.
                std::lock_guard<std::mutex> lock(m);
                done.notify_all();
            }
        }
    }
};

namespace {
// Set while this thread runs tasks. The pool holds one run at a time, so a Run called from inside
// a task goes through its own tasks in line instead of overwriting the run around it.
thread_local bool tInsideTask = false;
}

Workers& Workers::Shared() {
    // Lives for the whole process: its threads must not be joined by static destructors at exit.
    static Workers* w = new Workers();
    return *w;
}

Workers::Workers() : pool_(new Pool()) { SetThreads(0); }

void Workers::SetThreads(int n) {
    if (n <= 0) {
        // hardware_concurrency may answer 0 for unknown, which counts as 1. The default stops at
        // 16 threads, a number given by the caller at 64.
        unsigned hw = std::thread::hardware_concurrency();
        n = static_cast<int>(std::clamp(hw == 0 ? 1u : hw, 1u, 16u));
    }
    threads_ = std::min(n, 64);
}

// Calls fn for 0 to tasks - 1, in no fixed order when several threads take part, and returns when
// the calls are done. The calling thread works too, so a count of n needs n - 1 pool threads.
void Workers::Run(int tasks, const std::function<void(int)>& fn) {
    if (tasks <= 0) return;
    if (threads_ <= 1 || tasks == 1 || tInsideTask) {
        // Remembers whether this call set the flag, so that a nested one does not clear it while
        // the task around it is still running.
        bool outer = !tInsideTask;
        tInsideTask = true;
        try {
            for (int i = 0; i < tasks; ++i) fn(i);
        } catch (...) {
            if (outer) tInsideTask = false;
            throw;
        }
        if (outer) tInsideTask = false;
        return;
    }
    Pool& p = *pool_;
    {
        std::unique_lock<std::mutex> lock(p.m);
        while (static_cast<int>(p.threads.size()) < threads_ - 1) {
            const int index = static_cast<int>(p.threads.size());
            p.threads.emplace_back([&p, index] {
                tInsideTask = true;
                std::uint64_t seen = 0;
                std::unique_lock<std::mutex> lk(p.m);
                for (;;) {
                    // Waiting on the generation deals with false wake-ups and keeps a thread from
                    // joining the same run twice. A thread started just now finds the number
                    // already raised, since Run holds the mutex until then.
                    p.wake.wait(lk, [&] { return p.generation != seen; });
                    seen = p.generation;
                    if (!p.active || index >= p.helpers) continue;
                    // Counted before the mutex is let go, so Run cannot take this thread for idle
                    // while it uses the caller's function.
                    ++p.busy;
                    lk.unlock();
                    p.RunTasks();
                    lk.lock();
                    --p.busy;
                    p.done.notify_all();
                }
            });
            p.threads.back().detach();
        }
        p.fn = &fn;
        p.helpers = threads_ - 1;
        p.tasks = tasks;
        p.next.store(0);
        p.remaining.store(tasks);
        p.active = true;
        // Raised in the same locked section as the fields above, so a thread that sees the new
        // number sees the run that goes with it.
        ++p.generation;
    }
    p.wake.notify_all();
    tInsideTask = true;
    p.RunTasks();
    tInsideTask = false;
    std::unique_lock<std::mutex> lock(p.m);
    // Finished tasks alone are not enough: a helper may still be fetching one more index, and if
    // Run returned now it could read the next run's fields while they are being set.
    p.done.wait(lock, [&] { return p.remaining.load() == 0 && p.busy == 0; });
    // Cleared under the mutex, so a helper that wakes late finds no active run and waits again.
    p.active = false;
}

}  // namespace eng::raster
