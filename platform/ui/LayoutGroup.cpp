/*
 * Supplies what layout groups share: choosing the children to place, measuring them through their
 * layout elements, and turning the alignment into a fraction for each axis.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* LayoutGroup::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

std::vector<RectTransform*> LayoutGroup::layoutChildren() const {
    std::vector<RectTransform*> out;
    if (!transform()) return out;
    for (Transform* t : transform()->children()) {
        Object* o = t->gameObject();
        if (!o || !o->IsAlive() || !o->activeSelf()) continue;
        auto* rt = dynamic_cast<RectTransform*>(t);
        if (!rt) continue;
        // A disabled LayoutElement has no say, so switching it off brings the child back into the
        // layout.
        if (LayoutElement* le = o->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

float LayoutGroup::PreferredSize(const Object* o, int axis, float fallback) {
    bool any = false;
    float best = 0.f;
    for (auto& c : o->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = axis == 0 ? e->preferredWidth() : e->preferredHeight();
        // The first value is taken as it is, so a preferred size of 0 counts as an answer and does
        // not lead to the fallback.
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return any ? best : fallback;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor running row by row, three to a row: value 5 gives column 2, so 1.0, and
    // row 1, so 0.5.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace eng
