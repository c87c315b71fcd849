/*
 * Turns a string into positioned glyphs, and positioned glyphs into an image. Build has Itemize
 * resolve tags into styled characters with advances, has BreakLines group them into index ranges,
 * then aligns the lines in the rect with y growing upwards. The ranges refer to the item vector,
 * so it must not change between breaking and placing. RenderText is a separate later step that
 * needs the same font name as Build. Measure reuses Build at scale 1, and InstallTextMeasurer
 * routes Text's size requests to it.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/render/FontRenderer.h"
#include "platform/ui/Utf8.h"

namespace eng {

namespace {

// One character with its style already resolved. Size and advance are in glyph pixels; a '\n'
// keeps an advance of 0.
struct Item {
    char32_t code;
    int px;
    bool bold, italic;
    Color color;
    float advance;
};

struct NamedColor {
    const char* name;
    Color32 value;
};
// The colour names rich text accepts besides hex.
constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 255, 255}},      {"black", {0, 0, 0}},          {"blue", {0, 0, 255}},
    {"brown", {165, 42, 42}},     {"cyan", {0, 255, 255}},       {"darkblue", {0, 0, 160}},
    {"fuchsia", {255, 0, 255}},   {"green", {0, 128, 0}},        {"grey", {128, 128, 128}},
    {"gray", {128, 128, 128}},    {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}},   {"maroon", {128, 0, 0}},       {"navy", {0, 0, 128}},
    {"olive", {128, 128, 0}},     {"orange", {255, 165, 0}},     {"purple", {128, 0, 128}},
    {"red", {255, 0, 0}},         {"silver", {192, 192, 192}},   {"teal", {0, 128, 128}},
    {"white", {255, 255, 255}},   {"yellow", {255, 255, 0}},
};

// Strips one matching pair only: "red" in double quotes loses them, while mismatched quotes or a
// lone quote character stay.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
}

bool ParseColor(const std::string& raw, Color& out) {
    std::string v = Unquote(raw);
    if (TryParseHtmlColor(v, out)) return true;
    std::string lower = v;
    // The cast matters because tolower is undefined for negative char values, which UTF-8 bytes
    // can give.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const NamedColor& n : kNamedColors)
        if (lower == n.name) {
            out = Color(n.value);
            return true;
        }
    return false;
}

// The tag names Text::StripRichText removes; anything else between '<' and '>' is text.
bool IsTag(const std::string& body, std::string& name, std::string& value, bool& closing) {
    if (body.empty()) return false;
    closing = body[0] == '/';
    std::string n = closing ? body.substr(1) : body;
    std::size_t eq = n.find('=');
    bool hasValue = eq != std::string::npos;
    value = hasValue ? n.substr(eq + 1) : std::string();
    if (hasValue) n = n.substr(0, eq);
    name = n;
    bool plain = n == "b" || n == "i";
    bool valued = n == "size" || n == "color" || n == "material";
    // A closing tag must not carry a value, so "/size=3" is text. Opening b and i must not have
    // one either, while size, color and material need the '='.
    if (closing) return !hasValue && (plain || valued);
    return plain ? !hasValue : valued && hasValue;
}

// Rounds to the nearest pixel, with a floor of 1: 14 units at 1.5 give 21, and 0.2 units at 1 give
// 1 instead of 0.
int PixelSize(float units, float ppu) { return std::max(1, static_cast<int>(std::lround(units * ppu))); }

// The text as styled characters, with '\n' kept as line breaks.
std::vector<Item> Itemize(const std::string& text, const TextSettings& s, FontRenderer& font) {
    const float ppu = s.pixelsPerUnit > 0 && std::isfinite(s.pixelsPerUnit) ? s.pixelsPerUnit : 1.f;
    // Both stacks start with the base style, and closing tags never pop that entry, so back() is
    // always valid.
    std::vector<int> sizes = {PixelSize(static_cast<float>(s.fontSize), ppu)};
    std::vector<Color> colors = {s.color};
    // Depths rather than flags, so nested <b> tags close one at a time. They are clamped at 0, so
    // a stray </b> does not cancel a later <b>.
    int boldDepth = 0, italicDepth = 0;
    const bool baseBold = s.fontStyle == FontStyle::Bold || s.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic = s.fontStyle == FontStyle::Italic || s.fontStyle == FontStyle::BoldAndItalic;

    std::vector<Item> items;
    std::vector<utf8::CodePoint> cps = utf8::Split(text);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        char32_t c = cps[i].value;
        if (c == U'<' && s.richText) {
            std::string body;
            // The scan also stops at another '<', so in "a < <b>x" the first '<' stays text and
            // the second is still tried as a tag.
            std::size_t j = i + 1;
            while (j < cps.size() && cps[j].value != U'>' && cps[j].value != U'<') body += cps[j++].bytes;
            std::string name, value;
            bool closing = false;
            if (j < cps.size() && cps[j].value == U'>' && IsTag(body, name, value, closing)) {
                if (name == "b") boldDepth = std::max(0, boldDepth + (closing ? -1 : 1));
                else if (name == "i") italicDepth = std::max(0, italicDepth + (closing ? -1 : 1));
                else if (name == "size") {
                    if (closing) {
                        if (sizes.size() > 1) sizes.pop_back();
                    } else {
                        char* end = nullptr;
                        std::string v = Unquote(value);
                        float n = std::strtof(v.c_str(), &end);
                        bool ok = end && end != v.c_str() && std::isfinite(n) && n > 0;
                        // A bad size still pushes an entry, a repeat of the current one, so its
                        // closing tag pops that and not an outer size. strtof ignores trailing
                        // characters, so "20px" counts as 20.
                        sizes.push_back(ok ? PixelSize(n, ppu) : sizes.back());
                    }
                } else if (name == "color") {
                    if (closing) {
                        if (colors.size() > 1) colors.pop_back();
                    } else {
                        Color col = colors.back();
                        ParseColor(value, col);
                        // Pushed whether or not the colour was recognised, for the same pairing
                        // with the closing tag.
                        colors.push_back(col);
                    }
                }
                // Lands on the '>', and the loop's own increment steps past it.
                i = j;
                continue;
            }
        }
        // Dropping '\r' makes "\r\n" a single line break.
        if (c == U'\r') continue;
        bool tab = c == U'\t';
        if (c < 0x20 && c != U'\n' && !tab) continue;
        // A tab becomes a space four times as wide, so lines can also break at it and no glyph is
        // drawn for it.
        Item it{tab ? U' ' : c, sizes.back(), baseBold || boldDepth > 0, baseItalic || italicDepth > 0, colors.back(), 0};
        if (c != U'\n') it.advance = font.Advance(it.code, it.px, it.bold) * (tab ? 4.f : 1.f);
        items.push_back(it);
    }
    return items;
}

struct Line {
    std::size_t begin = 0, end = 0;  // items [begin, end); a swallowed break space lies outside
    float width = 0;
    int px = 0;  // largest size on it
};

// Breaks the items into lines (wrapWidth <= 0: only at '\n').
std::vector<Line> BreakLines(const std::vector<Item>& items, float wrapWidth, int basePx) {
    const bool wrap = wrapWidth > 0 && std::isfinite(wrapWidth);
    // The small slack absorbs rounding in the summed advances, so text wrapped at its own measured
    // width does not break.
    const float limit = wrapWidth + 1e-3f;
    std::vector<Line> lines;
    std::size_t i = 0;
    while (true) {
        std::size_t paraEnd = i;
        while (paraEnd < items.size() && items[paraEnd].code != U'\n') ++paraEnd;

        Line line;
        line.begin = line.end = i;
        // Ends the current line and opens an empty one at `next`. Skipping an item is a matter of
        // passing an index beyond it.
        auto push = [&](std::size_t next) {
            lines.push_back(line);
            line = Line();
            line.begin = line.end = next;
        };
        std::size_t k = i;
        while (k < paraEnd) {
            // A token: a space, a wide character, or a run of other characters.
            const Item& first = items[k];
            bool space = first.code == U' ';
            bool wide = utf8::IsWide(first.code);
            std::size_t tokEnd = k + 1;
            if (!space && !wide)
                while (tokEnd < paraEnd && items[tokEnd].code != U' ' && !utf8::IsWide(items[tokEnd].code)) ++tokEnd;
            float tokWidth = 0;
            for (std::size_t m = k; m < tokEnd; ++m) tokWidth += items[m].advance;

            if (!wrap || line.width + tokWidth <= limit) {
                // Spaces that fit count towards the width, including trailing ones, which
                // therefore shift centred and right-aligned lines.
                line.width += tokWidth;
                line.end = tokEnd;
            } else if (space) {
                // With advances of 10 and a width of 50, "hello world" fills the line with
                // "hello", drops the space and starts the next line at "world". Only this one
                // space is dropped; a second one would begin the new line.
                push(tokEnd);  // the break swallows the space
            } else {
                // Breaks before the token only if the line already holds something, otherwise an
                // overlong word at the start would leave a blank line above it.
                if (line.end > line.begin) push(k);
                if (tokWidth <= limit) {
                    line.width = tokWidth;
                    line.end = tokEnd;
                } else {
                    for (std::size_t m = k; m < tokEnd; ++m) {  // wider than a line: break anywhere
                        // Seven characters of advance 10 at width 30 split into 3, 3 and 1. The
                        // non-empty test leaves at least one character on each line, even one
                        // wider than the limit.
                        if (line.end > line.begin && line.width + items[m].advance > limit) push(m);
                        line.width += items[m].advance;
                        line.end = m + 1;
                    }
                }
            }
            k = tokEnd;
        }
        // Pushed even when empty, so "a\n" gives two lines and consecutive breaks give blank ones.
        lines.push_back(line);
        if (paraEnd >= items.size()) break;
        i = paraEnd + 1;
    }
    for (Line& l : lines) {
        l.px = 0;
        for (std::size_t m = l.begin; m < l.end; ++m) l.px = std::max(l.px, items[m].px);
        // A line without items takes the base size, which gives blank lines their height.
        if (l.px == 0) l.px = basePx;
    }
    return lines;
}

}  // namespace

TextSettings TextSettings::Of(const Text& t) {
    TextSettings s;
    s.fontSize = t.fontSize;
    s.fontStyle = t.fontStyle;
    s.font = t.font;
    s.color = t.color;
    s.alignment = t.alignment;
    s.richText = t.supportRichText;
    s.wrap = t.horizontalOverflow == Text::HorizontalOverflow::Wrap;
    s.truncate = t.verticalOverflow == Text::VerticalOverflow::Truncate;
    s.lineSpacing = t.lineSpacing;
    // pixelsPerUnit is still 1 here; a caller drawing at another scale has to set it.
    return s;
}

TextLayout TextLayout::Build(const std::string& text, const TextSettings& s, float rectWidth, float rectHeight,
                             Vector2 origin) {
    TextLayout out;
    if (text.empty()) return out;
    FontRenderer& font = FontRenderer::ForName(s.font);
    std::vector<Item> items = Itemize(text, s, font);
    const float ppu = s.pixelsPerUnit > 0 && std::isfinite(s.pixelsPerUnit) ? s.pixelsPerUnit : 1.f;
    const int basePx = PixelSize(static_cast<float>(s.fontSize), ppu);
    // rectWidth and the advances are both in pixels. Passing 0 turns wrapping off, as does a rect
    // of zero or negative width.
    std::vector<Line> lines = BreakLines(items, s.wrap ? rectWidth : 0.f, basePx);
    const float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.f;

    struct LineBox {
        float pitch, ascender, descender, em;
    };
    std::vector<LineBox> boxes;
    for (const Line& l : lines) {
        FontMetrics m = font.Metrics(l.px);
        boxes.push_back({m.lineHeight * spacing, m.ascender, m.descender, static_cast<float>(l.px)});
        out.width = std::max(out.width, l.width);
        out.height += m.lineHeight * spacing;
    }

    std::size_t shown = lines.size();
    if (s.truncate && std::isfinite(rectHeight)) {
        float used = 0;
        shown = 0;
        for (const LineBox& b : boxes) {
            // Tests the em size, not the full pitch. With em 20, pitch 24 and height 45, the
            // second line ends at 24 + 20 = 44 and is shown, although two pitches make 48; the
            // third reaches 68 and stops the loop.
            if (used + b.em > rectHeight + 0.5f) break;
            used += b.pitch;
            ++shown;
        }
    }
    out.lines = static_cast<int>(shown);
    float block = 0;
    for (std::size_t i = 0; i < shown; ++i) block += boxes[i].pitch;

    // Relies on TextAnchor being numbered row by row from the upper left, three to a row: 5 gives
    // column 2 and row 1, right-aligned in the middle.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // The upper edge of the block. In a rect 100 high, a block of 40 starts at 100, 70 or 40 for
    // the upper, middle and lower rows.
    float top = row == 0 ? rectHeight : row == 1 ? (rectHeight + block) * 0.5f : block;
    for (std::size_t i = 0; i < shown; ++i) {
        const Line& l = lines[i];
        const LineBox& b = boxes[i];
        // Splits the spare pitch evenly above and below the glyph extent. With pitch 24, ascender
        // 16 and descender -4, 4 pixels are spare, so a top of 70 puts the baseline at 70 - 2 - 16
        // = 52.
        float baseline = top - (b.pitch - (b.ascender - b.descender)) * 0.5f - b.ascender;
        top -= b.pitch;
        float x = col == 0 ? 0.f : col == 1 ? (rectWidth - l.width) * 0.5f : rectWidth - l.width;
        for (std::size_t m = l.begin; m < l.end; ++m) {
            const Item& it = items[m];
            if (it.code != U' ')
                out.glyphs.push_back({it.code, x + origin.x, baseline + origin.y, it.px, it.bold, it.italic, it.color});
            // Runs for spaces too: they emit no glyph but still move the pen.
            x += it.advance;
        }
    }
    return out;
}

Vector2 TextLayout::Measure(const std::string& text, const TextSettings& settings, float wrapWidth) {
    if (text.empty()) return {0, 0};
    TextSettings s = settings;
    // At scale 1 pixels equal text units, so the result needs no conversion. The rect height of 0
    // passed below has no effect on the returned width and height.
    s.pixelsPerUnit = 1.f;
    s.truncate = false;
    s.wrap = wrapWidth > 0 && std::isfinite(wrapWidth);
    TextLayout l = Build(text, s, s.wrap ? wrapWidth : 0.f, 0.f);
    return {l.width, l.height};
}

TextImage RenderText(const TextLayout& layout, const TextSettings& settings) {
    TextImage out;
    FontRenderer& font = FontRenderer::ForName(settings.font);
    struct Box {
        // These pointers are held while further glyphs are fetched, so references returned by
        // FontRenderer::Glyph must stay valid across calls.
        const GlyphBitmap* g;
        int x, top;
        Color32 color;
    };
    std::vector<Box> boxes;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const PlacedGlyph& pg : layout.glyphs) {
        const GlyphBitmap& g = font.Glyph(pg.code, pg.pixelSize, pg.bold, pg.italic);
        if (g.width == 0 || g.height == 0) continue;
        // floor(v + 0.5) rounds halves upwards on both sides of zero, so -1.5 gives -1 where
        // lround would give -2. Glyph spacing then does not change where the layout crosses the
        // origin.
        int gx = static_cast<int>(std::floor(pg.x + 0.5f)) + g.left;
        int gt = static_cast<int>(std::floor(pg.y + 0.5f)) + g.top;
        if (boxes.empty()) {
            x0 = gx, x1 = gx + g.width, y0 = gt - g.height, y1 = gt;
        } else {
            x0 = std::min(x0, gx), x1 = std::max(x1, gx + g.width);
            y0 = std::min(y0, gt - g.height), y1 = std::max(y1, gt);
        }
        boxes.push_back({&g, gx, gt, Color32(pg.color)});
    }
    if (boxes.empty()) return out;
    // Very long texts are cut to the largest image rather than dropped.
    x1 = std::min(x1, x0 + Image::kMaxSide);
    // The width is cut on the right and the height at the bottom, which keeps the beginning of the
    // text.
    y0 = std::max(y0, y1 - Image::kMaxSide);
    Color32 base(settings.color);
    if (!out.image.Reset(x1 - x0, y1 - y0)) return out;
    out.image.Fill(Color32(base.r, base.g, base.b, 0));
    out.x = x0;
    out.y = y0;
    const int w = out.image.width(), h = out.image.height();
    std::uint8_t* px = out.image.data();
    for (const Box& b : boxes) {
        for (int r = 0; r < b.g->height; ++r) {
            // Coverage rows run from the top down and image rows from the bottom up: with top 10
            // and y0 0, row 0 lands on 9. Rows lost to the size cut fall outside and are skipped.
            int iy = b.top - 1 - r - y0;
            if (iy < 0 || iy >= h) continue;
            const std::uint8_t* cov = b.g->coverage.data() + static_cast<std::size_t>(r) * b.g->width;
            for (int c = 0; c < b.g->width; ++c) {
                int ix = b.x + c - x0;
                if (ix < 0 || ix >= w || cov[c] == 0) continue;
                std::uint8_t* d = px + (static_cast<std::size_t>(iy) * w + ix) * 4;
                // Coverage times colour alpha, rounded back to 0..255: 128 and 128 give 64.
                unsigned a = (cov[c] * b.color.a + 127) / 255;
                if (a == 0) continue;
                unsigned da = d[3];
                // Overlapping glyphs accumulate: alpha 128 over an existing 128 gives 128 + 64 =
                // 192.
                unsigned outA = a + (da * (255 - a) + 127) / 255;
                if (outA == 0) continue;
                // Straight-alpha "over": colour weighted by each side's share of the result.
                auto mix = [&](std::uint8_t dc, std::uint8_t sc) {
                    // On an untouched pixel da is 0, so the result is exactly the glyph's colour.
                    // In the 128 over 128 case, source 255 over 0 gives (255 * 128 + 96) / 192 =
                    // 170.
                    unsigned keep = (da * (255 - a) + 127) / 255;
                    return static_cast<std::uint8_t>((sc * a + dc * keep + outA / 2) / outA);
                };
                d[0] = mix(d[0], b.color.r);
                d[1] = mix(d[1], b.color.g);
                d[2] = mix(d[2], b.color.b);
                d[3] = static_cast<std::uint8_t>(outA);
            }
        }
    }
    return out;
}

void InstallTextMeasurer(bool on) {
    if (!on) {
        Text::SetMeasurer(nullptr);
        return;
    }
    Text::SetMeasurer([](const Text::MeasureRequest& r) {
        TextSettings s;
        s.fontSize = r.fontSize;
        s.fontStyle = r.fontStyle;
        s.font = r.font;
        s.lineSpacing = r.lineSpacing;
        // Markup in the request is what turns tag parsing on; plain text is measured with any '<'
        // taken literally.
        s.richText = !r.markup.empty();
        return TextLayout::Measure(s.richText ? r.markup : r.text, s, r.wrapWidth);
    });
}

}  // namespace eng
