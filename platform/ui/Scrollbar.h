// A scroll bar: a handle that slides along its sliding area (the handle's parent rect, or the bar's own
// rect when the handle has none) and a value in [0, 1] that says where it is.
//
// `size` (in [0, 1]) is the handle's share of the sliding area. The handle is placed by its anchors:
// along the bar's axis from value * (1 - size) to that plus size (mirrored for RightToLeft and
// TopToBottom), across it over the whole area. With numberOfSteps above 1 the value snaps to that
// many evenly spaced stops.
//
// Dragging the bar (press anywhere on it, no drag threshold) moves the handle with the pointer,
// keeping the point of the handle that was pressed under the pointer; a press outside the handle
// grabs it by its centre. It takes drags only while it takes input (see Selectable).
//
// onValueChanged(float) fires whenever the value changes through SetValue or a drag (not for
// SetValueWithoutNotify). A ScrollRect that uses the bar listens to it and sets it as its content moves.
#pragma once
#include "platform/engine/Maths.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Selectable.h"

namespace eng {

class RectTransform;

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
    QM_COMPONENT(Scrollbar, Selectable)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    // Handlers: "SetValue" (float), "SetSize" (float), and Selectable's.
    static void Bind(ClassBinder<Scrollbar>& b) {
        b.Method("SetValue", &Scrollbar::SetValue);
        b.Method("SetSize", &Scrollbar::SetSize);
    }

    Ref<RectTransform> handleRect() const { return handle_; }
    void SetHandleRect(RectTransform* handle);

    Direction direction() const { return direction_; }
    void SetDirection(Direction d);
    // 0 for LeftToRight / RightToLeft, 1 for the vertical directions.
    int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }

    float value() const { return value_; }
    // Clamped to [0, 1] (and snapped to the steps); a non-number is ignored.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float size() const { return size_; }
    void SetSize(float s);
    int numberOfSteps() const { return steps_; }
    void SetNumberOfSteps(int n);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

    void OnEnable() override {
        Selectable::OnEnable();
        UpdateVisuals();
    }

private:
    void Set(float v, bool notify);
    float Snap(float v) const;
    void UpdateVisuals();
    RectTransform* SlidingArea() const;

    Ref<RectTransform> handle_;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.f;
    float size_ = 0.2f;
    int steps_ = 0;
    Vector2 grabOffset_;  // pointer minus handle centre at the press, in the sliding area's space
};

}  // namespace eng
