/*
 * Keeps a texture's pixels in two images: the get, set, read-back and encode calls work on
 * pixels_, while samplers read applied_ through image(). Apply copies the first over the second;
 * the constructor, Reinitialize and LoadImage bring both up to date themselves, and after
 * MakeSingleBuffered pixels_ serves both sides. The bulk setters check block and count before
 * writing a pixel, so a refused call changes nothing. LoadImage depends on one decoder shared by
 * all textures, which SetImageDecoder must have installed beforehand.
 */
#include "platform/render/Texture2D.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/RenderTexture.h"

namespace eng {

namespace {
// A function-local static is built on first use, so a decoder can be installed even while static
// objects of other files are still being initialised. It starts empty, which LoadImage tests for.
Texture2D::ImageDecoder& Decoder() {
    static Texture2D::ImageDecoder decoder;
    return decoder;
}
}  // namespace

// The constructor is private, so std::make_unique could not reach it; hence the plain new. The
// caller gets a raw pointer it must not delete.
Texture2D* Texture2D::Create(int width, int height, const std::string& name) {
    return RenderAssets::Own(std::unique_ptr<Texture2D>(new Texture2D(width, height, name)));
}

Texture2D::Texture2D(int width, int height, const std::string& name) : Texture(name, WrapMode::Repeat) {
    if (pixels_.Reset(width, height)) applied_ = pixels_;
}

Color Texture2D::GetPixel(int x, int y) const { return Color(pixels_.GetPixel(x, y)); }

void Texture2D::SetPixel(int x, int y, const Color& c) { pixels_.SetPixel(x, y, Color32(c)); }

// Reads the program-side pixels, so unlike Sample it shows writes not yet applied, and it stays
// bilinear whatever filterMode says.
Color Texture2D::GetPixelBilinear(float u, float v) const {
    return pixels_.SampleBilinear({u, v}, wrapMode(), wrapMode());
}

std::vector<Color> Texture2D::GetPixels() const { return GetPixels(0, 0, width(), height()); }

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    // Widened before multiplying, so the product is not computed in int.
    out.reserve(static_cast<std::size_t>(width()) * height());
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) out.push_back(pixels_.GetPixel(x, y));
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    PixelRect r{x, y, blockWidth, blockHeight};
    std::vector<Color> out;
    // No block fits a 0 x 0 texture; the whole-texture overload, which then asks for a 0 x 0
    // block, gets an empty result without an error line.
    if (r.empty() && width() == 0) return out;
    // A block lies wholly inside when intersecting it with the bounds leaves it unchanged. On a 4
    // x 4 texture, a 2 x 2 block at 3,0 intersects to 1 x 2, so it is refused, not trimmed.
    if (r.empty() || !(r.Intersect(pixels_.bounds()) == r)) {
        Log::Error("Texture2D::GetPixels on '" + name() + "': block " + std::to_string(blockWidth) + "x" +
                   std::to_string(blockHeight) + " at " + std::to_string(x) + "," + std::to_string(y) +
                   " is not inside " + std::to_string(width()) + "x" + std::to_string(height()));
        return out;
    }
    out.reserve(static_cast<std::size_t>(r.width) * r.height);
    for (int py = r.y; py < r.y + r.height; ++py)
        for (int px = r.x; px < r.x + r.width; ++px) out.push_back(Color(pixels_.GetPixel(px, py)));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) { SetPixels(0, 0, width(), height(), colors); }

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    std::size_t n = static_cast<std::size_t>(width()) * height();
    if (colors.size() != n) {
        Log::Error("Texture2D::SetPixels32 on '" + name() + "': " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(n) + " pixels; nothing set");
        return;
    }
    std::size_t i = 0;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) pixels_.SetPixel(x, y, colors[i++]);
}

void Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& colors) {
    PixelRect block{x, y, blockWidth, blockHeight};
    // Setting no colours on an empty texture passes quietly; handing it some falls through to the
    // error below.
    if (block.empty() && width() == 0 && colors.empty()) return;
    if (block.empty() || !(block.Intersect(pixels_.bounds()) == block)) {
        Log::Error("Texture2D::SetPixels on '" + name() + "': block " + std::to_string(blockWidth) + "x" +
                   std::to_string(blockHeight) + " at " + std::to_string(x) + "," + std::to_string(y) +
                   " is not inside " + std::to_string(width()) + "x" + std::to_string(height()));
        return;
    }
    std::size_t n = static_cast<std::size_t>(blockWidth) * blockHeight;
    if (colors.size() != n) {
        Log::Error("Texture2D::SetPixels on '" + name() + "': " + std::to_string(colors.size()) +
                   " colours for " + std::to_string(n) + " pixels; nothing set");
        return;
    }
    // Colours are consumed row by row, the order GetPixels returns them in: for a block 2 wide,
    // colors[2] lands at x, y + 1.
    std::size_t i = 0;
    for (int py = y; py < y + blockHeight; ++py)
        for (int px = x; px < x + blockWidth; ++px) pixels_.SetPixel(px, py, Color32(colors[i++]));
}

void Texture2D::Apply() {
    if (!single_) applied_ = pixels_;
}

// Writes not yet applied become visible at once, because image() switches to pixels_. The second
// copy is dropped, and no method of this class sets the flag back.
void Texture2D::MakeSingleBuffered() {
    single_ = true;
    applied_ = Image();
}

bool Texture2D::Reinitialize(int width, int height) {
    // Sized in a local first, so a refusal leaves both the size and the pixels untouched.
    Image fresh;
    if (!fresh.Reset(width, height)) {
        Log::Error("Texture2D::Reinitialize on '" + name() + "' refused");
        return false;
    }
    if (single_) {
        pixels_ = std::move(fresh);
        return true;
    }
    pixels_ = fresh;
    applied_ = std::move(fresh);
    return true;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const Image* src = RenderTexture::ActiveImage();
    if (!src) {
        Log::Error("Texture2D::ReadPixels on '" + name() + "': nothing to read (no active render texture, no screen)");
        return;
    }
    pixels_.CopyRect(*src, PixelRect::FromRect(source), destX, destY);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& encoded) {
    if (!Decoder()) {
        Log::Error("Texture2D::LoadImage on '" + name() + "': no image decoder installed");
        return false;
    }
    Image decoded;
    bool ok = false;
    // A decoder that throws a std::exception counts as a failed decode: its message is logged
    // here, then the general line below follows. Other thrown types pass through to the caller.
    try {
        ok = Decoder()(encoded, decoded);
    } catch (const std::exception& e) {
        Log::Error("Texture2D::LoadImage on '" + name() + "': decoder failed: " + e.what());
        ok = false;
    }
    if (!ok || decoded.empty()) {
        Log::Error("Texture2D::LoadImage on '" + name() + "': could not decode " + std::to_string(encoded.size()) +
                   " bytes");
        return false;
    }
    // Reached only with a non-empty image, so a failed decode cannot disturb the old picture. The
    // new size comes along with the pixels.
    pixels_ = std::move(decoded);
    if (!single_) applied_ = pixels_;
    return true;
}

void Texture2D::SetImageDecoder(ImageDecoder decoder) { Decoder() = std::move(decoder); }

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    // Encodes pixels_, so edits still waiting for Apply are included.
    EncodedImage encoded = ImageCodec::EncodePNG(pixels_);
    if (!encoded.ok()) Log::Error("Texture2D::EncodeToPNG on '" + name() + "': " + encoded.error);
    // A member of a local is not moved implicitly on return; without std::move the bytes would be
    // copied.
    return std::move(encoded.bytes);
}

std::vector<std::uint8_t> Texture2D::EncodeToJPG(int quality) const {
    EncodedImage encoded = ImageCodec::EncodeJPG(pixels_, quality);
    if (!encoded.ok()) Log::Error("Texture2D::EncodeToJPG on '" + name() + "': " + encoded.error);
    return std::move(encoded.bytes);
}

}  // namespace eng
