/*
 * Fires onClick by two routes: Press checks only IsInteractable, while a pointer click must pass
 * Accepts.
 */
#include "platform/ui/Button.h"

namespace eng {

void Button::Bind(ClassBinder<Button>& b) { b.Method("Press", &Button::Press); }

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (Accepts(e)) onClick.Invoke();
}

}  // namespace eng
