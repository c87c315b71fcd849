/*
 * Turns PNG and JPEG data into RGBA8 images and back, using libpng and TurboJPEG. A decode
 * recognises the format by its leading bytes, checks the stated size, then goes to one of the two
 * libraries; a size limit makes it shrink the picture on the way, with BoxReducer doing the
 * averaging. Files take the same route, except that a PNG streams from disk while other data is
 * loaded whole first. Images are stored bottom row first, so each path turns the row order round.
 * libpng reports errors by jumping back to a setjmp, so buffers belong to the functions outside
 * that jump and the message travels in PngIo. Failures come back as text in the result.
 */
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

#include "platform/engine/AppConfig.h"
#include "platform/engine/Log.h"
#include "platform/render/Texture2D.h"

namespace eng {

namespace {

constexpr int kMaxSide = Image::kMaxSide;
// Byte counts and row offsets below are multiplied in size_t without overflow checks; this bound,
// together with CheckSize, is what makes that valid.
static_assert(std::size_t(kMaxSide) * kMaxSide * 4 <= SIZE_MAX / 2, "the largest image must fit in memory sizes");

std::string SizeText(long long w, long long h) { return std::to_string(w) + "x" + std::to_string(h); }

// Empty when the size is acceptable.
std::string CheckSize(long long w, long long h) {
    // The sizes are long long so that a value read from a file can be tested and printed before it
    // is narrowed or multiplied.
    if (w <= 0 || h <= 0) return "image has no pixels (" + SizeText(w, h) + ")";
    if (w > kMaxSide || h > kMaxSide)
        return "image is " + SizeText(w, h) + " pixels: more than " + std::to_string(kMaxSide) + " a side";
    return {};
}

// The setting is in megabytes, and zero or a negative value falls back to the default. The shift
// by 20 makes bytes: 256 becomes 268435456.
std::size_t DecodeBudgetBytes() {
    const int mb = AppConfig::GetInt("imageDecodeBudgetMB", ImageCodec::kDefaultDecodeBudgetMB);
    return std::size_t(mb > 0 ? mb : ImageCodec::kDefaultDecodeBudgetMB) << 20;
}

// Empty when a w x h pixel buffer fits the decode budget.
std::string CheckDecodeBudget(long long w, long long h) {
    // Both sides must already be positive and within kMaxSide, since the casts would turn a
    // negative into a huge count. A buffer exactly as large as the budget passes: 8192x4096 needs
    // 134217728 bytes, which fits a budget of 128 MB.
    const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4, budget = DecodeBudgetBytes();
    if (bytes <= budget) return {};
    return "image is " + SizeText(w, h) + " pixels: its " + std::to_string(bytes >> 20) +
           " MB exceed the decode budget of " + std::to_string(budget >> 20) + " MB";
}

// The length test comes first, so data too short to hold the text is a plain mismatch and memcmp
// stays inside the buffer. The text's terminating zero is not compared.
bool StartsWith(const std::uint8_t* data, std::size_t size, std::size_t at, const char* text) {
    std::size_t n = std::strlen(text);
    return size >= at + n && std::memcmp(data + at, text, n) == 0;
}

// ---- PNG ----

constexpr std::size_t kPngSignatureBytes = 8;

// Shared by libpng's callbacks. Only plain data: the handlers jump out of libpng with longjmp.
struct PngIo {
    const std::uint8_t* data = nullptr;  // reading from memory
    std::size_t size = 0, pos = 0;
    std::FILE* file = nullptr;  // or from a file, so a large file is never held whole
    std::vector<std::uint8_t>* out = nullptr;  // writing
    // A fixed array, so recording an error allocates nothing. It outlives the jump because the
    // PngIo belongs to the caller of the function that set the jump point.
    char message[256] = "";
};

// libpng requires that its error handler does not return. The text is copied before the jump
// because the caller destroys the png struct before it reads the message; longer texts are cut to
// 255 characters.
[[noreturn]] void PngError(png_structp png, png_const_charp msg) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "%s", msg ? msg : "error");
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}  // ancillary trouble; the picture is still good

