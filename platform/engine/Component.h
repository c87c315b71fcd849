// The base of every component.
//
// Lifecycle: created (Awake) -> enabled (OnEnable) -> started (Start) -> Update -> LateUpdate ->
// disabled (OnDisable) -> destroyed (OnDestroy); also OnApplicationPause/OnApplicationFocus and
// OnTriggerEnter/OnTriggerExit.
// - A component is live when it is enabled and its object is active in the hierarchy. Only live
//   components get Start, Update and LateUpdate.
// - Awake runs once, the first time the object is active in the hierarchy (at the end of the build that
//   made it, or at a later activation).
// - OnEnable runs on every change to live (its own flag or any ancestor's activation); OnDisable on every
//   change away from live, at destroy and at scene unload.
// - Start runs once, at the first start step where the component is live; never if destroyed first.
// - Timers keep running while the component is disabled or its object inactive; they die with it.
// - Routines stop when the component is destroyed or its object stops being active in the hierarchy.
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/ClassInfo.h"
#include "platform/engine/ComponentLife.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace eng {

class Object;
class Transform;
class Collider;

class Component : public EngineObject {
public:
    static const ClassInfo& StaticClassInfo();
    virtual const ClassInfo& GetClassInfo() const { return StaticClassInfo(); }

    Component();
    ~Component() override;

    Object* gameObject() const { return object_; }
    Transform* transform() const;
    const std::string& name() const;
    std::string ToString() const override;  // "<object name> (<class>)"

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy (and not destroyed).
    bool isActiveAndEnabled() const;

    // Lifecycle callbacks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Named message to every component of this component's object.
    void SendMessage(const std::string& method, const Value& arg = {}) const;
    template <class T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Value>)
    void SendMessage(const std::string& method, T&& arg) const {
        SendMessage(method, MakeValue(std::forward<T>(arg)));
    }

    // Calls one of this component's own handlers by name. No handler or a bad argument: logs.
    CallResult CallHandler(const std::string& method, const Value& arg = {});
    bool HasHandler(const std::string& method) const { return GetClassInfo().Find(method) != nullptr; }

    // Named timers. A timer armed in frame N is due from frame N+1 on, whichever step armed it (a delay
    // of 0 fires at the next frame's timer step); a repeating timer with a first delay of 0 makes its
    // first call inside InvokeRepeating.
    void Invoke(const std::string& method, float delaySeconds);
    void InvokeRepeating(const std::string& method, float firstDelaySeconds, float periodSeconds);
    void CancelInvoke(const std::string& method);  // every pending call of that name
    void CancelInvoke();                           // every pending call of this component
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;

    // Stepped routines. The first step runs inside the call. Refused (one log line, empty handle) when
    // the object is inactive in the hierarchy or the component is destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    // Starts the routine handler of that name, with an optional argument.
    RoutineHandle StartCoroutine(const std::string& method, const Value& arg = {});
    void StopCoroutine(RoutineHandle handle);
    void StopCoroutine(const std::string& method);  // every routine started by that name
    void StopAllCoroutines();

    // Engine bookkeeping (ComponentLife.h).
    bool awoken() const { return life_.awoken(); }
    bool started() const { return life_.started(); }

private:
    friend class Object;
    friend class Engine;
    Object* object_ = nullptr;
    bool enabled_ = true;
    ComponentLife life_;
    std::uint64_t seq_ = 0;  // build order
};

}  // namespace eng
