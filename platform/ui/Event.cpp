/*
 * Stores an event's persistent bindings and calls them in turn. The public ways to add one all end
 * in AddBinding, which checks and stores it; InvokePersistent later resolves each target to a
 * component or an object and calls it under Engine::Guard.
 */
#include "platform/ui/Event.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

// A dynamic_cast of null gives null, so a dead target and a target of the other kind both read as
// null.
Component* PersistentCall::component() const { return dynamic_cast<Component*>(target.live()); }
Object* PersistentCall::object() const { return dynamic_cast<Object*>(target.live()); }

void EventBase::AddPersistentListener(Component* target, const std::string& method, const Value& argument) {
    AddBinding(target, method, argument, false);
}

void EventBase::AddPersistentListener(Object* target, const std::string& method, const Value& argument) {
    AddBinding(target, method, argument, false);
}

void EventBase::AddBinding(EngineObject* target, const std::string& method, const Value& argument, bool dynamic) {
    if (!target || method.empty()) {
        Log::Warning(std::string("UI event: ") + (dynamic ? "dynamic " : "") + "binding refused (" +
                     (target ? "no handler name" : "no target") + (method.empty() ? "" : " for \"" + method + "\"") +
                     ")");
        return;
    }
    // The handler name is not looked up here, so a name that nothing answers shows up only when
    // the event is invoked.
    persistent_.push_back({Ref<EngineObject>(target), method, argument, dynamic});
}

const PersistentCall& EventBase::GetPersistentCall(int index) const {
    // Shared by all out-of-range calls, so the returned reference stays valid; a reference into
    // persistent_ lasts only until the list changes.
    static const PersistentCall empty;
    if (index < 0 || index >= static_cast<int>(persistent_.size())) return empty;
    return persistent_[index];
}

void EventBase::InvokePersistent(const Value* dynamicValue) const {
    // A copy: a handler may rebind this very event.
    std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) {
        // Resolved right before its own call, since an earlier binding in this loop may have
        // destroyed the target.
        EngineObject* target = call.target.live();
        if (!target) continue;  // destroyed: skipped without a word, as a missing reference is
        // A dynamic binding falls back to its stored argument when the event has no value to pass.
        const Value& arg = call.dynamic && dynamicValue ? *dynamicValue : call.argument;
        if (auto* c = dynamic_cast<Component*>(target)) {
            Engine::Guard("UI event binding", c, [&] { c->CallHandler(call.method, arg); });
        } else if (auto* o = dynamic_cast<Object*>(target)) {
            Engine::Guard("UI event binding", o, [&] {
                if (call.method != "SetActive") return o->SendMessage(call.method, arg);
                // The value must hold a bool exactly: an int 1 is not converted and ends in the
                // warning.
                if (auto* on = std::get_if<bool>(&arg)) return o->SetActive(*on);
                Log::Warning("Failed to call SetActive on " + o->ToString() + ": it takes bool, not " +
                             ValueKindName(arg));
            });
        }
    }
}

}  // namespace eng
