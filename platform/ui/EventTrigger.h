// Runs bindings and listeners for the pointer and drag events of its object, one entry per event kind
// (several entries of one kind run in the order they were added).
//
// It takes every pointer and drag event, whether or not it has an entry for it: like any handler it
// catches them for its subtree (a press below it is its press; a drag below it is its drag, so a
// scroll view above it no longer scrolls from there).
//
// Listeners get the pointer's event data; bindings get their constant argument (handlers typically
// take none).
#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventInterfaces.h"

namespace eng {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    QM_COMPONENT(EventTrigger, Component)
public:
    using TriggerEvent = Event<PointerEventData&>;
    struct Entry {
        EventTriggerType eventID;
        TriggerEvent callback;
    };

    // A new entry for that kind of event.
    TriggerEvent& Add(EventTriggerType type);
    // The first entry of that kind, or null.
    TriggerEvent* Find(EventTriggerType type);
    int entryCount() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

    void OnPointerEnter(PointerEventData& e) override { Run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { Run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { Run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { Run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Run(EventTriggerType::EndDrag, e); }

private:
    void Run(EventTriggerType type, PointerEventData& e);

    // Shared so that an entry added or cleared by a receiver outlives the run that calls it.
    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
