// Image decode and encode: PNG through libpng, JPEG through TurboJPEG, into the render layer's CPU RGBA8
// image (bottom row first; the codecs flip on the way in and out).
//
// - The format comes from the data's signature, never from a file name. GIF, BMP, WebP and HEIF are
//   recognised only to say that they are not supported.
// - Sizes are checked from the header before any pixel buffer exists: at most Image::kMaxSide pixels a
//   side (the largest texture a phone takes); anything larger is refused.
// - Memory follows what is asked, not what a header claims. A decode at a maximum size reduces while it
//   decodes: PNG row by row (never more than one source row held), JPEG at TurboJPEG's reduced scales
//   (down to 1/8) before a box filter. A decode whose pixel buffer would pass the budget, the
//   configuration's "imageDecodeBudgetMB" (default kDefaultDecodeBudgetMB), is refused before it allocates.
// - Errors never end the process: libpng's error handler jumps back to us, TurboJPEG reports through its
//   return codes. Truncated or corrupt data, and JPEG warnings (a truncated scan decodes as grey), give an
//   error with a message.
// - Nothing here logs: results carry the message, callers decide.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace eng {

enum class ImageFormat { Unknown, Png, Jpeg, Gif, Bmp, WebP, Heif };
const char* ImageFormatName(ImageFormat f);  // "PNG", "JPEG", ...; "unknown"

// The format by the first bytes (12 are enough).
ImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size);

struct ImageInfo {
    ImageFormat format = ImageFormat::Unknown;
    int width = 0, height = 0;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

struct DecodedImage {
    Image image;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

struct EncodedImage {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

class ImageCodec {
public:
    ImageCodec() = delete;

    // Format and size from the header alone; over-cap sizes are an error here already.
    static ImageInfo ReadInfo(const std::uint8_t* data, std::size_t size);

    // Decodes PNG or JPEG. With maxSize > 0 the result is shrunk so its longer side is at most maxSize
    // (aspect kept; the pixels are those of Downsized on the full decode, JPEGs aside, which are decoded
    // at a reduced scale first when that is enough). maxSize <= 0: the full size. JPEG pixels come out
    // opaque.
    static DecodedImage Decode(const std::uint8_t* data, std::size_t size, int maxSize = 0);
    static DecodedImage Decode(const std::vector<std::uint8_t>& bytes, int maxSize = 0) {
        return Decode(bytes.data(), bytes.size(), maxSize);
    }
    // Reads and decodes a file (errors name the path).
    static DecodedImage DecodeFile(const std::string& path, int maxSize = 0);

    // 8-bit RGBA PNG, lossless.
    static EncodedImage EncodePNG(const Image& image);
    // Baseline JPEG, 4:2:0, alpha dropped. Quality is clamped to 1..100.
    static EncodedImage EncodeJPG(const Image& image, int quality = 75);

    // The image shrunk so its longer side is at most maxSize, each output pixel the average of the source
    // pixels it covers. Unchanged when it already fits or maxSize <= 0.
    static Image Downsized(const Image& image, int maxSize);

    // Makes Texture2D::LoadImage decode through this codec (the runner calls it at start-up).
    static void InstallTextureDecoder();

    static constexpr int kDefaultDecodeBudgetMB = 256;

    // Files larger than this are not read (a PNG of the largest size fits).
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t(1) << 31;
};

}  // namespace eng
