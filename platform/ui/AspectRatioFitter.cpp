/*
 * Resizes a rect to a width-to-height ratio, either deriving one side from the other or fitting
 * against the parent's rect. Each Apply recomputes from the current rects, so a later change of
 * parent size shows only after another call.
 */
#include "platform/ui/AspectRatioFitter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {

void AspectRatioFitter::SetAspectRatio(float ratio) {
    // NaN is tested first because comparisons in a clamp would not catch it; infinity clamps to
    // 1000.
    ratio_ = std::isnan(ratio) ? 1.f : Mathf::Clamp(ratio, 0.001f, 1000.f);
}

void AspectRatioFitter::Apply() {
    RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rt) return;
    Rect r = rt->rect();
    switch (aspectMode) {
        case AspectMode::None:
            return;
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.width / ratio_);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.height * ratio_);
            return;
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            Rect pr = rt->parentRect();
            float w = std::max(pr.width, 0.f), h = std::max(pr.height, 0.f);
            Vector2 size(0, 0);
            if (w > 0.f && h > 0.f) {
                // Width-limited when the parent is narrower than the ratio (fit), or wider (envelope).
                bool byWidth = (w / h < ratio_) == (aspectMode == AspectMode::FitInParent);
                // Parent 200 x 100, ratio 1: fit goes by height and gives 100 x 100, envelope by
                // width and gives 200 x 200.
                size = byWidth ? Vector2(w, w / ratio_) : Vector2(h * ratio_, h);
            }
            rt->SetAnchors(Vector2(0, 0), Vector2(1, 1));
            rt->SetAnchoredPosition(Vector2(0, 0));
            // With anchors stretched over the parent, the delta is the difference from the
            // parent's size: the fit example gives (-100, 0).
            rt->SetSizeDelta(size - Vector2(w, h));
            return;
        }
    }
}

}  // namespace eng
