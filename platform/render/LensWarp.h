// The lens-distortion warp of an eye's picture, on RGBA8 images: each destination pixel at offset p from
// the centre of its rectangle (uv - 0.5) samples the source at p * (1 + |p|^2 * distort) * adjust + 0.5;
// source points outside the picture (and not-a-number ones) give opaque black. It is what the shader
// "Hidden/LensDistort" draws through Graphics::Blit, within one unit per channel, at a fraction of the
// cost: the source position of every destination pixel is kept in a map that is rebuilt only when the
// parameters or the sizes change, sampling is integer (12-bit weights), and the rows run in bands on
// the shared render workers.
//
//   LensWarp warp;                                   // one per eye (eyes of one size share a map)
//   warp.Warp(src, screen, eyeRect, {.distort = 1, .adjust = 1 / 1.5f});
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/render/Image.h"

namespace eng {

struct LensWarpParams {
    float distort = 0.f;  // "_Distort"
    float adjust = 1.f;   // "_Adjust"
    // How the source is read, as a texture would be (a render texture: bilinear, clamped).
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    // The material's main-texture tiling and offset, applied to the source uv.
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    friend bool operator==(const LensWarpParams&, const LensWarpParams&) = default;
};

class LensWarp {
public:
    // The source uv that the destination uv samples; false when it falls outside the picture.
    static bool SourceUv(Vector2 uv, float distort, float adjust, Vector2& out);

    // Writes the warp of `src` into `rect` of `target` (clipped to the target; uv runs over the whole
    // rectangle). An empty source fills the rectangle with transparent black, as sampling one does.
    // `src` must not be `target`.
    void Warp(const Image& src, Image& target, const PixelRect& rect, const LensWarpParams& params);

    // How many times this warp had to build a map (a rebuild per frame would be a fault worth seeing);
    // a map that another warp already holds for the same sizes and parameters (the other eye) is shared.
    int builds() const { return builds_; }

private:
    static constexpr std::uint32_t kBlack = 0xFFFFFFFFu;  // source outside the picture
    static constexpr std::uint32_t kOdd = 0xFFFFFFFEu;    // taps not side by side: see Map::odd
    struct Tap {
        std::uint32_t offset;  // byte offset of the lower-left tap, or kBlack / kOdd
        std::uint16_t tx, ty;  // weights of the right and the upper taps, out of 4096
    };
    // A pixel whose four taps are not neighbours (wrapped edges, one-pixel sources).
    struct OddTap {
        std::uint32_t index;      // y * width + x in the rectangle
        std::uint32_t offset[4];  // lower-left, lower-right, upper-left, upper-right
        std::uint16_t tx, ty;
    };
    struct Key {
        int width = 0, height = 0, srcWidth = 0, srcHeight = 0;
        LensWarpParams params;
        bool Same(const Key& other) const;  // bit for bit, so a not-a-number distort is not rebuilt each time
    };
    struct Map {
        Key key;
        std::vector<Tap> taps;  // width * height, bottom row first
        std::vector<OddTap> odd;  // in index order
    };

    // The map for the key: one that a live warp holds, else a new one.
    std::shared_ptr<const Map> MapFor(const Key& key);
    static std::shared_ptr<Map> Build(const Key& key);

    std::shared_ptr<const Map> map_;
    int builds_ = 0;
};

}  // namespace eng
