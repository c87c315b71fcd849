/*
 * Places two screens edge to edge: ArrangeDouble works out the numbers alone, and DoubleZoom reads
 * the rectangles' sizes and applies the result.
 */
#include "media/playback/DoubleZoom.h"

#include <algorithm>

#include "media/playback/ScreenSlot.h"
#include "platform/ui/RectTransform.h"

namespace qm {

namespace {

eng::Vector2 Turned(eng::Vector2 size, unsigned angle) {
    // 90 and 270 both leave 90 here, while 0 and 180 leave 0.
    return angle % 180 == 90 ? eng::Vector2(size.y, size.x) : size;
}

}  // namespace

DoubleArrangement ArrangeDouble(std::uint8_t layout, eng::Vector2 sizeA, unsigned angleA, eng::Vector2 sizeB,
                                unsigned angleB) {
    const eng::Vector2 a = Turned(sizeA, angleA), b = Turned(sizeB, angleB);
    switch (static_cast<ScreenLayout>(layout)) {
        case ScreenLayout::SideBySide:
            // With A 400 wide and B 200, the container is 600; A at -100 covers -300 to 100 and B
            // at 200 covers 100 to 300. This counts positions from the container's centre to each
            // screen's centre.
            return {{a.x + b.x, std::max(a.y, b.y)}, {-b.x / 2, 0}, {a.x / 2, 0}};
        case ScreenLayout::TopBottom:
            return {{std::max(a.x, b.x), a.y + b.y}, {0, b.y / 2}, {0, -a.y / 2}};
        default:
            return {{}, {}, {}};
    }
}

void DoubleZoom(std::uint8_t layout, eng::RectTransform* container, eng::RectTransform* a, unsigned angleA,
                eng::RectTransform* b, unsigned angleB) {
    // Without this return the zeros from ArrangeDouble would collapse the container.
    if (layout != static_cast<std::uint8_t>(ScreenLayout::SideBySide) &&
        layout != static_cast<std::uint8_t>(ScreenLayout::TopBottom))
        return;
    if (!container || !a || !b) return;
    const eng::Rect ra = a->rect(), rb = b->rect();
    const DoubleArrangement d = ArrangeDouble(layout, {ra.width, ra.height}, angleA, {rb.width, rb.height}, angleB);
    container->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, d.container.x);
    container->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, d.container.y);
    a->SetAnchoredPosition(d.posA);
    b->SetAnchoredPosition(d.posB);
}

}  // namespace qm
