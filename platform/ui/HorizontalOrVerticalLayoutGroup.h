// Places its layout children in one row (HorizontalLayoutGroup) or one column (VerticalLayoutGroup),
// in child order, `spacing` apart, inside the padding.
//
// Sizes: on an axis the group controls (childControlWidth / childControlHeight), a child takes its
// preferred size (its largest ILayoutElement's; its current size when it has none); otherwise it keeps
// its own size. With childForceExpand on the row's axis, the space left over is shared equally among
// the children's slots (a controlled child grows with its slot); across the row, a forced-expand
// controlled child fills the inner height (width). Where the children do not fill the rect,
// childAlignment places the row and each child across it.
//
// Preferred size: padding plus the children's sizes and spacing along the row, the largest child
// across it.
#pragma once
#include "platform/ui/LayoutGroup.h"

namespace eng {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    QM_COMPONENT(HorizontalOrVerticalLayoutGroup, LayoutGroup)
public:
    float spacing = 0.f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout() override;
    float preferredWidth() const override { return Preferred(0); }
    float preferredHeight() const override { return Preferred(1); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis = 0) : main_(mainAxis) {}

private:
    float ChildSize(RectTransform* child, int axis) const;
    float Preferred(int axis) const;
    int main_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    QM_COMPONENT(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    QM_COMPONENT(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace eng