// libpng expects exactly n bytes or an error, with no way to report a short read. png_error does
// not return, so nothing after it runs.
void PngRead(png_structp png, png_bytep dest, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    if (io->file) {
        if (std::fread(dest, 1, n, io->file) != n) png_error(png, std::ferror(io->file) ? "read error" : "truncated data");
        return;
    }
    // Written as a subtraction because pos never passes size, while pos + n could wrap around for
    // a large n.
    if (io->size - io->pos < n) png_error(png, "truncated data");
    std::memcpy(dest, io->data + io->pos, n);
    io->pos += n;
}

void PngWrite(png_structp png, png_bytep src, png_size_t n) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    bool full = false;
    // A C++ exception must not travel through libpng's C frames, so it stops here. png_error is
    // called only after the catch block has ended, because jumping out of the handler would skip
    // the release of the caught exception.
    try {
        io->out->insert(io->out->end(), src, src + n);
    } catch (...) {
        full = true;
    }
    if (full) png_error(png, "out of memory");
}

void PngFlush(png_structp) {}  // libpng's default flush expects a FILE*

// Box-filter reduction fed one source pixel row at a time, in storage rows (bottom row first), the same
// spans and rounding as ImageCodec::Downsized, so a reduced decode equals a full decode downsized.
// Rows may come in any order (interlaced passes); then every output row keeps its sums until the end.
struct BoxReducer {
    // Source size and output size. All four must be set and positive before Prepare, and the
    // output may not be larger than the source, or a span would hold no pixels and Emit would
    // divide by zero.
    int w = 0, h = 0, nw = 0, nh = 0;
    bool allRows = false;               // sums for every output row, not one band at a time
    std::vector<int> colOut, rowStart;  // source column -> output column; output row -> first source row
    std::vector<std::uint64_t> sums;
    Image* out = nullptr;

    // Four 64-bit sums per output pixel. An output of 1000x750 needs 32000 bytes for one band, but
    // 24000000 with allRows, which is why the decoder compares this with the budget before calling
    // Prepare.
    std::size_t SumBytes() const { return std::size_t(nw) * 4 * (allRows ? nh : 1) * sizeof(std::uint64_t); }
    // Output row oy covers source rows from RowStart(oy) up to, but not including, RowStart(oy +
    // 1). With h = 5 and nh = 2 the edges are 0, 2 and 5, so the rows split into 0-1 and 2-4. The
    // 64-bit product keeps large sides from overflowing.
    int RowStart(int oy) const { return int(std::int64_t(oy) * h / nh); }
    int ColStart(int ox) const { return int(std::int64_t(ox) * w / nw); }
    // The inverse of RowStart. Both divisions round down, so the first estimate can miss by a row
    // and the loops correct it: with h = 5 and nh = 2, source row 2 first gives 2 * 2 / 5 = 0,
    // then moves to 1 because RowStart(1) is 2.
    int OutRow(int sy) const {
        int oy = int(std::int64_t(sy) * nh / h);
        while (oy + 1 < nh && RowStart(oy + 1) <= sy) ++oy;
        while (oy > 0 && RowStart(oy) > sy) --oy;
        return oy;
    }
    void Prepare() {
        colOut.resize(std::size_t(w));
        // ColStart(nw) equals w, so the last span fills the table to its end. With w = 5 and nw =
        // 2 the table becomes 0, 0, 1, 1, 1.
        for (int ox = 0, x = 0; ox < nw; ++ox)
            for (; x < ColStart(ox + 1); ++x) colOut[std::size_t(x)] = ox;
        sums.assign(SumBytes() / sizeof(std::uint64_t), 0);
    }
    // `count` pixels of storage row sy, RGBA, the i-th at column x0 + i * step.
    void Add(int sy, const std::uint8_t* px, int count, int x0, int step) {
        // Without allRows one band serves all output rows in turn, so the caller must give every
        // storage row once, whole, from h - 1 down to 0. Any other order would mix the sums of
        // neighbouring output rows.
        const int oy = OutRow(sy);
        std::uint64_t* band = sums.data() + (allRows ? std::size_t(oy) * nw * 4 : 0);
        for (int i = 0; i < count; ++i, px += 4) {
            std::uint64_t* s = band + std::size_t(colOut[std::size_t(x0 + i * step)]) * 4;
            s[0] += px[0];
            s[1] += px[1];
            s[2] += px[2];
            s[3] += px[3];
        }
        // Top-down rows arrive in descending storage order: a band is whole at its first storage row.
        if (!allRows && sy == RowStart(oy)) Emit(oy, band);
    }
    // Writes one output row as the mean of its spans. The pixel count comes from the span edges
    // and not from a counter, so it is right only once every source pixel of the band has been
    // added.
    void Emit(int oy, std::uint64_t* band) {
        const std::uint64_t rows = std::uint64_t(RowStart(oy + 1) - RowStart(oy));
        std::uint8_t* dst = out->data() + std::size_t(oy) * nw * 4;
        for (int ox = 0; ox < nw; ++ox) {
            const std::uint64_t count = rows * std::uint64_t(ColStart(ox + 1) - ColStart(ox));
            for (int c = 0; c < 4; ++c) {
                std::uint64_t& v = band[std::size_t(ox) * 4 + c];
                // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels
                // gives (10 + 2) / 4 = 3.
                dst[std::size_t(ox) * 4 + c] = std::uint8_t((v + count / 2) / count);
                // Cleared because in band mode the next output row starts summing in the same
                // memory.
                v = 0;
            }
        }
    }
    // In band mode Add has already written each output row as its band filled up, so there is work
    // left only when all rows were kept.
    void Finish() {
        if (allRows)
            for (int oy = 0; oy < nh; ++oy) Emit(oy, sums.data() + std::size_t(oy) * nw * 4);
    }
};

