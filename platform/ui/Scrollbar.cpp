/*
 * Keeps a value and a size in [0, 1] and turns them into the handle's anchors. Setters and drags
 * that change the value go through Set, which snaps it, places the handle, then notifies. A drag
 * runs the other way, from pointer position to value, using the grab offset stored when the drag
 * began.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void Scrollbar::SetHandleRect(RectTransform* handle) {
    handle_ = handle;
    UpdateVisuals();
}

void Scrollbar::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
    if (std::isnan(s)) return;
    size_ = Mathf::Clamp01(s);
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int n) {
    steps_ = n < 0 ? 0 : n;
    Set(value_, true);
}

float Scrollbar::Snap(float v) const {
    v = Mathf::Clamp01(v);
    // Five steps give stops 0.25 apart, so 0.6 becomes round(2.4) / 4 = 0.5. A single step is left
    // unsnapped because the divisor would be zero.
    if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
    return v;
}

void Scrollbar::Set(float v, bool notify) {
    if (std::isnan(v)) return;
    float old = value_;
    value_ = Snap(v);
    UpdateVisuals();
    // The handle is already in place when listeners run, and a value that snaps back to the old
    // stop stays silent.
    if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handle_.live();
    if (!h) return;
    int a = axis();
    // The handle travels only the part it doesn't cover: value 0.25 and size 0.2 give 0.2 to 0.4,
    // or 0.6 to 0.8 when reversed.
    float start = value_ * (1.f - size_);
    Vector2 mn(0, 0), mx(1, 1);
    At(mn, a) = reversed() ? 1.f - start - size_ : start;
    At(mx, a) = reversed() ? 1.f - start : start + size_;
    h->SetAnchors(mn, mx);
}

RectTransform* Scrollbar::SlidingArea() const {
    if (RectTransform* h = handle_.live())
        if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
    return gameObject()->rectTransform();
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& e) {
    // Cleared before the early return, so a press outside the handle holds it by its centre.
    grabOffset_ = Vector2(0, 0);
    RectTransform* area = SlidingArea();
    RectTransform* h = handle_.live();
    if (!Accepts(e) || !area || !h) return;
    if (h->ContainsScreenPoint(e.pressPosition)) {
        Vector3 centre = area->InverseTransformPoint(h->TransformPoint(Vector3(h->rect().center().x, h->rect().center().y, 0)));
        grabOffset_ = area->ScreenToLocal(e.pressPosition) - Vector2(centre.x, centre.y);
    }
}

void Scrollbar::OnDrag(PointerEventData& e) {
    RectTransform* area = SlidingArea();
    RectTransform* h = handle_.live();
    if (!Accepts(e) || !area || !h) return;
    int a = axis();
    Rect r = area->rect();
    float areaLength = At(r.size(), a);
    float handleLength = At(h->rect().size(), a);
    float room = areaLength - handleLength;
    if (!(room > 0.f)) return;  // the handle fills the bar: nothing to move
    Vector2 local = area->ScreenToLocal(e.position) - grabOffset_;
    // Inverts the placement: in an area 100 long with a handle of 20, a pointer 50 from the min
    // edge gives (50 - 10) / 80 = 0.5.
    float v = (At(local, a) - At(r.min(), a) - handleLength * 0.5f) / room;
    Set(reversed() ? 1.f - v : v, true);
}

}  // namespace eng
