#include "platform/render/LensWarp.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/render/Rasterizer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

namespace {

constexpr int kWeightBits = 12;
constexpr int kOne = 1 << kWeightBits;
// The vertical blends are narrowed by this many bits so that the horizontal blend fits 16-bit lanes.
constexpr int kNarrow = 5;
constexpr int kFinalShift = 2 * kWeightBits - kNarrow;

// Both bands of work split the same way: the result does not depend on the thread count.
int BandsFor(int rows) { return std::min(rows, 64); }

std::uint16_t Weight(float t) {
    return static_cast<std::uint16_t>(std::clamp(static_cast<int>(std::lrint(t * kOne)), 0, kOne));
}

// The two taps of one axis as a sampler picks them, as neighbours (a, a + 1) where that changes
// nothing: a clamped edge reads one pixel twice, so any weight of the other tap gives the same colour.
// False when the taps are not neighbours (a wrapped edge, a one-pixel side).
bool Neighbours(int& a, int b, std::uint16_t& w, int size) {
    if (b == a + 1) return true;
    if (a != b) return false;
    if (a + 1 < size) {
        w = 0;
        return true;
    }
    if (a >= 1) {
        --a;
        w = kOne;
        return true;
    }
    return false;
}

// Where one sample falls along one axis, with the same arithmetic as Image::Sample.
void Axis(float u, int size, const LensWarpParams& p, int& a, int& b, std::uint16_t& w) {
    if (p.filter == FilterMode::Point) {
        a = b = WrapIndex(static_cast<int>(std::floor(WrapCoord(u, p.wrap) * size)), size, p.wrap);
        w = 0;
        return;
    }
    const float f = WrapCoord(u, p.wrap) * size - 0.5f;
    const float fl = std::floor(f);
    const int i = static_cast<int>(fl);
    a = WrapIndex(i, size, p.wrap);
    b = WrapIndex(i + 1, size, p.wrap);
    w = Weight(f - fl);
}

// The bilinear blend of four RGBA8 taps with integer weights out of 4096 (the one used everywhere,
// so that the vector path below gives the same bytes).
inline void BlendScalar(const std::uint8_t* p00, const std::uint8_t* p10, const std::uint8_t* p01,
                        const std::uint8_t* p11, unsigned wx, unsigned wy, std::uint8_t* out) {
    const unsigned wx0 = kOne - wx, wy0 = kOne - wy;
    for (int c = 0; c < 4; ++c) {
        const unsigned left = (p00[c] * wy0 + p01[c] * wy) >> kNarrow;
        const unsigned right = (p10[c] * wy0 + p11[c] * wy) >> kNarrow;
        out[c] = static_cast<std::uint8_t>((left * wx0 + right * wx + (1u << (kFinalShift - 1))) >> kFinalShift);
    }
}

inline void BlendNeighbours(const std::uint8_t* p, std::size_t stride, unsigned wx, unsigned wy, std::uint8_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Bytes of the lower and the upper row interleaved: 16-bit lanes (lower, upper) per channel of the
    // left tap, then of the right one, so that one multiply-add blends each column for all channels.
    const __m128i rows = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)));
    const __m128i wys = _mm_set1_epi32(static_cast<int>((kOne - wy) | (wy << 16)));
    const __m128i left = _mm_madd_epi16(_mm_unpacklo_epi8(rows, zero), wys);
    const __m128i right = _mm_madd_epi16(_mm_unpackhi_epi8(rows, zero), wys);
    // Each at most 255 * 4096 >> 5 = 32640: (left, right) as 16-bit lanes per channel.
    const __m128i lr = _mm_or_si128(_mm_srli_epi32(left, kNarrow), _mm_slli_epi32(_mm_srli_epi32(right, kNarrow), 16));
    const __m128i wxs = _mm_set1_epi32(static_cast<int>((kOne - wx) | (wx << 16)));
    __m128i v = _mm_madd_epi16(lr, wxs);
    v = _mm_srli_epi32(_mm_add_epi32(v, _mm_set1_epi32(1 << (kFinalShift - 1))), kFinalShift);
    v = _mm_packs_epi32(v, v);
    v = _mm_packus_epi16(v, v);
    const int bytes = _mm_cvtsi128_si32(v);
    std::memcpy(out, &bytes, 4);
#else
    BlendScalar(p, p + 4, p + stride, p + stride + 4, wx, wy, out);
#endif
}

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

bool LensWarp::Key::Same(const Key& o) const {
    const LensWarpParams &a = params, &b = o.params;
    return width == o.width && height == o.height && srcWidth == o.srcWidth && srcHeight == o.srcHeight &&
           SameBits(a.distort, b.distort) && SameBits(a.adjust, b.adjust) && a.filter == b.filter &&
           a.wrap == b.wrap && SameBits(a.scale.x, b.scale.x) && SameBits(a.scale.y, b.scale.y) &&
           SameBits(a.offset.x, b.offset.x) && SameBits(a.offset.y, b.offset.y);
}

bool LensWarp::SourceUv(Vector2 uv, float distort, float adjust, Vector2& out) {
    const float px = uv.x - 0.5f, py = uv.y - 0.5f;
    const float f = (1.f + (px * px + py * py) * distort) * adjust;
    out = Vector2(px * f + 0.5f, py * f + 0.5f);
    // Written so that not-a-number (the infinite adjust of a distort of -4) is outside too.
    return out.x >= 0.f && out.x <= 1.f && out.y >= 0.f && out.y <= 1.f;
}

