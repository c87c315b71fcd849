// The event of a UI widget (a button's click, a slider's value change, an event trigger's entry).
//
// Two kinds of receivers:
// - persistent bindings, as templates set them up: a target, a handler name from the handler tables,
//   and a constant argument (none, bool, int, float, string, object, transform/component or template).
//   A component target gets target->CallHandler(name, argument); an object target gets it as a named
//   message (SendMessage: every component of it with the handler). Either way the handler table's
//   argument rules apply: a mismatch, or no such handler, logs and calls nothing. Objects have no
//   handler table of their own, so an object target answers "SetActive" with a bool itself. A binding
//   marked dynamic passes the event's own value instead (the slider's float, the toggle's bool, the
//   input field's text). A destroyed target is skipped without a word. Bindings run first, in the
//   order they were added.
// - run-time listeners (C++ callables), each added with an owner: once the owner is destroyed the
//   listener is no longer called (and is dropped). A listener without an owner lives as long as the
//   event. RemoveAllListeners drops the run-time listeners and keeps the bindings.
// Receivers added during an invocation wait for the next one; a listener removed during an invocation
// is not called by it. An exception escaping a receiver is logged and the others still run.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"

namespace eng {

struct PersistentCall {
    Ref<EngineObject> target;  // a component or an object
    std::string method;
    Value argument;            // the constant argument (None: the handler gets none)
    bool dynamic = false;      // pass the event's value instead of `argument`

    // The target while it lives, as what it is (null otherwise).
    Component* component() const;
    Object* object() const;
};

class EventBase {
public:
    // A binding with a constant argument. A null target or an empty name is refused with a log line.
    void AddPersistentListener(Component* target, const std::string& method, const Value& argument = {});
    void AddPersistentListener(Object* target, const std::string& method, const Value& argument = {});
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    void AddPersistentListener(Component* target, const std::string& method, T&& argument) {
        AddPersistentListener(target, method, MakeValue(std::forward<T>(argument)));
    }
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    void AddPersistentListener(Object* target, const std::string& method, T&& argument) {
        AddPersistentListener(target, method, MakeValue(std::forward<T>(argument)));
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    // The binding at that index; an out-of-range index gives an empty binding.
    const PersistentCall& GetPersistentCall(int index) const;
    void RemovePersistentListeners() { persistent_.clear(); }

protected:
    void AddBinding(EngineObject* target, const std::string& method, const Value& argument, bool dynamic);
    // Calls the bindings; `dynamicValue` is the event's value for dynamic ones (null: the event has none).
    void InvokePersistent(const Value* dynamicValue) const;
    int NextListenerId() { return nextId_++; }
    static bool OwnerAlive(const std::shared_ptr<Life>& owner, bool owned) {
        return !owned || (owner && owner->alive && owner->ptr);
    }

private:
    std::vector<PersistentCall> persistent_;
    int nextId_ = 1;
};

namespace detail {
// Event values that can travel to a dynamic binding.
template <class T>
inline constexpr bool kDynamicArg = std::is_same_v<std::remove_cvref_t<T>, bool> ||
                                    std::is_same_v<std::remove_cvref_t<T>, int> ||
                                    std::is_same_v<std::remove_cvref_t<T>, float> ||
                                    std::is_same_v<std::remove_cvref_t<T>, double> ||
                                    std::is_same_v<std::remove_cvref_t<T>, std::string>;
}  // namespace detail

template <class... Args>
class Event : public EventBase {
public:
    using Listener = std::function<void(Args...)>;
    static constexpr bool kHasDynamicValue = sizeof...(Args) == 1 && (detail::kDynamicArg<Args> && ...);

    // A run-time listener owned by `owner` (null: no owner). Returns an id for RemoveListener.
    int AddListener(EngineObject* owner, Listener fn) {
        int id = NextListenerId();
        listeners_.push_back({id, owner ? owner->LifeBlock() : nullptr, owner != nullptr, std::move(fn)});
        return id;
    }
    template <class T>
    int AddListener(const Ref<T>& owner, Listener fn) {
        int id = NextListenerId();
        listeners_.push_back({id, owner.LifeBlock(), true, std::move(fn)});
        return id;
    }
    // A listener without an owner.
    int AddListener(Listener fn) { return AddListener(static_cast<EngineObject*>(nullptr), std::move(fn)); }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    // Run-time listeners whose owner is still alive.
    int listenerCount() const {
        int n = 0;
        for (auto& e : listeners_) n += OwnerAlive(e.owner, e.owned) ? 1 : 0;
        return n;
    }

    // A binding that gets the event's value (slider, toggle, input field events only).
    void AddDynamicPersistentListener(Component* target, const std::string& method)
        requires kHasDynamicValue
    {
        AddBinding(target, method, Value{}, true);
    }
    void AddDynamicPersistentListener(Object* target, const std::string& method)
        requires kHasDynamicValue
    {
        AddBinding(target, method, Value{}, true);
    }

    void Invoke(Args... args) {
        if constexpr (kHasDynamicValue) {
            Value v = MakeValue(args...);
            InvokePersistent(&v);
        } else {
            InvokePersistent(nullptr);
        }
        std::vector<int> ids;
        ids.reserve(listeners_.size());
        for (auto& e : listeners_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; });
            if (it == listeners_.end() || !OwnerAlive(it->owner, it->owned)) continue;
            Listener fn = it->fn;  // a copy: the listener may remove itself
            Engine::Guard("UI event listener", nullptr, [&] { fn(args...); });
        }
        std::erase_if(listeners_, [](const Entry& e) { return !OwnerAlive(e.owner, e.owned); });
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Life> owner;
        bool owned;
        Listener fn;
    };
    std::vector<Entry> listeners_;
};

}  // namespace eng
