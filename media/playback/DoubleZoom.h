// The arrangement of screens A and B in a double layout, shared by the flat and the segmentation
// panels. The two screens touch and the pair is centred in the container: side by side, A left and B
// right; top/bottom, A above B. A screen turned by 90 or 270 degrees counts with its width and height
// swapped.
#pragma once
#include <cstdint>

#include "platform/engine/Maths.h"

namespace eng {
class RectTransform;
}

namespace qm {

struct DoubleArrangement {
    eng::Vector2 container;  // size of the double container
    eng::Vector2 posA, posB;  // anchored positions of A and B
};

// The arrangement for `layout` (a ScreenLayout value) of screens of the given sizes turned by the given
// angles in degrees. The single layout (or any other value) gives all zeros.
DoubleArrangement ArrangeDouble(std::uint8_t layout, eng::Vector2 sizeA, unsigned angleA, eng::Vector2 sizeB,
                                unsigned angleB);

// Applies ArrangeDouble to the rectangles, taking the screens' current sizes. Does nothing in the
// single layout or when a rectangle is missing.
void DoubleZoom(std::uint8_t layout, eng::RectTransform* container, eng::RectTransform* a, unsigned angleA,
                eng::RectTransform* b, unsigned angleB);

}  // namespace qm
