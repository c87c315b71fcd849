// The interfaces of components that take pointer, drag and selection events, and the dispatch the
// event system (and components that forward events) use.
//
// A component takes an event by deriving from the interface. The event system sends each event to
// every live (enabled, active) component of one object that implements it. "Bubbling": a press, click
// or drag goes to the nearest object, from the one under the pointer up through its ancestors, that
// has such a component. Enter and exit go to every object on the way (see EventSystem).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/PointerEventData.h"

namespace eng {

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
// Sent at the press to the object that would take a drag, before any drag begins.
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// Having a drag handler is what makes an object the target of a drag.
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The selected object (EventSystem::SetSelectedGameObject) is told when it gains and loses selection.
struct ISelectHandler {
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
struct IDeselectHandler {
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

// Typed text for the selected object (the on-screen keyboard; "\b" erases, "\n" is the return key).
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
};

// Event dispatch by interface.
struct UiDispatch {
    // Whether the object has a live component implementing I.
    template <class I>
    static bool Handles(const Object* o) {
        if (!o || !o->IsAlive() || !o->activeInHierarchy()) return false;
        for (auto& c : o->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) return true;
        return false;
    }
    // The object itself or its nearest ancestor that handles I; null when none does.
    template <class I>
    static Object* GetEventHandler(Object* start) {
        for (Object* o = start; o; o = o->parent())
            if (Handles<I>(o)) return o;
        return nullptr;
    }
    // Calls `fn` on every live component of the object that implements I, in component order. An
    // exception escaping a handler is logged and the others still run. Returns whether any was called.
    template <class I>
    static bool Execute(Object* target, const std::function<void(I&)>& fn) {
        if (!Handles<I>(target)) return false;
        std::vector<Ref<Component>> receivers;
        for (auto& c : target->components())
            if (c->IsAlive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get()))
                receivers.emplace_back(c.get());
        for (auto& r : receivers) {
            Component* c = r.live();
            if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
            I* handler = dynamic_cast<I*>(c);
            Engine::Guard("UI event", c, [&] { fn(*handler); });
        }
        return true;
    }
    // Execute on the nearest handler of I from `start` up; returns the object that took it (or null).
    template <class I>
    static Object* ExecuteHierarchy(Object* start, const std::function<void(I&)>& fn) {
        Object* target = GetEventHandler<I>(start);
        if (target) Execute<I>(target, fn);
        return target;
    }
};

}  // namespace eng
