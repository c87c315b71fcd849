/*
 * Maps a value between two bounds to a fraction of the slider's length and back. Setters end in
 * Set, which limits the value, redraws and then notifies; presses and drags reach it by converting
 * the pointer to a fraction with NormalizedAt. Drawing and pointer conversion both mirror the
 * fraction for reversed directions, so the two must stay in step.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace eng {

void Slider::Bind(ClassBinder<Slider>& b) {
    b.Method("SetValue", &Slider::SetValue)
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("SetNormalizedValue", &Slider::SetNormalizedValue);
}

float Slider::Clamp(float v) const {
    // The bounds may be given in either order, so they are sorted before clamping.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Mathf::Clamp(v, lo, hi);
    return whole_ ? Mathf::Round(v) : v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        Log::Warning("Slider " + name() + ": value is not a number; kept " + std::to_string(value_));
        return;
    }
    float c = Clamp(v);
    // An unchanged value neither redraws nor notifies, so callers that change the range must
    // redraw themselves.
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by, so the fraction reads 0.
    if (Mathf::Approximately(min_, max_)) return 0.f;
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float n) {
    if (std::isnan(n)) {
        Log::Warning("Slider " + name() + ": normalized value is not a number");
        return;
    }
    SetValue(Mathf::Lerp(min_, max_, n));
}

void Slider::SetMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    SetValue(value_);
    // Needed even when the value stays put, since its fraction moves: value 5 in 0 to 10 sits at
    // 0.5, but at 0 once the minimum is 5.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    // Listeners hear of this only if the new bound or rounding alters the value.
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    SetValue(value_);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

RectTransform* Slider::fillRect() const { return fill_.live(); }
RectTransform* Slider::handleRect() const { return handle_.live(); }

void Slider::SetFillRect(RectTransform* r) {
    fill_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handle_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (RectTransform* fill = fill_.live()) {
        UiImage* image = fill->gameObject()->GetComponent<UiImage>();
        if (image && image->type == UiImage::Type::Filled) {
            // A filled image shows the fraction by its fill amount, so its anchors are left alone.
            image->SetFillAmount(n);
        } else {
            Vector2 lo(0, 0), hi(1, 1);
            // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed.
            if (reversed()) (a == 0 ? lo.x : lo.y) = 1.f - n;
            else (a == 0 ? hi.x : hi.y) = n;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handle_.live()) {
        Vector2 lo(0, 0), hi(1, 1);
        float at = reversed() ? 1.f - n : n;
        (a == 0 ? lo.x : lo.y) = at;
        (a == 0 ? hi.x : hi.y) = at;
        handle->SetAnchors(lo, hi);
    }
}

RectTransform* Slider::DragArea() const {
    auto parentRect = [](RectTransform* r) -> RectTransform* {
        return r ? dynamic_cast<RectTransform*>(r->parent()) : nullptr;
    };
    // The handle's anchors are fractions of its parent, so measuring the pointer there matches
    // what is drawn. The fill's parent, then the slider's own rect, serve as fallbacks.
    if (RectTransform* p = parentRect(handle_.live())) return p;
    if (RectTransform* p = parentRect(fill_.live())) return p;
    return gameObject()->rectTransform();
}

bool Slider::ScreenPointOf(float normalized, Vector2& out) const {
    RectTransform* area = DragArea();
    if (!area) return false;
    Rect r = area->rect();
    // An area with no length has no usable point; out is then left untouched.
    if ((axis() == 0 ? r.width : r.height) <= 0.f) return false;
    float n = Mathf::Clamp01(normalized);
    if (reversed()) n = 1.f - n;
    Vector3 local = axis() == 0 ? Vector3(r.x + n * r.width, r.y + r.height * 0.5f, 0)
                                : Vector3(r.x + r.width * 0.5f, r.y + n * r.height, 0);
    out = Vector2(area->TransformPoint(local));
    return true;
}

bool Slider::NormalizedAt(const Vector2& screenPoint, float& out) const {
    RectTransform* area = DragArea();
    if (!area) return false;
    Rect r = area->rect();
    float size = axis() == 0 ? r.width : r.height;
    if (size <= 0.f) return false;
    Vector2 local = area->ScreenToLocal(screenPoint);
    // With r.x = -50 and width 200, a local x of 0 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // Points beyond the ends clamp to them.
    float n = Mathf::Clamp01(axis() == 0 ? (local.x - r.x) / size : (local.y - r.y) / size);
    out = reversed() ? 1.f - n : n;
    return true;
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!Accepts(e)) return;
    Selectable::OnPointerDown(e);
    offset_ = Vector2(0, 0);
    RectTransform* handle = handle_.live();
    if (handle && handle->gameObject()->activeInHierarchy() && handle->ContainsScreenPoint(e.position)) {
        // Pressing the handle keeps the value and stores the distance from its position. Pressed 6
        // units to the right, it later maps a pointer at 256 as 250, so it doesn't jump when the
        // drag starts.
        offset_ = e.position - Vector2(handle->position());
        return;
    }
    float n;
    // A press elsewhere moves the value there at once, and the zero offset lets a following drag
    // track the pointer directly.
    if (NormalizedAt(e.position, n)) SetNormalizedValue(n);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (!Accepts(e)) return;
    float n;
    if (NormalizedAt(e.position - offset_, n)) SetNormalizedValue(n);
}

void Slider::OnEnable() { UpdateVisuals(); }

}  // namespace eng
