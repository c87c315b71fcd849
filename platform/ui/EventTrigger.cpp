/*
 * Keeps a list of callbacks tagged by event kind and invokes the matching ones when an event
 * arrives.
 */
#include "platform/ui/EventTrigger.h"

namespace eng {

EventTrigger::TriggerEvent& EventTrigger::Add(EventTriggerType type) {
    // Each entry has its own allocation, so the returned reference survives later additions, until
    // Clear.
    entries_.push_back(std::make_shared<Entry>(Entry{type, {}}));
    return entries_.back()->callback;
}

EventTrigger::TriggerEvent* EventTrigger::Find(EventTriggerType type) {
    for (auto& e : entries_)
        if (e->eventID == type) return &e->callback;
    return nullptr;
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& e) {
    // Iterating over a copy lets receivers change the list; an entry they add first runs at the
    // next event.
    std::vector<std::shared_ptr<Entry>> entries = entries_;
    for (auto& entry : entries)
        if (entry->eventID == type) entry->callback.Invoke(e);
}

}  // namespace eng
