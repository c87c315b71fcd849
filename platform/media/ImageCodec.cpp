#include "platform/media/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

#include "platform/engine/Log.h"
#include "platform/render/Texture2D.h"

namespace eng {

namespace {

constexpr int kMaxSide = Image::kMaxSide;
static_assert(std::size_t(kMaxSide) * kMaxSide * 4 <= SIZE_MAX / 2, "the largest image must fit in memory sizes");

std::string SizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Empty when the size is acceptable.
std::string CheckSize(long long w, long long h) {
    if (w <= 0 || h <= 0) return "image has no pixels (" + SizeText(w, h) + ")";
    if (w > kMaxSide || h > kMaxSide)
        return "image is " + SizeText(w, h) + " pixels: more than " + std::to_string(kMaxSide) + " a side";
    return {};
}

bool StartsWith(const std::uint8_t* data, std::size_t size, std::size_t at, const char* text) {
    std::size_t n = std::strlen(text);
    return size >= at + n && std::memcmp(data + at, text, n) == 0;
}

// ---- PNG ----

constexpr std::size_t kPngSignatureBytes = 8;

// Shared by libpng's callbacks. Only plain data: the handlers jump out of libpng with longjmp.
struct PngIo {
    const std::uint8_t* data = nullptr;  // reading
    std::size_t size = 0, pos = 0;
    std::vector<std::uint8_t>* out = nullptr;  // writing
    char message[256] = "";
};

[[noreturn]] void PngError(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // ancillary trouble; the picture is still good

void PngRead(png_structp png, png_bytep dest, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    if (io->size - io->pos < n) png_error(png, "truncated data");
    std::memcpy(dest, io->data + io->pos, n);
    io->pos += n;
}

void PngWrite(png_structp png, png_bytep src, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    bool full = false;
    try {
        io->out->insert(io->out->end(), src, src + n);
    } catch (...) {
        full = true;
    }
    if (full) png_error(png, "out of memory");
}

void PngFlush(png_structp) {}  // libpng's default flush expects a FILE*

// Only objects made before setjmp live across the calls that may jump back to it: a jump skips
// destructors.
bool DecodePngInto(PngIo& io, Image& out, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
    if (!png) {
        std::snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        std::snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &io, PngRead);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    if (w == 0 || h == 0 || w > png_uint_32(kMaxSide) || h > png_uint_32(kMaxSide))
        png_error(png, "image size out of range");

    // Everything to 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, "unexpected row layout");

    bool allocated = out.Reset(int(w), int(h));
    if (allocated) {
        try {
            rows.resize(h);
        } catch (...) {
            allocated = false;
        }
    }
    if (!allocated) png_error(png, "out of memory");
    // The image is stored bottom row first; PNG rows run top-down.
    for (png_uint_32 i = 0; i < h; ++i) rows[i] = out.data() + std::size_t(h - 1 - i) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodePngInto(PngIo& io, const Image& image, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, PngError, PngWarning);
    if (!png) {
        std::snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(io.message, sizeof io.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &io, PngWrite, PngFlush);
    const int w = image.width(), h = image.height();
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

ImageInfo PngInfo(const std::uint8_t* data, std::size_t size) {
    ImageInfo info;
    info.format = ImageFormat::Png;
    // The format puts IHDR first: length, type, then width and height. Reading them here refuses an
    // oversized image before libpng allocates anything for it.
    if (size < kPngSignatureBytes + 16) {
        info.error = "PNG: truncated data";
        return info;
    }
    if (!StartsWith(data, size, kPngSignatureBytes + 4, "IHDR")) {
        info.error = "PNG: corrupt data (no IHDR chunk first)";
        return info;
    }
    info.width = int(std::min<png_uint_32>(png_get_uint_32(data + kPngSignatureBytes + 8), INT_MAX));
    info.height = int(std::min<png_uint_32>(png_get_uint_32(data + kPngSignatureBytes + 12), INT_MAX));
    std::string sizeError = CheckSize(info.width, info.height);
    if (!sizeError.empty()) info.error = "PNG: " + sizeError;
    return info;
}

DecodedImage DecodePng(const std::uint8_t* data, std::size_t size) {
    DecodedImage result;
    PngIo io;
    io.data = data;
    io.size = size;
    std::vector<png_bytep> rows;
    if (!DecodePngInto(io, result.image, rows)) {
        result.image = Image();
        result.error = std::string("PNG: ") + io.message;
    }
    return result;
}

// ---- JPEG ----

struct TjDeleter {
    void operator()(void* h) const {
        if (h) tjDestroy(h);
    }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

std::string TjError(tjhandle h) {
    const char* msg = tjGetErrorStr2(h);
    return std::string("JPEG: ") + (msg && *msg ? msg : "error");
}

ImageInfo JpegInfo(tjhandle tj, const std::uint8_t* data, std::size_t size) {
    ImageInfo info;
    info.format = ImageFormat::Jpeg;
    int subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj, data, static_cast<unsigned long>(size), &info.width, &info.height, &subsampling,
                            &colorspace) != 0) {
        info.error = TjError(tj);
        return info;
    }
    std::string sizeError = CheckSize(info.width, info.height);
    if (!sizeError.empty()) info.error = "JPEG: " + sizeError;
    return info;
}

// The smallest of TurboJPEG's reduced scales whose longer side still reaches maxSize, so the box filter
// that follows has whole source pixels to average.
tjscalingfactor PickJpegScale(int w, int h, int maxSize) {
    tjscalingfactor best{1, 1};
    if (maxSize <= 0 || std::max(w, h) <= maxSize) return best;
    int count = 0;
    tjscalingfactor* factors = tjGetScalingFactors(&count);
    int bestSide = std::max(w, h);
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor f = factors[i];
        if (f.num >= f.denom) continue;
        int side = std::max(TJSCALED(w, f), TJSCALED(h, f));
        if (side >= maxSize && side < bestSide) {
            best = f;
            bestSide = side;
        }
    }
    return best;
}

DecodedImage DecodeJpeg(const std::uint8_t* data, std::size_t size, int maxSize) {
    DecodedImage result;
    TjHandle tj(tjInitDecompress());
    if (!tj) {
        result.error = TjError(nullptr);
        return result;
    }
    ImageInfo info = JpegInfo(tj.get(), data, size);
    if (!info.ok()) {
        result.error = info.error;
        return result;
    }
    tjscalingfactor scale = PickJpegScale(info.width, info.height, maxSize);
    int w = TJSCALED(info.width, scale), h = TJSCALED(info.height, scale);
    if (!result.image.Reset(w, h)) {
        result.error = "JPEG: out of memory for " + SizeText(w, h);
        return result;
    }
    // Warnings count as errors: a truncated scan otherwise "succeeds" with grey rows.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    if (tjDecompress2(tj.get(), data, static_cast<unsigned long>(size), result.image.data(), w, w * 4, h, TJPF_RGBA,
                      flags) != 0) {
        result.error = TjError(tj.get());
        result.image = Image();
    }
    return result;
}

}  // namespace