// The size an image of w x h gets at most maxSize a side (maxSize <= 0 or already fitting: unchanged).
void ReducedSize(int w, int h, int maxSize, int& nw, int& nh) {
    // The longer side becomes maxSize and the other keeps the proportion: 3000x2000 at 1500 gives
    // 1500x1000. The lower clamp keeps thin images alive, as 4000x10 at 100 would round to a
    // height of 0 and gets 1. Neither side ever grows, which BoxReducer depends on.
    const int longer = std::max(w, h);
    nw = w;
    nh = h;
    if (maxSize <= 0 || longer <= maxSize) return;
    nw = std::clamp(int(std::lround(double(w) * maxSize / longer)), 1, maxSize);
    nh = std::clamp(int(std::lround(double(h) * maxSize / longer)), 1, maxSize);
}

// Only objects made before setjmp live across the calls that may jump back to it: a jump skips
// destructors. Rows are read one at a time through `row`, so nothing but the result is image-sized;
// a reduced decode never holds more than one source row.
bool DecodePngInto(PngIo& io, Image& out, std::vector<std::uint8_t>& row, BoxReducer& reducer, int maxSize) {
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
    // setjmp returns 0 the first time; any later libpng error comes back here with a nonzero
    // value. png and info are not changed after this point, so they still hold good values for the
    // cleanup. The output may be half filled by then, and DecodePng discards it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &io, PngRead);
    // Makes libpng itself refuse a larger header while png_read_info parses it.
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || w > png_uint_32(kMaxSide) || h > png_uint_32(kMaxSide))
        png_error(png, "image size out of range");
    int nw = 0, nh = 0;
    ReducedSize(int(w), int(h), maxSize, nw, nh);
    const bool reduce = nw != int(w) || nh != int(h);
    const bool interlaced = interlace != PNG_INTERLACE_NONE;
    // Only an unreduced decode allocates all w x h pixels. A reduced one is bounded by its output
    // and sums instead, and the sums are tested further down.
    if (!reduce) {
        std::string over = CheckDecodeBudget(w, h);
        if (!over.empty()) {
            std::snprintf(io.message, sizeof io.message, "%s", over.c_str());
            png_longjmp(png, 1);
        }
    }

    // Everything to 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Scales the values as well as unpacking them, so a 1-bit white becomes 255 and not 1.
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Transparency given as a separate chunk becomes a real alpha channel, so the filler below
    // does not cover it with opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Keeps the high byte of each sample: 0x1234 becomes 0x12.
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte where rows have none; rows that already carry alpha are left as
    // they are.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // A full decode lets libpng put the passes together in the result's rows; a reduced one takes each
    // pass's pixels where they belong, so it needs no full-size buffer.
    const int passes = interlaced && !reduce ? png_set_interlace_handling(png) : 1;
    // Must follow all the transform settings and come before the row size is asked for, since it
    // is the call that applies them to the info struct.
    png_read_update_info(png, info);
    // The rows are written into buffers laid out for four bytes a pixel, so any other layout has
    // to stop here before libpng writes past a row.
    if (png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, "unexpected row layout");

    if (!out.Reset(nw, nh)) png_error(png, "out of memory");
    if (!reduce) {
        // The image is stored bottom row first; PNG rows run top-down.
        for (int pass = 0; pass < passes; ++pass)
            for (png_uint_32 y = 0; y < h; ++y) png_read_row(png, out.data() + std::size_t(h - 1 - y) * w * 4, nullptr);
    } else {
        // Assigned into the caller's object and not declared here, so that its vectors are still
        // freed when an error jumps out of this function.
        reducer = BoxReducer{};
        reducer.w = int(w);
        reducer.h = int(h);
        reducer.nw = nw;
        reducer.nh = nh;
        reducer.allRows = interlaced;
        reducer.out = &out;
        // A single band is small, but an interlaced image keeps sums for the whole output at 32
        // bytes a pixel: 2000x1500 takes 96000000 bytes.
        if (reducer.SumBytes() > DecodeBudgetBytes()) png_error(png, "reduced interlaced image passes the decode budget");
        bool allocated = true;
        // An allocation failure is caught and raised again as a libpng error after the handler has
        // ended, so that the one cleanup at setjmp serves this case too.
        try {
            reducer.Prepare();
            row.resize(std::size_t(w) * 4);
        } catch (...) {
            allocated = false;
        }
        if (!allocated) png_error(png, "out of memory");
        if (!interlaced) {
            for (png_uint_32 y = 0; y < h; ++y) {
                png_read_row(png, row.data(), nullptr);
                // File row 0 is storage row h - 1, so reading downwards gives the descending order
                // that band mode needs.
                reducer.Add(int(h - 1 - y), row.data(), int(w), 0, 1);
            }
        } else {
            // Without libpng's interlace handling each Adam7 pass arrives as its own small image; libpng
            // skips passes that hold no pixels, and so do we.
            for (int pass = 0; pass < 7; ++pass) {
                const png_uint_32 cols = PNG_PASS_COLS(w, pass), rows = PNG_PASS_ROWS(h, pass);
                // Small images leave passes empty: at 4 pixels wide the second pass, which starts
                // at column 4, has no columns. Asking for a row there would read one belonging to
                // a later pass.
                if (cols == 0 || rows == 0) continue;
                // First column and column spacing of the pass. The second pass has x0 = 4 and step
                // = 8, so its pixels land in columns 4, 12, 20 and so on.
                const int x0 = int(PNG_COL_FROM_PASS_COL(0, pass)), step = 1 << PNG_PASS_COL_SHIFT(pass);
                for (png_uint_32 r = 0; r < rows; ++r) {
                    png_read_row(png, row.data(), nullptr);
                    reducer.Add(int(h - 1 - PNG_ROW_FROM_PASS_ROW(r, pass)), row.data(), int(cols), x0, step);
                }
            }
        }
        reducer.Finish();
    }
    // Reads on to the end of the PNG stream, so a file cut off after its last pixel row can still
    // fail here.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The rows must point at the picture top-down, and the vector holding them belongs to the caller
