/*
 * Measures and places a group's children along one main axis (main_: 0 for x, 1 for y) and across
 * it. Preferred gives the total length to whoever fits the group, SetLayout does the placing, and
 * both take each child's length from ChildSize. Nothing is kept between calls: the children are
 * collected and measured afresh each time, then placed one axis at a time.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {

float HorizontalOrVerticalLayoutGroup::ChildSize(RectTransform* child, int axis) const {
    Rect r = child->rect();
    float own = axis == 0 ? r.width : r.height;
    bool controlled = axis == 0 ? childControlWidth : childControlHeight;
    return controlled ? PreferredSize(child->gameObject(), axis, own) : own;
}

float HorizontalOrVerticalLayoutGroup::Preferred(int axis) const {
    std::vector<RectTransform*> children = layoutChildren();
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float total = 0.f;
    for (RectTransform* c : children) {
        float s = ChildSize(c, axis);
        // Lengths add up along the main axis; across it only the longest child counts.
        total = axis == main_ ? total + s : std::max(total, s);
    }
    // The empty test is needed because size() is unsigned: 0 - 1 would wrap to a huge count.
    // Lengths 100 and 50 with spacing 10 and padding 5 + 5 give 170.
    if (axis == main_ && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return pad + total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::vector<RectTransform*> children = layoutChildren();
    if (children.empty()) return;
    Rect r = rt->rect();
    const int cross = 1 - main_;
    float mainInner = (main_ == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
    float crossInner = (cross == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
    float mainStart = static_cast<float>(main_ == 0 ? padding.left : padding.top);
    float crossStart = static_cast<float>(cross == 0 ? padding.left : padding.top);
    bool expandMain = main_ == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool controlMain = main_ == 0 ? childControlWidth : childControlHeight;
    bool controlCross = cross == 0 ? childControlWidth : childControlHeight;

    std::vector<float> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (RectTransform* c : children) {
        sizes.push_back(ChildSize(c, main_));
        used += sizes.back();
    }
    float spare = mainInner - used;
    float extra = 0.f;  // added to each slot
    float pos = mainStart;
    // With an inner length of 300, children of 50 and 100 and spacing 10, spare is 140: expanding
    // makes slots of 120 and 170, while centring starts the row 70 further on. When spare is
    // negative, nothing shrinks and the row runs past the end.
    if (spare > 0.f && expandMain) extra = spare / static_cast<float>(children.size());
    else if (spare > 0.f) pos += spare * AlignmentOnAxis(main_);

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        float slot = sizes[i] + extra;
        float size = controlMain ? slot : sizes[i];
        // An uncontrolled child sits in its slot as the alignment says.
        float inSlot = (slot - size) * AlignmentOnAxis(main_);
        SetChildAlongAxis(c, main_, pos + inSlot, size);
        pos += slot + spacing;

        float crossSize = ChildSize(c, cross);
        if (controlCross && expandCross) crossSize = std::max(crossInner, 0.f);
        else if (controlCross) crossSize = std::min(crossSize, std::max(crossInner, 0.f));
        // An uncontrolled child may be longer than the inner space, which makes the difference
        // negative: 60 in 40, centred, starts at -10 and sticks out equally on both sides.
        float crossPos = crossStart + (crossInner - crossSize) * AlignmentOnAxis(cross);
        SetChildAlongAxis(c, cross, crossPos, crossSize);
    }
}

}  // namespace eng
