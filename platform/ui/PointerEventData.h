// What a pointer (the mouse or one finger) is doing, handed to every pointer and drag handler.
//
// Positions are screen pixels from the bottom-left corner. The event system keeps one record per
// pointer across frames; handlers read it and may change the few fields meant for them
// (useDragThreshold in a potential-drag handler, `used`).
#pragma once
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {

class Object;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // -1 for the mouse, the finger id (0, 1, ...) for touches.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position;       // where the pointer is now
    Vector2 delta;          // movement since the previous frame
    Vector2 pressPosition;  // where the current (or last) press began
    // Presses on the same object less than 0.3 s apart count up (1 for a single press).
    int clickCount = 0;
    float clickTime = 0;  // unscaled seconds of the last press

    bool eligibleForClick = false;  // a release on the pressed object would click
    bool dragging = false;          // a drag has begun (past the threshold)
    // Wait for the drag threshold before beginning a drag; a potential-drag handler may switch it off
    // so that dragging starts with the first movement (sliders and scroll bars do).
    bool useDragThreshold = true;

    Ref<Object> pointerCurrentRaycast;  // the object of the topmost UI element under the pointer
    Ref<Object> pointerPressRaycast;    // the same, at the press
    Ref<Object> pointerEnter;           // the object the pointer is over, as enter/exit report it
    Ref<Object> pointerPress;           // the object that took the press (down or click handler)
    Ref<Object> rawPointerPress;        // the object hit at the press, handler or not
    Ref<Object> pointerDrag;            // the object that takes the drag events
    Ref<Object> lastPress;              // the press object of the previous press (click counting)

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
};

}  // namespace eng
