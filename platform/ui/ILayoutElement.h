// What a component offers to size fitters: its minimum and preferred size. Text and layout groups
// implement it; ContentSizeFitter reads it.
#pragma once

namespace eng {

struct ILayoutElement {
    virtual ~ILayoutElement() = default;
    virtual float minWidth() const { return 0.f; }
    virtual float minHeight() const { return 0.f; }
    virtual float preferredWidth() const = 0;
    // May depend on the current width (wrapped text, a flexible grid).
    virtual float preferredHeight() const = 0;
};

}  // namespace eng
