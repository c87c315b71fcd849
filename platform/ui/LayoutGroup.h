// The base of the components that place their children (grid, horizontal and vertical groups).
//
// A group lays out its layout children: the living, active (activeSelf) children with a RectTransform
// that do not carry an enabled LayoutElement-style opt-out (ignoreLayout). It offers its total size to
// size fitters (ILayoutElement) and places the children when the UI layout pass (UiLayout) runs; only
// live groups take part. Children are placed by anchoring them to the group's top-left corner, so a
// placed child keeps its place when the group's rect later grows downward.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/Text.h"

namespace eng {

class RectTransform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement {
    QM_COMPONENT(LayoutGroup, Component)
public:
    RectOffset padding;
    // Where the block of children sits when it is smaller than the group's rect.
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children (the layout pass calls it).
    virtual void SetLayout() {}

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> layoutChildren() const;

    // The largest preferred size among the live layout elements of an object; `fallback` when it has
    // none.
    static float PreferredSize(const Object* o, int axis, float fallback);

protected:
    // 0 for left/top, 0.5 for centre, 1 for right/bottom.
    float AlignmentOnAxis(int axis) const;
    // Puts a child `pos` from the group's left (axis 0) or top (axis 1) edge, `size` long.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

// Opts a child out of its parent's layout group.
class LayoutElement : public Component {
    QM_COMPONENT(LayoutElement, Component)
public:
    bool ignoreLayout = false;
};

}  // namespace eng
