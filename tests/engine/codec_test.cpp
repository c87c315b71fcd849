// Image decode and encode: round trips, row order against the formats' own libraries, refused and
// broken data, size caps, downsizing, and the texture calls that go through the codec.
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/AppConfig.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Every pixel different, alpha included, so a lost row, channel or flip shows.
Image Pattern(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color32(std::uint8_t(x * 37 + y), std::uint8_t(y * 53 + x), std::uint8_t(x ^ y * 7),
                                       std::uint8_t(255 - (x + y) * 11)));
    return img;
}

// Smooth, opaque, top half different from the bottom half: what JPEG keeps well.
Image Photo(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, y, Color32(std::uint8_t(40 + 160 * x / w), std::uint8_t(y < h / 2 ? 60 : 190),
                                       std::uint8_t(200 - 120 * y / h)));
    return img;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The chunk checksum PNG uses (CRC-32), so the crafted header below is otherwise valid.
std::uint32_t Crc(const Bytes& b, std::size_t from, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + n; ++i) {
        c ^= b[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
}

void PutBE32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (24 - 8 * i));
}

// A PNG signature and an IHDR chunk (valid CRC) claiming the size, then only the start of an IDAT
// chunk: decoding past the header would hit the end of the data.
Bytes PngHeaderClaiming(std::uint32_t w, std::uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.resize(b.size() + 13 + 4);
    PutBE32(b, 16, w);
    PutBE32(b, 20, h);
    b[24] = 8;  // bit depth
    b[25] = 6;  // RGBA
    PutBE32(b, 29, Crc(b, 12, 17));
    Bytes idat = {0, 0, 0x10, 0, 'I', 'D', 'A', 'T', 0x78, 0x9C};
    b.insert(b.end(), idat.begin(), idat.end());
    return b;
}

// The JPEG with its frame header's size rewritten.
Bytes JpegClaiming(Bytes jpeg, int w, int h) {
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = std::uint8_t(h >> 8);
            jpeg[i + 6] = std::uint8_t(h);
            jpeg[i + 7] = std::uint8_t(w >> 8);
            jpeg[i + 8] = std::uint8_t(w);
            return jpeg;
        }
    ADD_FAILURE() << "no baseline frame header";
    return jpeg;
}

// A PNG file written one row at a time by libpng, so the test never holds the image: 8-bit RGBA or
// grey, plain or Adam7-interlaced, the pixel at (x, y from the top) given by `pixel`.
struct PngSpec {
    int w = 0, h = 0;
    bool grey = false, interlaced = false;
};
bool WritePngRows(const std::string& path, const PngSpec& spec, const std::function<Color32(int, int)>& pixel) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const int channels = spec.grey ? 1 : 4;
    Bytes row(std::size_t(spec.w) * channels);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, png_uint_32(spec.w), png_uint_32(spec.h), 8,
                 spec.grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB_ALPHA,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng picks each pass's pixels out of the full rows it is given.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < spec.h; ++y) {
            for (int x = 0; x < spec.w; ++x) {
                const Color32 c = pixel(x, y);
                if (spec.grey) row[std::size_t(x)] = c.r;
                else std::memcpy(&row[std::size_t(x) * 4], &c, 4);
            }
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

Color32 PatternPixel(int x, int y) {
    return Color32(std::uint8_t(x * 37 + y), std::uint8_t(y * 53 + x), std::uint8_t(x ^ y * 7),
                   std::uint8_t(255 - (x + y) * 11));
}

struct Diff {
    int worst = 0;
    double mean = 0;
};
// Per channel, over two images of one size.
Diff Compare(const Image& a, const Image& b) {
    Diff d;
    if (a.byteSize() != b.byteSize() || a.byteSize() == 0) return {255, 255};
    long long sum = 0;
    for (std::size_t i = 0; i < a.byteSize(); ++i) {
        int e = std::abs(int(a.data()[i]) - int(b.data()[i]));
        d.worst = std::max(d.worst, e);
        sum += e;
    }
    d.mean = double(sum) / double(a.byteSize());
    return d;
}

TEST(ImageCodec, PngRoundTripIsExact) {
    for (auto [w, h] : {std::pair{1, 1}, {7, 5}, {33, 2}, {Image::kMaxSide, 2}}) {
        Image src = Pattern(w, h);
        EncodedImage png = ImageCodec::EncodePNG(src);
        ASSERT_TRUE(png.ok()) << png.error;
        EXPECT_EQ(DetectImageFormat(png.bytes.data(), png.bytes.size()), ImageFormat::Png);
        DecodedImage back = ImageCodec::Decode(png.bytes);
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_TRUE(back.image == src) << w << "x" << h;
    }
}