const char* ImageFormatName(ImageFormat f) {
    switch (f) {
        case ImageFormat::Png: return "PNG";
        case ImageFormat::Jpeg: return "JPEG";
        case ImageFormat::Gif: return "GIF";
        case ImageFormat::Bmp: return "BMP";
        case ImageFormat::WebP: return "WebP";
        case ImageFormat::Heif: return "HEIF";
        case ImageFormat::Unknown: break;
    }
    return "unknown";
}

ImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size) {
    if (!data) return ImageFormat::Unknown;
    if (size >= kPngSignatureBytes && png_sig_cmp(data, 0, kPngSignatureBytes) == 0) return ImageFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    if (StartsWith(data, size, 0, "GIF87a") || StartsWith(data, size, 0, "GIF89a")) return ImageFormat::Gif;
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP")) return ImageFormat::WebP;
    if (StartsWith(data, size, 4, "ftyp")) {
        for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif"})
            if (StartsWith(data, size, 8, brand)) return ImageFormat::Heif;
    }
    if (size >= 14 && StartsWith(data, size, 0, "BM")) return ImageFormat::Bmp;
    return ImageFormat::Unknown;
}

ImageInfo ImageCodec::ReadInfo(const std::uint8_t* data, std::size_t size) {
    ImageInfo info;
    if (!data || size == 0) {
        info.error = "no image data (0 bytes)";
        return info;
    }
    info.format = DetectImageFormat(data, size);
    switch (info.format) {
        case ImageFormat::Png: return PngInfo(data, size);
        case ImageFormat::Jpeg: {
            TjHandle tj(tjInitDecompress());
            if (!tj) {
                info.error = TjError(nullptr);
                return info;
            }
            return JpegInfo(tj.get(), data, size);
        }
        case ImageFormat::Unknown:
            info.error = "not a PNG or JPEG image (unrecognised signature)";
            return info;
        default:
            info.error = std::string(ImageFormatName(info.format)) + " images are not supported";
            return info;
    }
}

DecodedImage ImageCodec::Decode(const std::uint8_t* data, std::size_t size, int maxSize) {
    DecodedImage result;
    ImageInfo info = ReadInfo(data, size);
    if (!info.ok()) {
        result.error = info.error;
        return result;
    }
    result = info.format == ImageFormat::Png ? DecodePng(data, size) : DecodeJpeg(data, size, maxSize);
    if (result.ok() && maxSize > 0 && std::max(result.image.width(), result.image.height()) > maxSize)
        result.image = Downsized(result.image, maxSize);
    return result;
}

