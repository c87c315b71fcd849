// Clips its object's descendants to its rect: they are drawn, and hit by the pointer, only inside it.
// showMaskGraphic says whether the graphic on the mask's own object is drawn (it is hit either way).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {

class RectTransform;

class Mask : public Component {
    QM_COMPONENT(Mask, Component)
public:
    bool showMaskGraphic = true;

    RectTransform* rectTransform() const;
    // Whether the screen point lies inside the mask's rect (screen-space canvases).
    bool Contains(const Vector2& screenPoint) const;
};

}  // namespace eng
