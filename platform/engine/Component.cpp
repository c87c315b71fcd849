#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

const ClassInfo& Component::StaticClassInfo() {
    static const ClassInfo info("Component", nullptr);
    return info;
}

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const { return object_ ? object_->transform() : nullptr; }

const std::string& Component::name() const {
    static const std::string none;
    return object_ ? object_->name() : none;
}

std::string Component::ToString() const {
    return (object_ ? object_->name() : std::string("?")) + " (" + GetClassInfo().Name() + ")";
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Engine* e = Engine::CurrentOrNull(); e && object_) e->RefreshLive(this);
}

bool Component::isActiveAndEnabled() const {
    return IsAlive() && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SendMessage(const std::string& method, const Value& arg) const {
    // A destroyed component sends nothing, even while its object lives on.
    if (IsAlive() && object_) object_->SendMessage(method, arg);
}

CallResult Component::CallHandler(const std::string& method, const Value& arg) {
    const Handler* h = GetClassInfo().Find(method);
    if (!h) {
        Log::Warning("Trying to call method " + std::string(GetClassInfo().Name()) + "." + method +
                     " that does not exist");
        return CallResult::NoHandler;
    }
    Routine routine;
    CallResult r = h->invoke(h->fn, this, arg, h->returnsRoutine ? &routine : nullptr);
    if (r == CallResult::BadArgument) {
        Log::Warning(std::string("Failed to call ") + GetClassInfo().Name() + "." + method + ": it takes " +
                     h->paramKind + ", not " + ValueKindName(arg));
        return r;
    }
    // A routine handler called by name runs as a routine of this component.
    if (routine.valid()) {
        if (Engine* e = Engine::CurrentOrNull()) e->StartRoutine(this, std::move(routine), method);
    }
    return r;
}

void Component::Invoke(const std::string& method, float delaySeconds) {
    Engine::Current().AddTimer(this, method, SecondsToMicros(delaySeconds), 0, false);
}
void Component::InvokeRepeating(const std::string& method, float firstDelaySeconds, float periodSeconds) {
    Engine::Current().AddTimer(this, method, SecondsToMicros(firstDelaySeconds), SecondsToMicros(periodSeconds), true);
}
void Component::CancelInvoke(const std::string& method) { Engine::Current().CancelTimers(this, &method); }
void Component::CancelInvoke() { Engine::Current().CancelTimers(this, nullptr); }
bool Component::IsInvoking(const std::string& method) const { return Engine::Current().HasTimer(this, &method); }
bool Component::IsInvoking() const { return Engine::Current().HasTimer(this, nullptr); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(this, std::move(routine), "");
}

RoutineHandle Component::StartCoroutine(const std::string& method, const Value& arg) {
    const Handler* h = GetClassInfo().Find(method);
    if (!h || !h->returnsRoutine) {
        Log::Warning("Coroutine '" + method + "' couldn't be started: " + GetClassInfo().Name() +
                     " has no routine of that name");
        return {};
    }
    Routine routine;
    CallResult r = h->invoke(h->fn, this, arg, &routine);
    if (r == CallResult::BadArgument) {
        Log::Warning(std::string("Failed to start ") + GetClassInfo().Name() + "." + method + ": it takes " +
                     h->paramKind + ", not " + ValueKindName(arg));
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine), method);
}

void Component::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }
void Component::StopCoroutine(const std::string& method) { Engine::Current().StopRoutines(this, &method); }
void Component::StopAllCoroutines() { Engine::Current().StopRoutines(this, nullptr); }

}  // namespace eng
