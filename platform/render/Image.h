// A CPU RGBA8 pixel buffer: what textures, render targets and the screen are made of.
//
// Rows run bottom-up, as a game engine's textures do: pixel (0, 0) is the bottom-left corner, row 0 is
// the first row in memory, and uv (0, 0) is the bottom-left of the image. Decoders and encoders of
// top-down formats flip (FlipVertical).
//
// Sizes of zero, negative or above kMaxSide per side are refused with a log line and give an empty
// image (0 x 0). Reads outside the image give transparent black; writes outside are ignored.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Maths.h"

namespace eng {

// How sampling treats uv outside [0, 1].
enum class WrapMode { Repeat, Clamp, Mirror };
// Point takes the nearest pixel; Bilinear (and Trilinear, treated the same) blends the four nearest.
enum class FilterMode { Point, Bilinear, Trilinear };

// A rectangle of whole pixels, (x, y) its bottom-left pixel.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    // The part of this rectangle inside `bounds` (empty when they do not meet).
    PixelRect Intersect(const PixelRect& bounds) const;
    // The pixels a float rectangle covers (edges rounded to the nearest pixel boundary).
    static PixelRect FromRect(const Rect& r);
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Image {
public:
    static constexpr int kMaxSide = 16384;

    Image() = default;
    // A width x height image of transparent black; refused sizes give an empty image.
    Image(int width, int height);
    Image(int width, int height, Color32 fill);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0; }
    PixelRect bounds() const { return {0, 0, width_, height_}; }
    static bool IsValidSize(int width, int height);

    // Reallocates to the new size with transparent black pixels. A refused size logs and leaves the
    // image as it was; returns whether the size was taken.
    bool Reset(int width, int height);

    // RGBA bytes, bottom row first, 4 * width * height of them.
    std::uint8_t* data() { return bytes_.data(); }
    const std::uint8_t* data() const { return bytes_.data(); }
    std::size_t byteSize() const { return bytes_.size(); }

    Color32 GetPixel(int x, int y) const;  // transparent black outside
    void SetPixel(int x, int y, Color32 c);  // ignored outside
    void Fill(Color32 c);
    void Fill(const PixelRect& rect, Color32 c);  // clipped to the image

    // Copies `srcRect` of `src` to (dstX, dstY) of this image, clipped to both images. `src` may be
    // this image (overlapping rectangles are handled).
    void CopyRect(const Image& src, const PixelRect& srcRect, int dstX, int dstY);
    // The sub-rectangle as a new image (clipped; empty when outside).
    Image SubImage(const PixelRect& rect) const;
    // This image scaled to the new size with bilinear filtering (clamped edges).
    Image Scaled(int width, int height) const;

    // Pixel at the uv, wrapped per axis. An empty image samples as transparent black.
    Color SamplePoint(Vector2 uv, WrapMode wrapU, WrapMode wrapV) const;
    Color SampleBilinear(Vector2 uv, WrapMode wrapU, WrapMode wrapV) const;
    Color Sample(Vector2 uv, FilterMode filter, WrapMode wrap) const {
        return filter == FilterMode::Point ? SamplePoint(uv, wrap, wrap) : SampleBilinear(uv, wrap, wrap);
    }

    void FlipVertical();
    void FlipHorizontal();

    friend bool operator==(const Image& a, const Image& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.bytes_ == b.bytes_;
    }

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

// A pixel index wrapped into [0, size) by the mode (size > 0).
int WrapIndex(int i, int size, WrapMode mode);
// A uv coordinate brought into a small range without changing what it samples (not a number gives 0):
// the first step of every sample, for code that precomputes where samples fall.
float WrapCoord(float u, WrapMode mode);

}  // namespace eng