// so that an error jump does not leak it.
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

// Needs no more than the first 24 bytes, which lets DecodeFile call it with just the head of a
// file. Counting from 0, the chunk type is at byte 12, the width at 16 and the height at 20, both
// big-endian.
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
    // Capped before the cast, so a width of 4000000000 becomes 2147483647 and is refused as too
    // large instead of turning negative.
    info.width = int(std::min<png_uint_32>(png_get_uint_32(data + kPngSignatureBytes + 8), INT_MAX));
    info.height = int(std::min<png_uint_32>(png_get_uint_32(data + kPngSignatureBytes + 12), INT_MAX));
    std::string sizeError = CheckSize(info.width, info.height);
    if (!sizeError.empty()) info.error = "PNG: " + sizeError;
    return info;
}

// The row buffer and the reducer live here, outside the function that libpng jumps back into, so
// their destructors run whether or not the decode succeeds.
DecodedImage DecodePng(PngIo& io, int maxSize) {
    DecodedImage result;
    std::vector<std::uint8_t> row;
    BoxReducer reducer;
    if (!DecodePngInto(io, result.image, row, reducer, maxSize)) {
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

// A null handle asks TurboJPEG for its global error, which is where a failed init leaves its
// reason.
std::string TjError(tjhandle h) {
    const char* msg = tjGetErrorStr2(h);
    return std::string("JPEG: ") + (msg && *msg ? msg : "error");
}

// Parses the header without decoding pixels. The subsampling and colour space are outputs the call
// requires, and they go unused here.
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
    // Starts from full size, which stays the choice when no scale qualifies: for a side of 1000
    // and maxSize 900 even 7/8 gives 875, which is too small. For 4000x3000 at 900 the pick is
    // 1/4, giving 1000x750.
    int bestSide = std::max(w, h);
    // A null list skips the loop and leaves full scale.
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

// The result can still be larger than maxSize, because TurboJPEG has only a few fixed scales;
// Decode does the remaining reduction.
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
    // Tested against the scaled size, so a large photo can pass when a small picture is wanted:
    // 8000x6000 at 1/8 needs 3000000 bytes instead of 192000000.
    std::string over = CheckDecodeBudget(w, h);
    if (!over.empty()) {
        result.error = "JPEG: " + over;
        return result;
    }
    if (!result.image.Reset(w, h)) {
        result.error = "JPEG: out of memory for " + SizeText(w, h);
        return result;
    }
    // Warnings count as errors: a truncated scan otherwise "succeeds" with grey rows.
    const int flags = TJFLAG_BOTTOMUP | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
    // TurboJPEG works out the scale from the width and height passed in, so they must be the exact
    // TJSCALED values. The rows are packed, at w * 4 bytes each.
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

// Looks at leading bytes only, never at a file name. Data too short for a signature simply does
// not match it.
ImageFormat DetectImageFormat(const std::uint8_t* data, std::size_t size) {
    if (!data) return ImageFormat::Unknown;
    if (size >= kPngSignatureBytes && png_sig_cmp(data, 0, kPngSignatureBytes) == 0) return ImageFormat::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFormat::Jpeg;
    if (StartsWith(data, size, 0, "GIF87a") || StartsWith(data, size, 0, "GIF89a")) return ImageFormat::Gif;
    // Other RIFF files, such as WAV and AVI, begin the same way, so the type at byte 8 decides;
    // bytes 4 to 7 hold a length and are skipped.
    if (StartsWith(data, size, 0, "RIFF") && StartsWith(data, size, 8, "WEBP")) return ImageFormat::WebP;
    // MP4 video also has this box, so the brand after it must be one of the listed still-image or
    // HEVC ones; otherwise the test falls through.
    if (StartsWith(data, size, 4, "ftyp")) {
        for (const char* brand : {"heic", "heix", "hevc", "hevx", "heim", "heis", "mif1", "msf1", "avif"})
            if (StartsWith(data, size, 8, brand)) return ImageFormat::Heif;
    }
    // Two letters are weak evidence, so this test comes last and also asks for a minimum length.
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
        // Formats that are recognised but cannot be decoded keep their format value and are named
        // in the error.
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
    // ReadInfo gives an error for every format but PNG and JPEG, so the else branch is always
    // JPEG.
    if (info.format == ImageFormat::Png) {
        PngIo io;
        io.data = data;
        io.size = size;
        result = DecodePng(io, maxSize);
    } else {
        result = DecodeJpeg(data, size, maxSize);
    }
    // Finishes what the JPEG scale left over, for example 1000x750 down to 900x675. A PNG already
    // arrives at its final size.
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
    // Applies to every format, and comes before the file is opened or any memory is sized from it.
    if (size > kMaxFileBytes) {
        result.error = path + ": file too large for an image (" + std::to_string(size) + " bytes)";
        return result;
    }
    // A PNG streams from the file: its memory is the result and a row, whatever the file's size.
    {
        // The deleter closes the file on each return, and the inner block closes it before another
        // format is opened again below.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file) {
            result.error = path + ": could not read the file";
            return result;
        }
        std::uint8_t head[kPngSignatureBytes + 16] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, file.get());
        if (DetectImageFormat(head, got) == ImageFormat::Png) {
            ImageInfo info = PngInfo(head, got);
            if (info.ok()) {
                // The head was consumed by the check above, and libpng has to see the stream from
                // its signature on.
                std::rewind(file.get());
                PngIo io;
                io.file = file.get();
                result = DecodePng(io, maxSize);
            } else {
                result.error = info.error;
            }
            if (!result.ok()) result.error = path + ": " + result.error;
            return result;
        }
    }
    // TurboJPEG takes its input as one block of memory, so the file is loaded whole here.
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        result.error = path + ": out of memory reading " + std::to_string(size) + " bytes";
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    // A read that gives fewer bytes than the size measured earlier counts as a failure, which
    // covers a file that shrank in between.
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
    // rows[0] is the top of the picture and so the last stored row: for a height of 3 the offsets
    // are 2, 1 and 0 strides.
    for (int i = 0; i < image.height(); ++i) rows[i] = base + std::size_t(image.height() - 1 - i) * stride;
    PngIo io;
    io.out = &result.bytes;
    if (!EncodePngInto(io, image, rows)) {
        // The callback may have appended part of a file before the error, and the caller must not
        // receive it.
        result.bytes.clear();
        result.error = std::string("PNG: ") + io.message;
    }
    return result;
}

