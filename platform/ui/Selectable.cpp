/*
 * Tracks the pointers over a widget and the left-button press, and derives the state from them on
 * demand. The press and hover records are kept even while input is refused, so only currentState
 * and Accepts apply that check.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Object.h"
#include "platform/ui/CanvasGroup.h"

namespace eng {

void Selectable::Bind(ClassBinder<Selectable>& b) { b.Method("SetInteractable", &Selectable::SetInteractable); }

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(gameObject());
}

Selectable::State Selectable::currentState() const {
    // The order sets priority: refused input hides a press, and a press hides hovering.
    if (!IsInteractable()) return State::Disabled;
    if (down_) return State::Pressed;
    if (inside_ > 0) return State::Highlighted;
    return State::Normal;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button == PointerButton::Left) down_ = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button == PointerButton::Left) down_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { ++inside_; }

void Selectable::OnPointerExit(PointerEventData&) {
    // An exit arriving after OnDisable cleared the count must not take it below zero.
    if (inside_ > 0) --inside_;
}

void Selectable::OnDisable() {
    // Pointers over it or holding it are forgotten; the event system stops telling it about them.
    inside_ = 0;
    down_ = false;
}

}  // namespace eng
