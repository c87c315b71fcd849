// The base of the widgets a person works (buttons, toggles, sliders, input fields): whether they take
// input, and the pointer state over them.
//
// A widget takes input when it is live, its interactable flag is on, and every canvas group above it
// allows interaction (CanvasGroup::GroupsAllowInteraction). Widgets that take no input ignore pointer
// events but still block them (their graphics are hit as before).
//
// Handlers: "SetInteractable" (bool).
#pragma once
#include "platform/engine/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace eng {

class Graphic;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    QM_COMPONENT(Selectable, Component)
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    static void Bind(ClassBinder<Selectable>& b);

    bool interactable = true;
    // The graphic that shows the widget (for the compositor's state tint); optional.
    Ref<Graphic> targetGraphic;

    void SetInteractable(bool on) { interactable = on; }
    bool IsInteractable() const;
    // Pressed while a pointer that went down on it is held, highlighted while one is over it.
    State currentState() const;
    bool isPointerInside() const { return inside_ > 0; }
    bool isPointerDown() const { return down_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnDisable() override;

protected:
    // Whether a pointer event should act on the widget: it takes input and the left button is used.
    bool Accepts(const PointerEventData& e) const { return e.button == PointerButton::Left && IsInteractable(); }

private:
    int inside_ = 0;  // pointers over it
    bool down_ = false;
};

}  // namespace eng
