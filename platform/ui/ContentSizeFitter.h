// Sizes its own rect to what the layout elements on the same object ask for (a grid's or a layout
// group's total size, a Text's preferred size), per axis. The UI layout pass (UiLayout) applies it,
// deepest first, while it is live.
//
// Unconstrained leaves the axis alone; MinSize and PreferredSize take the largest minimum (preferred)
// size among the live ILayoutElement components of the object. With none there, the size is kept. The
// size is set with the current anchors around the pivot (a top pivot grows the rect downward). The
// width is fitted before the height, which may depend on it (wrapped text, a flexible grid).
#pragma once
#include "platform/engine/Component.h"

namespace eng {

class RectTransform;

class ContentSizeFitter : public Component {
    QM_COMPONENT(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Fits the rect now.
    void SetLayout();
};

}  // namespace eng
