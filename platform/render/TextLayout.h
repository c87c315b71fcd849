// Text layout for the compositor and for the texts' preferred sizes: rich-text runs, line wrapping,
// line spacing and alignment, with the glyph advances and line metrics of FontRenderer.
//
// - Rich text (when on): <color=#RRGGBB>, <color=#RRGGBBAA> (and the common colour names), <size=N>
//   (text units), <b>, <i>, <material=..> (no effect), with their closing tags. A tag's colour replaces
//   the text's colour. Tags that are not well formed are drawn as text, the same rule as
//   Text::StripRichText.
// - Lines break at '\n'; with wrapping on, at spaces (a break swallows the space), around East Asian
//   wide characters, and inside a word only when the word alone is wider than the line.
// - A line is as high as the font's line height at the largest size on it, times the line spacing.
// - Truncation keeps the lines whose em box (the font size) still ends inside the rect; the rest are
//   left out before the block is aligned.
#pragma once
#include <string>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/render/Image.h"
#include "platform/ui/Text.h"

namespace eng {

struct TextSettings {
    int fontSize = 14;  // text units
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    bool wrap = true;      // at the rect's width
    bool truncate = true;  // leave out the lines below the rect
    float lineSpacing = 1.f;
    float pixelsPerUnit = 1.f;  // glyph pixels per text unit

    // The settings of a text element (its rect and scale are given to Build separately).
    static TextSettings Of(const Text& text);
};

struct PlacedGlyph {
    char32_t code = 0;
    float x = 0, y = 0;  // pen position on the baseline, pixels
    int pixelSize = 0;
    bool bold = false, italic = false;
    Color color;
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // printable characters only, pixels from the rect's bottom-left
    int lines = 0;      // lines shown
    float width = 0;    // widest line, pixels (every line, before truncation)
    float height = 0;   // all lines, pixels (before truncation)

    // Lays the text out in a rect of rectWidth x rectHeight pixels; `origin` is added to every pen
    // position before glyphs are snapped to whole pixels (the rect's sub-pixel place on the target).
    static TextLayout Build(const std::string& text, const TextSettings& settings, float rectWidth, float rectHeight,
                            Vector2 origin = {});
    // The size in text units: the widest line and the height of every line, wrapped at `wrapWidth`
    // (units; 0, negative or infinite: no wrapping).
    static Vector2 Measure(const std::string& text, const TextSettings& settings, float wrapWidth);
};

// The glyphs drawn into an image that covers just their pixels. (x, y) is where its bottom-left
// pixel sits, in the layout's whole-pixel frame. Transparent pixels carry the text colour, so
// filtered sampling does not darken the edges.
struct TextImage {
    Image image;
    int x = 0, y = 0;
    bool empty() const { return image.empty(); }
};
TextImage RenderText(const TextLayout& layout, const TextSettings& settings);

// Makes Text's preferred sizes come from this layout (null restores Text's estimate).
void InstallTextMeasurer(bool on);

}  // namespace eng
