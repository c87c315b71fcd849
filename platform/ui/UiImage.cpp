/*
 * Stores the fill amount, turning NaN into 0 before clamping.
 */
#include "platform/ui/UiImage.h"

#include <cmath>

namespace eng {

void UiImage::SetFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.f : Mathf::Clamp01(f); }

}  // namespace eng