// JPEG has no alpha channel, so transparency is lost, and 4:2:0 subsampling stores colour at half
// resolution in both directions. A quality outside 1 to 100 is clamped: 0 becomes 1 and 150
// becomes 100.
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
    // Null with a length of 0 tells TurboJPEG to allocate the output itself, so the memory must go
    // back through tjFree.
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
    // Reached after success and failure alike; the bad_alloc from copying is caught above so that
    // it cannot skip this.
    tjFree(buffer);
    return result;
}

Image ImageCodec::Downsized(const Image& image, int maxSize) {
    const int w = image.width(), h = image.height();
    // An image that already fits is returned as a copy and is never enlarged.
    if (maxSize <= 0 || image.empty() || std::max(w, h) <= maxSize) return image;
    BoxReducer reducer;
    reducer.w = w;
    reducer.h = h;
    ReducedSize(w, h, maxSize, reducer.nw, reducer.nh);
    Image out(reducer.nw, reducer.nh);
    if (out.empty()) return out;
    reducer.out = &out;
    reducer.Prepare();
    // Each output pixel averages the whole source pixels between its integer span edges; every source
    // pixel counts once. Rows go in top-down, as a decoder gives them.
    for (int sy = h - 1; sy >= 0; --sy) reducer.Add(sy, image.data() + std::size_t(sy) * w * 4, w, 0, 1);
    return out;
}

// Decodes at the default size limit. On failure the reason goes to the log and the target image is
// left untouched. The lambda captures nothing, so it may be kept for as long as textures are
// loaded.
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