TEST(ImageCodec, JpegRoundTripIsCloseAndQualityCounts) {
    Image src = Photo(64, 48);
    EncodedImage fine = ImageCodec::EncodeJPG(src, 95);
    EncodedImage coarse = ImageCodec::EncodeJPG(src, 5);
    ASSERT_TRUE(fine.ok()) << fine.error;
    ASSERT_TRUE(coarse.ok()) << coarse.error;
    EXPECT_LT(coarse.bytes.size(), fine.bytes.size());
    DecodedImage back = ImageCodec::Decode(fine.bytes);
    ASSERT_TRUE(back.ok()) << back.error;
    ASSERT_EQ(back.image.width(), 64);
    ASSERT_EQ(back.image.height(), 48);
    Diff d = Compare(back.image, src);
    EXPECT_LE(d.mean, 2.0);
    EXPECT_LE(d.worst, 40);  // ringing at the sharp edge
    EXPECT_EQ(back.image.GetPixel(10, 10).a, 255);
    // Out-of-range qualities are clamped, not refused.
    EXPECT_TRUE(ImageCodec::EncodeJPG(src, 0).ok());
    EXPECT_TRUE(ImageCodec::EncodeJPG(src, 500).ok());
    EXPECT_FALSE(ImageCodec::EncodeJPG(Image(), 90).ok());
    EXPECT_FALSE(ImageCodec::EncodePNG(Image()).ok());
}

// The image keeps its bottom row first; both formats store the top row first. Checked against the
// libraries' own readers and writers, which a round trip through our code alone would not catch.
TEST(ImageCodec, RowOrderMatchesTheFormats) {
    const int w = 16, h = 16;
    Image src(w, h, Color32(0, 0, 255));
    src.Fill({0, h / 2, w, h / 2}, Color32(255, 0, 0));  // top half red

    // PNG written by us, read top-down by libpng.
    EncodedImage png = ImageCodec::EncodePNG(src);
    png_image read{};
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&read, png.bytes.data(), png.bytes.size()));
    read.format = PNG_FORMAT_RGBA;
    Bytes rows(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, rows.data(), 0, nullptr));
    EXPECT_EQ(rows[0], 255);  // first stored row is red
    EXPECT_EQ(rows[2], 0);

    // PNG written top-down by libpng, read by us.
    png_image write{};
    write.version = PNG_IMAGE_VERSION;
    write.width = w;
    write.height = h;
    write.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    ASSERT_TRUE(png_image_write_get_memory_size(write, size, 0, rows.data(), 0, nullptr));
    Bytes theirs(size);
    ASSERT_TRUE(png_image_write_to_memory(&write, theirs.data(), &size, 0, rows.data(), 0, nullptr));
    theirs.resize(size);
    DecodedImage ours = ImageCodec::Decode(theirs);
    ASSERT_TRUE(ours.ok()) << ours.error;
    EXPECT_EQ(ours.image.GetPixel(0, h - 1), Color32(255, 0, 0));
    EXPECT_EQ(ours.image.GetPixel(0, 0), Color32(0, 0, 255));

    // JPEG written by us, read top-down by TurboJPEG.
    EncodedImage jpg = ImageCodec::EncodeJPG(src, 95);
    tjhandle tj = tjInitDecompress();
    Bytes top(std::size_t(w) * h * 4);
    ASSERT_EQ(tjDecompress2(tj, jpg.bytes.data(), jpg.bytes.size(), top.data(), w, w * 4, h, TJPF_RGBA, 0), 0);
    tjDestroy(tj);
    EXPECT_GT(top[0], 200);
    EXPECT_LT(top[2], 60);

    // JPEG written top-down by TurboJPEG, read by us.
    tj = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long len = 0;
    ASSERT_EQ(tjCompress2(tj, rows.data(), w, w * 4, h, TJPF_RGBA, &buf, &len, TJSAMP_444, 95, 0), 0);
    DecodedImage fromTj = ImageCodec::Decode(buf, len);
    tjFree(buf);
    tjDestroy(tj);
    ASSERT_TRUE(fromTj.ok()) << fromTj.error;
    EXPECT_GT(fromTj.image.GetPixel(0, h - 1).r, 200);
    EXPECT_GT(fromTj.image.GetPixel(0, 0).b, 200);
}

