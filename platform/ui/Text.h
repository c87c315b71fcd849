// A text element: the text, its font size, colour and alignment, rich-text and overflow settings, and
// the preferred size that size fitters read.
//
// The preferred size comes from a measuring function, replaceable for a real font layout. The default
// estimate: a character is fontSize * 0.5 wide (East Asian wide characters fontSize * 1.0), a line is
// fontSize * 1.2 * lineSpacing high; with horizontal wrap on, lines wrap at spaces (and around wide
// characters) to the rect's width, and a word longer than the width breaks where it must. The empty
// text measures 0 x 0. With rich text on, the tags <b> <i> <size=..> <color=..> <material=..> (and their
// closing forms) take no room.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"

namespace eng {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic, public ILayoutElement {
    QM_COMPONENT(Text, Graphic)
public:
    enum class HorizontalOverflow { Wrap, Overflow };
    enum class VerticalOverflow { Truncate, Overflow };

    Text();

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    std::string font;  // font name; empty = the default UI font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1.f;

    // What is shown: the text without its rich-text tags when rich text is on.
    std::string displayedText() const;
    // The widest line, unwrapped.
    float preferredWidth() const override;
    // The height of all lines, wrapped to the rect's width when horizontal wrap is on.
    float preferredHeight() const override;

    struct MeasureRequest {
        std::string text;  // plain text (tags already removed)
        int fontSize = 14;
        FontStyle fontStyle = FontStyle::Normal;
        std::string font;
        float lineSpacing = 1.f;
        float wrapWidth = 0.f;  // <= 0 or infinite: no wrapping
        std::string markup;     // the text with its tags when rich text is on (their sizes count), else empty
    };
    // Returns the laid-out size (width of the widest line, total height).
    using Measurer = std::function<Vector2(const MeasureRequest&)>;
    // Replaces the measuring function for every text; null restores the estimate.
    static void SetMeasurer(Measurer m);
    static Vector2 EstimateSize(const MeasureRequest& request);
    static std::string StripRichText(const std::string& text);

private:
    Vector2 Measure(float wrapWidth) const;
};

}  // namespace eng
