// Glyphs for the compositor's text, through FreeType.
//
// The UI font is a CJK font from the system (Noto Sans CJK, the Simplified Chinese face of its
// collection, with its bold file for bold text); when it is missing, fc-match's choice or DejaVu Sans
// is used, with a log line. Characters the font lacks come from DejaVu Sans when it has them. With no
// font at all the renderer still measures (East Asian wide characters 1 em, others 0.5 em) and draws
// nothing.
//
// Glyphs are cached per character, pixel size and style. All calls are safe from any thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct GlyphBitmap {
    int width = 0, height = 0;  // coverage bitmap size in pixels
    int left = 0, top = 0;      // the bitmap's left edge from the pen, its top edge above the baseline
    float advance = 0;          // pen advance in pixels
    std::vector<std::uint8_t> coverage;  // width * height, top row first
};

struct FontMetrics {
    float ascender = 0;   // above the baseline, pixels
    float descender = 0;  // below the baseline, pixels (negative)
    float lineHeight = 0; // baseline to baseline
};

class FontRenderer {
public:
    // The UI font, loaded on first use.
    static FontRenderer& Default();
    // A font file by path (kept once loaded); the UI font for an empty name or a name that is not a
    // readable font file.
    static FontRenderer& ForName(const std::string& fontName);

    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    bool loaded() const;
    const std::string& path() const;  // the font file in use (empty when none)

    // Pixel sizes are clamped to 1..1000.
    FontMetrics Metrics(int pixelSize, bool bold = false);
    // The glyph of the code point; the reference stays valid for the process.
    const GlyphBitmap& Glyph(char32_t c, int pixelSize, bool bold = false, bool italic = false);
    float Advance(char32_t c, int pixelSize, bool bold = false) { return Glyph(c, pixelSize, bold, false).advance; }

    // Where the UI font is looked for first.
    static constexpr const char* kPreferredFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    static constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

private:
    struct Impl;
    explicit FontRenderer(const std::string& path, bool isDefault);
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
