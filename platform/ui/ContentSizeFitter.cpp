/*
 * Resizes the object's rect to the largest size its layout elements report. Wanted gathers the
 * figure for one axis and SetLayout applies it before asking for the next, so the elements answer
 * for the height with the new width already set.
 */
#include "platform/ui/ContentSizeFitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {
// The largest wanted size on the axis; false when the object has no live layout element.
bool Wanted(const Object* o, int axis, ContentSizeFitter::FitMode mode, float& out) {
    // Tells whether out holds a size yet: the first finite one is taken as it is, even if
    // negative, and later ones by maximum. SetLayout raises a negative result to 0.
    bool any = false;
    for (auto& c : o->components()) {
        if (!c->IsAlive() || !c->enabled()) continue;
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        float v = mode == ContentSizeFitter::FitMode::MinSize ? (axis == 0 ? e->minWidth() : e->minHeight())
                                                               : (axis == 0 ? e->preferredWidth() : e->preferredHeight());
        // An infinite or NaN size is passed over as if the element were absent, so it cannot reach
        // the rect.
        if (!std::isfinite(v)) continue;
        out = any ? std::max(out, v) : v;
        any = true;
    }
    return any;
}
}  // namespace

void ContentSizeFitter::SetLayout() {
    Object* o = gameObject();
    RectTransform* rt = o ? o->rectTransform() : nullptr;
    if (!rt) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        float size = 0.f;
        if (!Wanted(o, axis, modes[axis], size)) continue;
        rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                      std::max(size, 0.f));
    }
}

}  // namespace eng
