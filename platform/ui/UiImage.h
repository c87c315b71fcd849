// An image element: a sprite drawn in its rect, tinted by the colour; a filled image shows only the
// fillAmount part of it. (Named UiImage: eng::Image is the render layer's pixel buffer.)
#pragma once
#include <memory>

#include "platform/ui/Graphic.h"

namespace eng {

class Sprite;

class UiImage : public Graphic {
    QM_COMPONENT(UiImage, Graphic)
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    // Null: a plain rectangle of the colour.
    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;

    // The shown fraction of a filled image, clamped to [0, 1] (a non-number reads as 0).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);

private:
    float fillAmount_ = 1.f;
};

}  // namespace eng
