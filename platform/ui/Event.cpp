#include "platform/ui/Event.h"

#include "platform/engine/Log.h"

namespace eng {

void EventBase::AddPersistentListener(Component* target, const std::string& method, const Value& argument) {
    if (!target || method.empty()) {
        Log::Warning("UI event: binding refused (" + std::string(target ? "no handler name" : "no target") +
                     (method.empty() ? "" : " for \"" + method + "\"") + ")");
        return;
    }
    persistent_.push_back({Ref<Component>(target), method, argument, false});
}

void EventBase::AddDynamicBinding(Component* target, const std::string& method) {
    if (!target || method.empty()) {
        Log::Warning("UI event: dynamic binding refused (" + std::string(target ? "no handler name" : "no target") +
                     (method.empty() ? "" : " for \"" + method + "\"") + ")");
        return;
    }
    persistent_.push_back({Ref<Component>(target), method, Value{}, true});
}

const PersistentCall& EventBase::GetPersistentCall(int index) const {
    static const PersistentCall empty;
    if (index < 0 || index >= static_cast<int>(persistent_.size())) return empty;
    return persistent_[index];
}

void EventBase::InvokePersistent(const Value* dynamicValue) const {
    // A copy: a handler may rebind this very event.
    std::vector<PersistentCall> calls = persistent_;
    for (const PersistentCall& call : calls) {
        Component* target = call.target.live();
        if (!target) continue;  // destroyed: skipped without a word, as a missing reference is
        const Value& arg = call.dynamic && dynamicValue ? *dynamicValue : call.argument;
        Engine::Guard("UI event binding", target, [&] { target->CallHandler(call.method, arg); });
    }
}

}  // namespace eng
