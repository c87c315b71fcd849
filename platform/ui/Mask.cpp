/*
 * Tests screen points against the mask's rect; without a RectTransform, no point counts as inside.
 */
#include "platform/ui/Mask.h"

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {

RectTransform* Mask::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

bool Mask::Contains(const Vector2& screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace eng