DecodedImage ImageCodec::DecodeFile(const std::string& path, int maxSize) {
    namespace fs = std::filesystem;
    DecodedImage result;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        result.error = path + ": " + (ec ? ec.message() : fs::exists(path, ec) ? "not a regular file" : "no such file");
        return result;
    }
    std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        result.error = path + ": " + ec.message();
        return result;
    }
    if (size > kMaxFileBytes) {
        result.error = path + ": file too large for an image (" + std::to_string(size) + " bytes)";
        return result;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        result.error = path + ": out of memory reading " + std::to_string(size) + " bytes";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        result.error = path + ": could not read the file";
        return result;
    }
    result = Decode(bytes, maxSize);
    if (!result.ok()) result.error = path + ": " + result.error;
    return result;
}

EncodedImage ImageCodec::EncodePNG(const Image& image) {
    EncodedImage result;
    if (image.empty()) {
        result.error = "PNG: nothing to encode (empty image)";
        return result;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    // PNG rows run top-down; the image is stored bottom row first. libpng only reads through these.
    auto* base = const_cast<std::uint8_t*>(image.data());
    const std::size_t stride = std::size_t(image.width()) * 4;
    for (int i = 0; i < image.height(); ++i) rows[i] = base + std::size_t(image.height() - 1 - i) * stride;
    PngIo io;
    io.out = &result.bytes;
    if (!EncodePngInto(io, image, rows)) {
        result.bytes.clear();
        result.error = std::string("PNG: ") + io.message;
    }
    return result;
}

EncodedImage ImageCodec::EncodeJPG(const Image& image, int quality) {
    EncodedImage result;
    if (image.empty()) {
        result.error = "JPEG: nothing to encode (empty image)";
        return result;
    }
    TjHandle tj(tjInitCompress());
    if (!tj) {
        result.error = TjError(nullptr);
        return result;
    }
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    const int q = std::clamp(quality, 1, 100);
    int rc = tjCompress2(tj.get(), image.data(), image.width(), image.width() * 4, image.height(), TJPF_RGBA,
                         &buffer, &length, TJSAMP_420, q, TJFLAG_BOTTOMUP);
    if (rc != 0) {
        result.error = TjError(tj.get());
    } else {
        try {
            result.bytes.assign(buffer, buffer + length);
        } catch (const std::bad_alloc&) {
            result.error = "JPEG: out of memory";
        }
    }
    tjFree(buffer);
    return result;
}

Image ImageCodec::Downsized(const Image& image, int maxSize) {
    const int w = image.width(), h = image.height();
    const int longer = std::max(w, h);
    if (maxSize <= 0 || image.empty() || longer <= maxSize) return image;
    const int nw = std::clamp(int(std::lround(double(w) * maxSize / longer)), 1, maxSize);
    const int nh = std::clamp(int(std::lround(double(h) * maxSize / longer)), 1, maxSize);
    Image out(nw, nh);
    if (out.empty()) return out;

    // Each output pixel averages the whole source pixels between its integer span edges; every source
    // pixel counts once.
    std::vector<int> x0(nw + 1);
    for (int i = 0; i <= nw; ++i) x0[i] = int(std::int64_t(i) * w / nw);
    std::vector<std::uint64_t> sums(std::size_t(nw) * 4);
    const std::uint8_t* src = image.data();
    std::uint8_t* dst = out.data();
    for (int oy = 0; oy < nh; ++oy) {
        const int y0 = int(std::int64_t(oy) * h / nh), y1 = int(std::int64_t(oy + 1) * h / nh);
        std::fill(sums.begin(), sums.end(), 0);
        for (int sy = y0; sy < y1; ++sy) {
            const std::uint8_t* row = src + std::size_t(sy) * w * 4;
            for (int ox = 0; ox < nw; ++ox) {
                std::uint64_t* s = &sums[std::size_t(ox) * 4];
                for (int sx = x0[ox]; sx < x0[ox + 1]; ++sx) {
                    const std::uint8_t* p = row + std::size_t(sx) * 4;
                    s[0] += p[0];
                    s[1] += p[1];
                    s[2] += p[2];
                    s[3] += p[3];
                }
            }
        }
        for (int ox = 0; ox < nw; ++ox) {
            const std::uint64_t count = std::uint64_t(y1 - y0) * (x0[ox + 1] - x0[ox]);
            std::uint8_t* p = dst + (std::size_t(oy) * nw + ox) * 4;
            for (int c = 0; c < 4; ++c) p[c] = std::uint8_t((sums[std::size_t(ox) * 4 + c] + count / 2) / count);
        }
    }
    return out;
}

void ImageCodec::InstallTextureDecoder() {
    Texture2D::SetImageDecoder([](const std::vector<std::uint8_t>& encoded, Image& out) {
        DecodedImage decoded = Decode(encoded);
        if (!decoded.ok()) {
            Log::Error("Texture2D::LoadImage: " + decoded.error);
            return false;
        }
        out = std::move(decoded.image);
        return true;
    });
}

}  // namespace eng
