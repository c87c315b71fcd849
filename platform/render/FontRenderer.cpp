/*
 * Turns code points into coverage bitmaps and font sizes into metrics through FreeType, and caches
 * both in each renderer. Default and ForName hand out renderers that live as long as the process;
 * the Impl behind each owns its faces and caches. Glyph picks a face (bold, regular, then the
 * fallback), sets the size, loads, styles and renders, then copies the pixels out, because a face
 * holds just one current size and one glyph slot. That shared state is why this work runs under
 * one process-wide lock.
 */
#include "platform/render/FontRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/engine/Log.h"
#include "platform/ui/Utf8.h"

namespace eng {

namespace {

// FreeType objects are not thread-safe; every font call holds this.
std::recursive_mutex& FontMutex() {
    // Never freed, so it outlives static destructors that may still use text. It is recursive
    // because ForName calls Default while holding it, and Default locks again.
    static auto* m = new std::recursive_mutex();
    return *m;
}

// Starts FreeType once. A failure is remembered as null and not retried, which makes every
// OpenFace return null.
FT_Library Library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            Log::Error("FontRenderer: FreeType did not start; text is measured but not drawn");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

// The error_code overload makes a filesystem error count as "not a file" instead of throwing.
bool IsFile(const std::string& p) {
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The pattern sits inside single quotes in a shell command, so it must not contain one. fc-match
// prints its nearest match even when the family is not installed, so the result may be another
// font; it is empty when the command cannot run.
std::string FcMatch(const std::string& pattern) {
    std::string cmd = "fc-match -f '%{file}' '" + pattern + "' 2>/dev/null";
    std::FILE* f = ::popen(cmd.c_str(), "r");
    if (!f) return {};
    std::string out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, f)) out.append(buf, n);
    ::pclose(f);
    return out;
}

// The face of a collection whose family is `family` (the first face when none is, or for a plain font).
FT_Face OpenFace(const std::string& path, const char* family) {
    FT_Library lib = Library();
    if (!lib) return nullptr;
    FT_Face probe = nullptr;
    // Index -1 opens no particular face; it only checks the file and reports how many faces it
    // has.
    if (FT_New_Face(lib, path.c_str(), -1, &probe) != 0) return nullptr;
    FT_Long faces = probe->num_faces;
    FT_Done_Face(probe);
    FT_Long index = 0;
    if (family && faces > 1) {
        for (FT_Long i = 0; i < faces; ++i) {
            FT_Face f = nullptr;
            if (FT_New_Face(lib, path.c_str(), i, &f) != 0) continue;
            // The name belongs to the face, so it is compared before FT_Done_Face releases it.
            bool match = f->family_name && std::string(f->family_name) == family;
            FT_Done_Face(f);
            if (match) {
                index = i;
                break;
            }
        }
    }
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), index, &face) != 0) return nullptr;
    return face;
}

constexpr const char* kCjkFamily = "Noto Sans CJK SC";

std::string DefaultFontPath() {
    if (IsFile(FontRenderer::kPreferredFont)) return FontRenderer::kPreferredFont;
    std::string matched = FcMatch(kCjkFamily);
    if (IsFile(matched)) {
        Log::Warning(std::string("FontRenderer: ") + FontRenderer::kPreferredFont + " not found; using " + matched +
                     " (fc-match)");
        return matched;
    }
    if (IsFile(FontRenderer::kFallbackFont)) {
        Log::Warning(std::string("FontRenderer: no CJK font found; using ") + FontRenderer::kFallbackFont +
                     " (Chinese text will not show)");
        return FontRenderer::kFallbackFont;
    }
    Log::Error("FontRenderer: no font found (install fonts-noto-cjk); text is measured but not drawn");
    return {};
}

// The upper bound also matters to Glyph's cache key, which has limited room for the size.
int ClampSize(int px) { return std::clamp(px, 1, 1000); }

}  // namespace

struct FontRenderer::Impl {
    std::string path;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;      // a real bold face when the font has one beside it
    FT_Face fallback = nullptr;  // for characters the font lacks
    // Set on the first try, successful or not, so a missing fallback font does not cost a disk
    // check for each absent character.
    bool fallbackTried = false;
    // A null pointer marks an entry that Glyph has only just inserted.
    std::unordered_map<std::uint64_t, std::unique_ptr<GlyphBitmap>> glyphs;
    std::map<std::pair<int, bool>, FontMetrics> metrics;

    ~Impl() {
        for (FT_Face f : {regular, bold, fallback})
            if (f) FT_Done_Face(f);
    }

    // Stays null when the main font already is the fallback font, since a second copy could not
    // supply anything more.
    FT_Face Fallback() {
        if (!fallbackTried) {
            fallbackTried = true;
            if (path != kFallbackFont && IsFile(kFallbackFont)) fallback = OpenFace(kFallbackFont, nullptr);
        }
        return fallback;
    }
};

FontRenderer::FontRenderer(const std::string& path, bool isDefault) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    if (path.empty()) return;
    impl_->regular = OpenFace(path, kCjkFamily);
    if (!impl_->regular) {
        Log::Error("FontRenderer: could not open " + path + (isDefault ? "; text is measured but not drawn" : ""));
        impl_->path.clear();
        return;
    }
    // Noto ships its bold weight as a sibling file.
    std::string boldPath = path;
    // The last "Regular" (7 characters) is the one replaced, so "NotoSansCJK-Regular.ttc" becomes
    // "NotoSansCJK-Bold.ttc". If that file is absent or does not open, `bold` stays null and Glyph
    // thickens the regular face instead.
    if (auto at = boldPath.rfind("Regular"); at != std::string::npos) {
        boldPath.replace(at, 7, "Bold");
        if (IsFile(boldPath)) impl_->bold = OpenFace(boldPath, kCjkFamily);
    }
}

