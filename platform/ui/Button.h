// A push button: a click on it (press and release over it, no drag in between) invokes onClick, when
// it takes input (see Selectable). onClick holds the template's bindings and run-time listeners (see
// Event).
//
// Handlers: "Press" (invokes onClick as a click would, if it takes input), and Selectable's.
#pragma once
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace eng {

class Button : public Selectable, public IPointerClickHandler {
    QM_COMPONENT(Button, Selectable)
public:
    static void Bind(ClassBinder<Button>& b);

    Event<> onClick;

    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace eng
