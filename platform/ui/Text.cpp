/*
 * Works out how much room a text needs. preferredWidth and preferredHeight both go through
 * Measure, which packs the text without its tags and the font settings into a request and hands it
 * to one measurer shared by all texts, or to EstimateSize when none is set. The estimate goes by
 * character widths alone, so the font, style and markup in the request have no effect on it.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace eng {
namespace {
// A function-local static is built on first use, so a measurer can be set even during static
// initialisation.
Text::Measurer& CurrentMeasurer() {
    static Text::Measurer m;
    return m;
}

// The body must not be empty, since body[0] is read; StripRichText checks that first. Names match
// in lower case only: size=20 and /size pass, while /size=20, b=1 and a bare size do not.
bool IsRichTag(const std::string& body) {
    std::string name = body;
    if (!name.empty() && name[0] == '/') name = name.substr(1);
    std::size_t eq = name.find('=');
    bool hasValue = eq != std::string::npos;
    if (hasValue) name = name.substr(0, eq);
    if (body[0] == '/') return !hasValue && (name == "b" || name == "i" || name == "size" || name == "color" || name == "material");
    if (name == "b" || name == "i") return !hasValue;
    return hasValue && (name == "size" || name == "color" || name == "material");
}

struct Token {
    float width;
    bool space;
    bool word;  // a run of narrow characters, which grows and breaks only at its ends
    std::vector<float> chars;  // widths of its characters, for breaking an over-long word
};
}  // namespace

Text::Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }

void Text::SetMeasurer(Measurer m) { CurrentMeasurer() = std::move(m); }

// Openers and closers are not paired. When a bracket starts no known tag, only that one character
// is kept and the scan resumes right after it, so a real tag behind a stray bracket is still
// found.
std::string Text::StripRichText(const std::string& text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::size_t close = text.find('>', i + 1);
            if (close != std::string::npos && close > i + 1 && IsRichTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Fills lines greedily, paragraph by paragraph. At font size 10, spacing 1 and wrap width 12, "ab
// cd" measures 10 + 5 + 10: the space would reach 15, so it ends the line, and cd starts the
// second. The result is 10 x 24.
Vector2 Text::EstimateSize(const MeasureRequest& r) {
    if (r.text.empty()) return Vector2(0, 0);
    float fs = static_cast<float>(r.fontSize);
    float lineHeight = fs * 1.2f * r.lineSpacing;
    bool wrap = r.wrapWidth > 0.f && std::isfinite(r.wrapWidth);
    const float slack = 1e-3f;  // widths are sums of halves; keep an exact fit on one line

    int lines = 0;
    float widest = 0.f;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = r.text.find('\n', start);
        std::string para = r.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Words: runs of narrow non-space characters; a space or a wide character stands alone.
        std::vector<Token> tokens;
        for (const utf8::CodePoint& cp : utf8::Split(para)) {
            bool wide = utf8::IsWide(cp.value);
            float w = fs * (wide ? 1.f : 0.5f);
            bool space = cp.value == U' ';
            if (!space && !wide && !tokens.empty() && tokens.back().word) {
                tokens.back().width += w;
                tokens.back().chars.push_back(w);
            } else {
                tokens.push_back({w, space, !space && !wide, {w}});
            }
        }
        float line = 0.f;
        // Even an empty paragraph takes one line, so a trailing newline adds to the height.
        int paraLines = 1;
        for (const Token& t : tokens) {
            if (!wrap) {
                line += t.width;
                continue;
            }
            if (line + t.width <= r.wrapWidth + slack) {
                line += t.width;
                continue;
            }
            if (t.space) {  // a break at a space swallows it
                widest = std::max(widest, line);
                line = 0.f;
                ++paraLines;
                continue;
            }
            if (line > 0.f) {
                widest = std::max(widest, line);
                line = 0.f;
                ++paraLines;
            }
            if (t.width <= r.wrapWidth + slack) {
                line = t.width;
                continue;
            }
            for (float c : t.chars) {  // a word wider than the line breaks anywhere
                // The line > 0 test gives a character wider than the wrap width a line of its own,
                // without counting an empty line before it.
                if (line > 0.f && line + c > r.wrapWidth + slack) {
                    widest = std::max(widest, line);
                    line = 0.f;
                    ++paraLines;
                }
                line += c;
            }
        }
        widest = std::max(widest, line);
        lines += paraLines;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return Vector2(widest, lines * lineHeight);
}

std::string Text::displayedText() const { return supportRichText ? StripRichText(text) : text; }

Vector2 Text::Measure(float wrapWidth) const {
    MeasureRequest r{displayedText(), fontSize, fontStyle, font, lineSpacing, wrapWidth,
                     supportRichText ? text : std::string()};
    const Measurer& m = CurrentMeasurer();
    return m ? m(r) : EstimateSize(r);
}

float Text::preferredWidth() const { return Measure(0.f).x; }

float Text::preferredHeight() const {
    float wrapWidth = 0.f;
    // A width of 0 would turn wrapping off, so a rect with no width is measured at 0.001 instead.
    // Without a rect transform the text is measured unwrapped.
    if (horizontalOverflow == HorizontalOverflow::Wrap)
        if (RectTransform* rt = rectTransform()) wrapWidth = std::max(rt->rect().width, 1e-3f);
    return Measure(wrapWidth).y;
}

}  // namespace eng
