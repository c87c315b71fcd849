/*
 * Stores, fills, copies, scales, flips and samples RGBA8 pixels in one packed array, where pixel
 * (x, y) starts at byte (y * width + x) * 4. Reset replaces size and storage together, and the raw
 * indexing elsewhere depends on the two agreeing. Rectangle operations clip with Intersect before
 * touching memory. Sampling runs each uv axis through Reduce, scales it to pixels and lets
 * WrapIndex choose a valid index.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "platform/engine/Log.h"

namespace eng {

namespace {

constexpr float kInv255 = 1.f / 255.f;

Color ToColor(const std::uint8_t* p) {
    return {p[0] * kInv255, p[1] * kInv255, p[2] * kInv255, p[3] * kInv255};
}

// Brings a uv coordinate into a small range without changing what it samples, so the float -> int
// conversions below cannot overflow (and NaN samples as 0).
float Reduce(float u, WrapMode mode) {
    if (!std::isfinite(u)) return 0.f;
    switch (mode) {
        // Keeps the fraction: 2.25 gives 0.25 and -0.25 gives 0.75.
        case WrapMode::Repeat: return u - std::floor(u);
        // A mirrored image repeats every 2 units, so the result lies in 0..2: -0.25 becomes 1.75,
        // which WrapIndex reflects to the same place as 0.25.
        case WrapMode::Mirror: return u - 2.f * std::floor(u * 0.5f);
        // Values past the edge stay past it; WrapIndex then picks the edge pixel.
        case WrapMode::Clamp: return std::clamp(u, -1.f, 2.f);
    }
    return u;
}

// Halves round up: 2.5 gives 3 and -2.5 gives -2. The 1e9 limit lets FromRect subtract two edges
// without int overflow, as the difference is at most 2e9.
int RoundEdge(float v) {
    if (!std::isfinite(v)) return 0;
    v = std::clamp(v, -1e9f, 1e9f);
    return static_cast<int>(std::floor(v + 0.5f));
}

}  // namespace

float WrapCoord(float u, WrapMode mode) { return Reduce(u, mode); }

int WrapIndex(int i, int size, WrapMode mode) {
    switch (mode) {
        case WrapMode::Repeat: {
            // The remainder keeps the sign of `i`: for size 4, -1 % 4 is -1, moved up to 3.
            int m = i % size;
            return m < 0 ? m + size : m;
        }
        case WrapMode::Clamp: return std::clamp(i, 0, size - 1);
        case WrapMode::Mirror: {
            // One forward and one backward run, with the edge pixel appearing twice. For size 4,
            // index 4 gives 3, 5 gives 2, and -1 becomes 7 and gives 0.
            int period = 2 * size;
            int m = i % period;
            if (m < 0) m += period;
            return m < size ? m : period - 1 - m;
        }
    }
    return 0;
}

PixelRect PixelRect::Intersect(const PixelRect& b) const {
    int x0 = std::max(x, b.x), y0 = std::max(y, b.y);
    int x1 = std::min(x + width, b.x + b.width), y1 = std::min(y + height, b.y + b.height);
    // Rectangles that merely share an edge count as not meeting.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Rounds edges rather than the width, so rectangles sharing an edge still meet without gap or
// overlap. From x = 0.4 with width 1.2, the edges 0.4 and 1.6 round to 0 and 2, giving width 2.
PixelRect PixelRect::FromRect(const Rect& r) {
    int x0 = RoundEdge(r.x), y0 = RoundEdge(r.y);
    int x1 = RoundEdge(r.x + r.width), y1 = RoundEdge(r.y + r.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool Image::IsValidSize(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

Image::Image(int width, int height) { Reset(width, height); }

Image::Image(int width, int height, Color32 fill) {
    if (Reset(width, height)) Fill(fill);
}

bool Image::Reset(int width, int height) {
    if (!IsValidSize(width, height)) {
        Log::Error("Image: refused size " + std::to_string(width) + "x" + std::to_string(height) +
                   " (each side must be 1.." + std::to_string(kMaxSide) + ")");
        return false;
    }
    try {
        // The new buffer is complete before the swap, so running out of memory leaves the old
        // pixels and size untouched.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * height * 4, 0);
        bytes_.swap(bytes);
    } catch (const std::bad_alloc&) {
        Log::Error("Image: out of memory for " + std::to_string(width) + "x" + std::to_string(height));
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

Color32 Image::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::Fill(Color32 c) { Fill(bounds(), c); }

void Image::Fill(const PixelRect& rect, Color32 c) {
    PixelRect r = rect.Intersect(bounds());
    // Needed before indexing: an empty image has no bytes to point at.
    if (r.empty()) return;
    const std::uint8_t px[4] = {c.r, c.g, c.b, c.a};
    for (int y = r.y; y < r.y + r.height; ++y) {
        std::uint8_t* row = &bytes_[(static_cast<std::size_t>(y) * width_ + r.x) * 4];
        // Fill the first pixel, then double the filled run: far fewer calls than pixels.
        std::memcpy(row, px, 4);
        // For 5 pixels (20 bytes) the run grows 4, 8, 16, 20. Since `n` never exceeds `done`,
        // source and destination of each memcpy do not overlap.
        std::size_t done = 4, total = static_cast<std::size_t>(r.width) * 4;
        while (done < total) {
            std::size_t n = std::min(done, total - done);
            std::memcpy(row + done, row, n);
            done += n;
        }
    }
}

void Image::CopyRect(const Image& src, const PixelRect& srcRect, int dstX, int dstY) {
    // Goes through a temporary, because copying rows in place could overwrite source rows still to
    // be read. SubImage drops whatever lies outside the image, so the destination moves by the
    // same amount: a srcRect.x of -2 shifts it 2 to the right.
    if (&src == this) {
        Image copy = SubImage(srcRect);
        PixelRect clipped = srcRect.Intersect(bounds());
        CopyRect(copy, copy.bounds(), dstX + (clipped.x - srcRect.x), dstY + (clipped.y - srcRect.y));
        return;
    }
    // Clip the source, shift the destination with it, then clip against the destination.
    PixelRect s = srcRect.Intersect(src.bounds());
    if (s.empty()) return;
    dstX += s.x - srcRect.x;
    dstY += s.y - srcRect.y;
    PixelRect d = PixelRect{dstX, dstY, s.width, s.height}.Intersect(bounds());
    if (d.empty()) return;
    // Whatever the destination clip removed at the left or bottom is skipped in the source too:
    // with dstX = -3, d.x is 0 and reading starts 3 pixels further in.
    int sx = s.x + (d.x - dstX), sy = s.y + (d.y - dstY);
    for (int row = 0; row < d.height; ++row) {
        const std::uint8_t* from = &src.bytes_[(static_cast<std::size_t>(sy + row) * src.width_ + sx) * 4];
        std::uint8_t* to = &bytes_[(static_cast<std::size_t>(d.y + row) * width_ + d.x) * 4];
        std::memcpy(to, from, static_cast<std::size_t>(d.width) * 4);
    }
}

Image Image::SubImage(const PixelRect& rect) const {
    PixelRect r = rect.Intersect(bounds());
    Image out;
    if (r.empty() || !out.Reset(r.width, r.height)) return out;
    out.CopyRect(*this, r, 0, 0);
    return out;
}

Image Image::Scaled(int width, int height) const {
    Image out;
    if (!out.Reset(width, height)) return out;
    // An empty source still gives an image of the requested size, all transparent black.
    if (empty()) return out;
    // Equal sizes copy the bytes exactly, with no trip through float colours.
    if (width == width_ && height == height_) {
        out.bytes_ = bytes_;
        return out;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Vector2 uv((x + 0.5f) / width, (y + 0.5f) / height);
            out.SetPixel(x, y, Color32(SampleBilinear(uv, WrapMode::Clamp, WrapMode::Clamp)));
        }
    return out;
}

Color Image::SamplePoint(Vector2 uv, WrapMode wrapU, WrapMode wrapV) const {
    if (empty()) return Color::clear();
    // Reduce can round a tiny negative u up to exactly 1 under Repeat, giving index width_;
    // WrapIndex brings that back to 0.
    int x = WrapIndex(static_cast<int>(std::floor(Reduce(uv.x, wrapU) * width_)), width_, wrapU);
    int y = WrapIndex(static_cast<int>(std::floor(Reduce(uv.y, wrapV) * height_)), height_, wrapV);
    return ToColor(&bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4]);
}

Color Image::SampleBilinear(Vector2 uv, WrapMode wrapU, WrapMode wrapV) const {
    if (empty()) return Color::clear();
    // Pixel centres sit at (i + 0.5) / size.
    float fx = Reduce(uv.x, wrapU) * width_ - 0.5f;
    float fy = Reduce(uv.y, wrapV) * height_ - 0.5f;
    // Floor, not a cast, because fx can be negative and a cast would round towards zero. With
    // width 4, Repeat and u = 0, fx is -0.5: x0 is -1 and tx 0.5, so pixels 3 and 0 blend equally
    // and the seam is smooth.
    float flx = std::floor(fx), fly = std::floor(fy);
    float tx = fx - flx, ty = fy - fly;
    int x0 = static_cast<int>(flx), y0 = static_cast<int>(fly);
    int xa = WrapIndex(x0, width_, wrapU), xb = WrapIndex(x0 + 1, width_, wrapU);
    int ya = WrapIndex(y0, height_, wrapV), yb = WrapIndex(y0 + 1, height_, wrapV);
    // Unchecked access; the indices have already been wrapped into the image.
    auto at = [&](int x, int y) { return ToColor(&bytes_[(static_cast<std::size_t>(y) * width_ + x) * 4]); };
    Color bottom = at(xa, ya) * (1 - tx) + at(xb, ya) * tx;
    Color top = at(xa, yb) * (1 - tx) + at(xb, yb) * tx;
    return bottom * (1 - ty) + top * ty;
}

// Swaps rows from the outside in; with an odd height the middle row stays where it is.
void Image::FlipVertical() {
    std::size_t stride = static_cast<std::size_t>(width_) * 4;
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(bytes_.begin() + y * stride, bytes_.begin() + (y + 1) * stride,
                         bytes_.begin() + (height_ - 1 - y) * stride);
}

void Image::FlipHorizontal() {
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = &bytes_[static_cast<std::size_t>(y) * width_ * 4];
        // Swaps whole 4-byte pixels, so the channel order within each is kept.
        for (int x = 0; x < width_ / 2; ++x) std::swap_ranges(row + x * 4, row + x * 4 + 4, row + (width_ - 1 - x) * 4);
    }
}

}  // namespace eng