FontRenderer::~FontRenderer() = default;

FontRenderer& FontRenderer::Default() {
    std::lock_guard<std::recursive_mutex> lock(FontMutex());
    // Kept for the process: glyph references handed out stay valid.
    static FontRenderer* font = new FontRenderer(DefaultFontPath(), true);
    return *font;
}

FontRenderer& FontRenderer::ForName(const std::string& fontName) {
    if (fontName.empty() || !IsFile(fontName)) return Default();
    std::lock_guard<std::recursive_mutex> lock(FontMutex());
    static auto* fonts = new std::map<std::string, FontRenderer*>();
    auto it = fonts->find(fontName);
    if (it != fonts->end()) return *it->second;
    auto* f = new FontRenderer(fontName, false);
    // A file that does not open is not stored, so a later call with the same name tries it again.
    if (!f->loaded()) {
        delete f;
        return Default();
    }
    (*fonts)[fontName] = f;
    return *f;
}

bool FontRenderer::loaded() const { return impl_->regular != nullptr; }
const std::string& FontRenderer::path() const { return impl_->path; }

FontMetrics FontRenderer::Metrics(int pixelSize, bool bold) {
    std::lock_guard<std::recursive_mutex> lock(FontMutex());
    pixelSize = ClampSize(pixelSize);
    // Without a real bold face, both weights use the regular metrics and share one cache entry.
    bold = bold && impl_->bold;
    auto key = std::make_pair(pixelSize, bold);
    if (auto it = impl_->metrics.find(key); it != impl_->metrics.end()) return it->second;
    FontMetrics m;
    float px = static_cast<float>(pixelSize);
    FT_Face face = bold ? impl_->bold : impl_->regular;
    if (face && FT_Set_Pixel_Sizes(face, 0, pixelSize) == 0) {
        // FreeType gives these in 1/64 pixel: 1216 means 19 pixels.
        const FT_Size_Metrics& sm = face->size->metrics;
        m.ascender = sm.ascender / 64.f;
        m.descender = sm.descender / 64.f;
        m.lineHeight = sm.height / 64.f;
    } else {
        // Estimates for when no face can be used: at 20 pixels they give 19, -5 and a line height
        // of 24.
        m.ascender = px * 0.95f;
        m.descender = -px * 0.25f;
        m.lineHeight = px * 1.2f;
    }
    impl_->metrics[key] = m;
    return m;
}

const GlyphBitmap& FontRenderer::Glyph(char32_t c, int pixelSize, bool bold, bool italic) {
    std::lock_guard<std::recursive_mutex> lock(FontMutex());
    pixelSize = ClampSize(pixelSize);
    // Style takes bits 0 and 1, size starts at bit 2 and the code point at bit 24. The largest
    // size, 1000, shifts to 4000, so the fields cannot overlap. 'A' at 16 pixels in bold gives
    // 0x41000042.
    std::uint64_t key = (static_cast<std::uint64_t>(c) << 24) | (static_cast<std::uint64_t>(pixelSize) << 2) |
                        (bold ? 2u : 0u) | (italic ? 1u : 0u);
    auto& slot = impl_->glyphs[key];
    if (slot) return *slot;
    // Stored before drawing, so the early returns below also leave a cached glyph, one with an
    // advance but no pixels.
    slot = std::make_unique<GlyphBitmap>();
    GlyphBitmap& g = *slot;

    FT_Face face = bold && impl_->bold ? impl_->bold : impl_->regular;
    bool synthBold = bold && !impl_->bold;
    FT_UInt index = face ? FT_Get_Char_Index(face, c) : 0;
    // Index 0 is the font's "missing glyph". ASCII characters skip the fallback; a character
    // neither font has keeps index 0 and shows the main font's missing-glyph shape.
    if (face && index == 0 && c > 0x7F) {
        if (FT_Face fb = impl_->Fallback(); fb) {
            if (FT_UInt i = FT_Get_Char_Index(fb, c); i != 0) {
                face = fb;
                index = i;
                // The fallback has no bold file loaded, so its bold is synthesised even when the
                // main font has a real one.
                synthBold = bold;
            }
        }
    }
    // The size is set on each miss because Metrics and other glyph sizes share the face.
    // FT_LOAD_NO_BITMAP ignores embedded bitmaps, so scalable fonts give outlines at every size.
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        g.advance = pixelSize * (utf8::IsWide(c) ? 1.f : 0.5f);
        return g;
    }
    FT_GlyphSlot gs = face->glyph;
    if (synthBold) FT_GlyphSlot_Embolden(gs);
    if (italic) FT_GlyphSlot_Oblique(gs);
    // Read after emboldening, which widens the advance too.
    g.advance = gs->advance.x / 64.f;
    if (FT_Render_Glyph(gs, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = gs->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
    for (int r = 0; r < g.height; ++r) {
        // `pitch` is the byte distance between rows and can exceed the width, so rows are copied
        // one by one into the tightly packed coverage.
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
    }
    return g;
}

}  // namespace eng