std::shared_ptr<const LensWarp::Map> LensWarp::MapFor(const Key& key) {
    // The maps that warps hold, by weak reference: the two eyes of a viewer share one, and a map that no
    // warp holds any more is freed.
    static std::mutex lock;
    static std::vector<std::weak_ptr<const Map>> held;
    std::lock_guard<std::mutex> guard(lock);
    std::erase_if(held, [](const std::weak_ptr<const Map>& m) { return m.expired(); });
    for (const auto& weak : held)
        if (auto m = weak.lock(); m && m->key.Same(key)) return m;
    std::shared_ptr<const Map> made = Build(key);
    ++builds_;
    held.push_back(made);
    return made;
}

std::shared_ptr<LensWarp::Map> LensWarp::Build(const Key& key) {
    auto map = std::make_shared<Map>();
    map->key = key;
    const int w = key.width, h = key.height, sw = key.srcWidth, sh = key.srcHeight;
    const LensWarpParams& p = key.params;
    std::vector<Tap>& taps = map->taps;
    taps.assign(static_cast<std::size_t>(w) * h, Tap{kBlack, 0, 0});
    const int bands = BandsFor(h);
    std::vector<std::vector<OddTap>> odd(bands);
    raster::Workers::Shared().Run(bands, [&](int band) {
        const int y0 = h * band / bands, y1 = h * (band + 1) / bands;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                // The uv of the pixel centre, as a blit computes it.
                const Vector2 uv((x + 0.5f) / w, (y + 0.5f) / h);
                Vector2 s;
                if (!SourceUv(uv, p.distort, p.adjust, s)) continue;
                int xa, xb, ya, yb;
                std::uint16_t tx, ty;
                Axis(s.x * p.scale.x + p.offset.x, sw, p, xa, xb, tx);
                Axis(s.y * p.scale.y + p.offset.y, sh, p, ya, yb, ty);
                const std::uint32_t index = static_cast<std::uint32_t>(y * w + x);
                auto at = [&](int sx, int sy) { return static_cast<std::uint32_t>((sy * sw + sx) * 4); };
                int nx = xa, ny = ya;
                std::uint16_t ntx = tx, nty = ty;
                if (Neighbours(nx, xb, ntx, sw) && Neighbours(ny, yb, nty, sh)) {
                    taps[index] = Tap{at(nx, ny), ntx, nty};
                } else {
                    taps[index] = Tap{kOdd, tx, ty};
                    odd[band].push_back(OddTap{index, {at(xa, ya), at(xb, ya), at(xa, yb), at(xb, yb)}, tx, ty});
                }
            }
    });
    for (auto& part : odd) map->odd.insert(map->odd.end(), part.begin(), part.end());
    return map;
}

void LensWarp::Warp(const Image& src, Image& target, const PixelRect& rect, const LensWarpParams& params) {
    const PixelRect clip = rect.Intersect(target.bounds());
    if (clip.empty() || &src == &target) return;
    if (src.empty()) {
        target.Fill(clip, Color32(0, 0, 0, 0));
        return;
    }
    const Key key{rect.width, rect.height, src.width(), src.height(), params};
    if (!map_ || !map_->key.Same(key)) {
        map_.reset();  // let go first, so a map that only this warp held is not kept for the search
        map_ = MapFor(key);
    }
    const Map& map = *map_;

    const std::uint8_t* base = src.data();
    const std::size_t stride = static_cast<std::size_t>(src.width()) * 4;
    std::uint8_t* out = target.data();
    const std::size_t targetStride = static_cast<std::size_t>(target.width()) * 4;
    const int w = rect.width;
    const std::uint8_t black[4] = {0, 0, 0, 255};
    const int bands = BandsFor(clip.height);
    raster::Workers::Shared().Run(bands, [&](int band) {
        const int y0 = clip.y + clip.height * band / bands, y1 = clip.y + clip.height * (band + 1) / bands;
        // Locals, so that the stores below (bytes may alias anything) do not reload them per pixel.
        const std::uint8_t* const from = base;
        const std::size_t step = stride;
        const int n = clip.width;
        const Tap* const taps = map.taps.data();
        for (int y = y0; y < y1; ++y) {
            const Tap* row = taps + static_cast<std::size_t>(y - rect.y) * w + (clip.x - rect.x);
            std::uint8_t* o = out + y * targetStride + static_cast<std::size_t>(clip.x) * 4;
            for (int i = 0; i < n; ++i, o += 4) {
                const Tap t = row[i];
                if (t.offset < kOdd) BlendNeighbours(from + t.offset, step, t.tx, t.ty, o);
                else if (t.offset == kBlack) std::memcpy(o, black, 4);
            }
        }
        // The few pixels whose taps are apart, in this band's rows.
        const std::uint32_t first = static_cast<std::uint32_t>((y0 - rect.y) * w);
        const std::uint32_t last = static_cast<std::uint32_t>((y1 - rect.y) * w);
        auto it = std::lower_bound(map.odd.begin(), map.odd.end(), first,
                                   [](const OddTap& t, std::uint32_t i) { return t.index < i; });
        for (; it != map.odd.end() && it->index < last; ++it) {
            const int x = rect.x + static_cast<int>(it->index % static_cast<std::uint32_t>(w));
            const int y = rect.y + static_cast<int>(it->index / static_cast<std::uint32_t>(w));
            if (x < clip.x || x >= clip.x + clip.width) continue;
            BlendScalar(base + it->offset[0], base + it->offset[1], base + it->offset[2], base + it->offset[3], it->tx,
                        it->ty, out + y * targetStride + static_cast<std::size_t>(x) * 4);
        }
    });
}

}  // namespace eng
