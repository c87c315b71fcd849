// A value between minValue and maxValue, set by code or by a pointer pressed or dragged along it.
//
// The value is clamped to the range (and rounded to a whole number when wholeNumbers is on). SetValue
// notifies onValueChanged(value) only when the value actually changes; SetValueWithoutNotify never
// does. Changing the range or wholeNumbers re-clamps the value and notifies when that changes it. A
// value that is not a number is refused with a log line.
//
// The fill rect (optional) is anchored to cover the part from the start to the value (a Filled UiImage
// on it takes the fill amount instead); the handle rect (optional) is anchored at the value along the
// axis and across the whole other axis.
//
// A pointer (when the slider takes input, see Selectable) sets the value from its position along the
// drag area: the handle's parent rect, else the fill's parent rect, else the slider's own rect. A press
// on the handle keeps the handle where it is and only remembers the offset, so that a drag moves it
// without a jump; a press elsewhere moves the value there at once. Drags start with the first
// movement (no drag threshold).
//
// Handlers: "SetValue" (float), "SetValueWithoutNotify" (float), "SetNormalizedValue" (float), and
// Selectable's.
#pragma once
#include "platform/engine/Maths.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

class RectTransform;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    QM_COMPONENT(Slider, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    static void Bind(ClassBinder<Slider>& b);

    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Where the value lies in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    RectTransform* fillRect() const;
    void SetFillRect(RectTransform* r);
    RectTransform* handleRect() const;
    void SetHandleRect(RectTransform* r);

    // The screen point that a pointer (less the handle offset) must be at to give this normalized
    // value, and the normalized value of a screen point; both on the drag area's centre line. False
    // when the area has no size.
    bool ScreenPointOf(float normalized, Vector2& out) const;
    bool NormalizedAt(const Vector2& screenPoint, float& out) const;

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void UpdateVisuals();
    RectTransform* DragArea() const;
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_, handle_;
    Vector2 offset_;  // press point less the handle's position, for a press on the handle
};

}  // namespace eng
