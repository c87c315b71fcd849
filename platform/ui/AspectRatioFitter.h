// Keeps its rect at an aspect ratio (width / height). The UI layout pass (UiLayout) applies it while it
// is live, parents before children.
//
//   None                 leaves the rect alone;
//   WidthControlsHeight  height = width / ratio;
//   HeightControlsWidth  width = height * ratio;
//   FitInParent          the largest rect of the ratio inside the parent's rect, centred on the
//                        pivot's anchor (anchors stretch over the parent);
//   EnvelopeParent       the smallest rect of the ratio that covers the parent's rect, likewise.
// The ratio is clamped to [0.001, 1000] (a non-number reads as 1), so no side divides by zero; a parent
// rect with a side of 0 gives a rect of 0 x 0 in the fit and envelope modes.
#pragma once
#include "platform/engine/Component.h"

namespace eng {

class AspectRatioFitter : public Component {
    QM_COMPONENT(AspectRatioFitter, Component)
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode = AspectMode::None;

    float aspectRatio() const { return ratio_; }
    void SetAspectRatio(float ratio);

    // Applies the mode now.
    void Apply();

private:
    float ratio_ = 1.f;
};

}  // namespace eng