struct BadCase {
    const char* name;
    Bytes data;
    const char* error;  // a fragment of the message
};

TEST(ImageCodec, BrokenAndRefusedDataGiveErrors) {
    const Bytes png = ImageCodec::EncodePNG(Pattern(40, 30)).bytes;
    const Bytes jpg = ImageCodec::EncodeJPG(Photo(40, 30), 90).bytes;
    Bytes pngFlipped = png;
    pngFlipped[pngFlipped.size() / 2] ^= 0x5A;  // inside the compressed data: its CRC no longer matches
    Bytes jpgShort(jpg.begin(), jpg.begin() + long(jpg.size() * 2 / 3));
    const Bytes big = ImageCodec::EncodeJPG(Photo(256, 256), 90).bytes;
    Bytes jpgScanCut(big.begin(), big.begin() + long(big.size() * 9 / 10));  // decodes as grey unless refused
    const std::vector<BadCase> cases = {
        {"zero bytes", {}, "0 bytes"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "unrecognised signature"},
        {"gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "GIF images are not supported"},
        {"png signature only", Bytes(png.begin(), png.begin() + 8), "PNG: truncated"},
        {"png cut in half", Bytes(png.begin(), png.begin() + long(png.size() / 2)), "PNG:"},
        {"png without its end", Bytes(png.begin(), png.end() - 12), "PNG:"},
        {"png corrupt", pngFlipped, "PNG:"},
        {"png over the cap", PngHeaderClaiming(20000, 20000), "20000x20000 pixels: more than 16384 a side"},
        {"png one over on one side", PngHeaderClaiming(16385, 4), "more than 16384"},
        {"png without pixels", PngHeaderClaiming(0, 10), "no pixels"},
        {"jpeg header only", Bytes(jpg.begin(), jpg.begin() + 3), "JPEG:"},
        {"jpeg cut short", jpgShort, "JPEG:"},
        {"jpeg cut inside the scan", jpgScanCut, "JPEG:"},
        {"jpeg over the cap", JpegClaiming(jpg, 20000, 20000), "more than 16384 a side"},
    };
    for (const BadCase& c : cases) {
        DecodedImage d = ImageCodec::Decode(c.data);
        EXPECT_FALSE(d.ok()) << c.name;
        EXPECT_NE(d.error.find(c.error), std::string::npos) << c.name << ": " << d.error;
        EXPECT_TRUE(d.image.empty()) << c.name;
    }
    // The header alone tells the size, without decoding.
    ImageInfo info = ImageCodec::ReadInfo(jpg.data(), jpg.size());
    EXPECT_TRUE(info.ok());
    EXPECT_EQ(info.format, ImageFormat::Jpeg);
    EXPECT_EQ(info.width, 40);
    EXPECT_EQ(info.height, 30);
}

TEST(ImageCodec, DownsizingAveragesBlocksAndKeepsTheAspect) {
    // 8x4 in 2x2 blocks of two colours each: every output pixel is its block's average.
    Image src(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            src.SetPixel(x, y, (x + y) % 2 ? Color32(200, 0, 100, 255) : Color32(100, 50, 0, 55));
    Image half = ImageCodec::Downsized(src, 4);
    ASSERT_EQ(half.width(), 4);
    ASSERT_EQ(half.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(half.GetPixel(x, y), Color32(150, 25, 50, 155));
    EXPECT_TRUE(ImageCodec::Downsized(src, 8) == src);
    EXPECT_TRUE(ImageCodec::Downsized(src, 0) == src);
    Image sliver = ImageCodec::Downsized(Image(1000, 3, Color32(9, 9, 9)), 10);
    EXPECT_EQ(sliver.width(), 10);
    EXPECT_EQ(sliver.height(), 1);  // never 0
}

class CodecFiles : public qmtest::WorldTest {};

TEST_F(CodecFiles, DecodeFindsTheFormatByContentAndShrinks) {
    const std::string dir = world.folder();
    WriteFile(dir + "/really-a-png.jpg", ImageCodec::EncodePNG(Pattern(100, 50)).bytes);
    WriteFile(dir + "/photo.png", ImageCodec::EncodeJPG(Photo(640, 480), 90).bytes);
    WriteFile(dir + "/empty.png", {});

    DecodedImage png = ImageCodec::DecodeFile(dir + "/really-a-png.jpg", 40);
    ASSERT_TRUE(png.ok()) << png.error;
    EXPECT_EQ(png.image.width(), 40);
    EXPECT_EQ(png.image.height(), 20);

    // A reduced-scale JPEG decode, then the box filter to the exact size.
    DecodedImage jpg = ImageCodec::DecodeFile(dir + "/photo.png", 100);
    ASSERT_TRUE(jpg.ok()) << jpg.error;
    EXPECT_EQ(jpg.image.width(), 100);
    EXPECT_EQ(jpg.image.height(), 75);
    EXPECT_LE(Compare(jpg.image, ImageCodec::Downsized(Photo(640, 480), 100)).mean, 3.0);

    EXPECT_EQ(ImageCodec::DecodeFile(dir + "/photo.png", -1).image.width(), 640);
    for (const char* name : {"/empty.png", "/missing.png", ""}) {
        DecodedImage bad = ImageCodec::DecodeFile(dir + name);
        EXPECT_FALSE(bad.ok()) << name;
        EXPECT_NE(bad.error.find(dir + name), std::string::npos) << bad.error;
    }
}

// A reduced PNG decode works row by row (pass by pass when interlaced) and gives exactly the pixels of
// the full decode downsized.
TEST_F(CodecFiles, ReducedPngDecodeEqualsTheFullDecodeDownsized) {
    struct Case {
        PngSpec spec;
        int maxSize;
    };
    const std::vector<Case> cases = {
        {{37, 23, false, false}, 10}, {{37, 23, false, true}, 10}, {{23, 37, true, true}, 9},
        {{1, 50, false, true}, 7},    {{300, 2, false, false}, 4}, {{300, 2, false, true}, 4},
        {{64, 64, false, true}, 63},  {{9, 9, false, true}, 1},    {{16, 8, true, false}, 16},
    };
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.spec.w) + "x" + std::to_string(c.spec.h) +
                                 (c.spec.interlaced ? " interlaced" : "") + (c.spec.grey ? " grey" : "") + " to " +
                                 std::to_string(c.maxSize);
        const std::string path = world.folder() + "/case.png";
        ASSERT_TRUE(WritePngRows(path, c.spec, PatternPixel)) << name;
        DecodedImage full = ImageCodec::DecodeFile(path);
        DecodedImage reduced = ImageCodec::DecodeFile(path, c.maxSize);
        ASSERT_TRUE(full.ok()) << name << ": " << full.error;
        ASSERT_TRUE(reduced.ok()) << name << ": " << reduced.error;
        EXPECT_EQ(full.image.GetPixel(0, c.spec.h - 1), c.spec.grey ? Color32(0, 0, 0) : PatternPixel(0, 0)) << name;
        EXPECT_TRUE(reduced.image == ImageCodec::Downsized(full.image, c.maxSize)) << name;
        // The same from memory.
        std::ifstream in(path, std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(ImageCodec::Decode(bytes, c.maxSize).image == reduced.image) << name;
    }
}

// Memory follows what is asked, not what a header claims. Measured in a child process: the growth of its
// peak resident size over what it had at the start.
long PeakGrowthMB(const std::function<void()>& work) {
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    work();
    getrusage(RUSAGE_SELF, &after);
    return (after.ru_maxrss - before.ru_maxrss) / 1024;
}

TEST_F(CodecFiles, AThumbnailOfAnyImageStaysWithinItsMemory) {
    const std::string dir = world.folder();
    WriteFile(dir + "/claims.png", PngHeaderClaiming(16384, 16384));
    const Bytes jpg = ImageCodec::EncodeJPG(Photo(64, 64), 90).bytes;
    WriteFile(dir + "/claims.jpg", JpegClaiming(jpg, 16384, 16384));
    // Whole images whose full decode would take about 100 MB.
    auto stripes = [](int x, int y) { return Color32(std::uint8_t(x), std::uint8_t(y), 7); };
    ASSERT_TRUE(WritePngRows(dir + "/big.png", {5000, 5000, true, false}, stripes));
    ASSERT_TRUE(WritePngRows(dir + "/big-interlaced.png", {5000, 5000, true, true}, stripes));
    const char* names[] = {"claims.png", "claims.jpg", "big.png", "big-interlaced.png"};
    for (const char* name : names) {
        const std::string path = dir + "/" + name;
        EXPECT_EXIT(
            {
                const long grew = PeakGrowthMB([&] { ImageCodec::DecodeFile(path, 256); });
                std::fprintf(stderr, "peak grew by %ld MB\n", grew);
                std::_Exit(grew < 64 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << name;
    }
    DecodedImage big = ImageCodec::DecodeFile(dir + "/big-interlaced.png", 256);
    ASSERT_TRUE(big.ok()) << big.error;
    EXPECT_EQ(big.image.width(), 256);
    EXPECT_EQ(big.image.GetPixel(0, 255).g, 9);  // the top rows' average: y = 0..19 from the top
}

// A full-size decode whose pixel buffer would pass the budget is refused before it allocates.
TEST_F(CodecFiles, AFullDecodeOverTheBudgetIsRefused) {
    struct Case {
        const char* name;
        Bytes data;
        int budgetMB;  // 0: the default
        bool ok;
    };
    const Bytes png512 = ImageCodec::EncodePNG(Pattern(512, 512)).bytes;  // 1 MB of pixels
    const Bytes png1024 = ImageCodec::EncodePNG(Pattern(1024, 512)).bytes;
    const Bytes jpg1024 = ImageCodec::EncodeJPG(Photo(1024, 512), 80).bytes;
    const std::vector<Case> cases = {
        {"claimed 16384 square, default budget", PngHeaderClaiming(16384, 16384), 0, false},
        {"claimed 16384 square jpeg, default budget", JpegClaiming(ImageCodec::EncodeJPG(Photo(64, 64), 90).bytes, 16384, 16384), 0, false},
        {"png at the budget", png512, 1, true},
        {"png over the budget", png1024, 1, false},
        {"jpeg over the budget", jpg1024, 1, false},
        {"png under a raised budget", png1024, 2, true},
    };
    for (const Case& c : cases) {
        if (c.budgetMB) {
            ASSERT_TRUE(AppConfig::LoadText(R"({"imageDecodeBudgetMB": )" + std::to_string(c.budgetMB) + "}"));
        }
        DecodedImage d = ImageCodec::Decode(c.data);
        AppConfig::Clear();
        EXPECT_EQ(d.ok(), c.ok) << c.name << ": " << d.error;
        if (!c.ok) {
            EXPECT_NE(d.error.find("decode budget"), std::string::npos) << c.name << ": " << d.error;
            EXPECT_TRUE(d.image.empty()) << c.name;
        }
    }
    // A reduced decode of the same data is not refused.
    ASSERT_TRUE(AppConfig::LoadText(R"({"imageDecodeBudgetMB": 1})"));
    EXPECT_TRUE(ImageCodec::Decode(png1024, 300).ok());
    EXPECT_TRUE(ImageCodec::Decode(jpg1024, 300).ok());
    AppConfig::Clear();
}

// Texture2D's encode calls go through the codec; LoadImage does once the codec is installed.
class TextureCodec : public qmtest::WorldTest {
protected:
    ~TextureCodec() override { Texture2D::SetImageDecoder(nullptr); }
};

TEST_F(TextureCodec, EncodesProgramPixelsAndLoadsThemBack) {
    Texture2D* tex = Texture2D::Create(6, 4, "pattern");
    tex->pixels() = Pattern(6, 4);  // not applied: encoding reads the program-side pixels
    Bytes png = tex->EncodeToPNG();
    Bytes jpg = tex->EncodeToJPG(90);
    EXPECT_EQ(DetectImageFormat(png.data(), png.size()), ImageFormat::Png);
    EXPECT_EQ(DetectImageFormat(jpg.data(), jpg.size()), ImageFormat::Jpeg);

    ImageCodec::InstallTextureDecoder();
    Texture2D* loaded = Texture2D::Create(1, 1, "loaded");
    ASSERT_TRUE(loaded->LoadImage(png));
    EXPECT_TRUE(loaded->image() == Pattern(6, 4));
    EXPECT_FALSE(loaded->LoadImage(Bytes(png.begin(), png.begin() + 30)));
    EXPECT_TRUE(world.log().Contains("PNG: truncated"));
    EXPECT_EQ(loaded->width(), 6);  // kept as it was

    Texture2D* empty = Texture2D::Create(0, 0, "empty");
    EXPECT_TRUE(empty->EncodeToPNG().empty());
    EXPECT_TRUE(world.log().Contains("EncodeToPNG on 'empty'"));
}

}  // namespace
