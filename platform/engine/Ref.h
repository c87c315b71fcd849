// Handles to engine-owned things (objects, components, textures, materials...).
//
// Every EngineObject owns a small life block that handles share. Destroying the thing marks the block
// dead at once, so the existence test of every handle to it is false from that moment ("a reference to
// an object that has been destroyed counts as empty"), while the data stays readable through the handle
// until the engine frees it at the end-of-frame sweep. After the free, the handle reads as null and
// dereferencing it throws MissingReference, which the engine logs instead of crashing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace eng {

class EngineObject;

struct Life {
    EngineObject* ptr = nullptr;  // null once freed
    bool alive = true;            // false from the destroy call on
    std::uint64_t id = 0;
};

class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class EngineObject {
public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    // False from the moment the thing is destroyed.
    bool IsAlive() const { return life_->alive; }
    std::uint64_t InstanceId() const { return life_->id; }
    const std::shared_ptr<Life>& LifeBlock() const { return life_; }

    // Text form used in log lines, e.g. "Panel (eng::Object)".
    virtual std::string ToString() const;

protected:
    friend class Engine;
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : life_(p ? p->LifeBlock() : nullptr) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.LifeBlock()) {}

    // Existence test: the thing is there and not destroyed.
    explicit operator bool() const { return life_ && life_->alive && life_->ptr; }
    bool Alive() const { return static_cast<bool>(*this); }

    // Raw pointer: valid (even for a destroyed thing) until the sweep frees it; null afterwards.
    T* get() const { return life_ && life_->ptr ? static_cast<T*>(life_->ptr) : nullptr; }
    // Raw pointer only while alive; null for an empty or destroyed handle.
    T* live() const { return *this ? get() : nullptr; }

    T* operator->() const {
        T* p = get();
        if (!p) throw MissingReference("reference to an object that no longer exists");
        return p;
    }
    T& operator*() const { return *operator->(); }

    const std::shared_ptr<Life>& LifeBlock() const { return life_; }
    void Reset() { life_.reset(); }

    // Identity comparison; comparing with nullptr is the existence test (a destroyed thing equals null).
    template <class U>
    bool operator==(const Ref<U>& o) const { return life_ == o.LifeBlock(); }
    bool operator==(std::nullptr_t) const { return !*this; }

private:
    std::shared_ptr<Life> life_;
};

// Checked down-cast of a handle: empty when the thing is not a T (or is gone).
template <class T, class U>
Ref<T> RefCast(const Ref<U>& r) {
    U* p = r.get();
    T* t = p ? dynamic_cast<T*>(p) : nullptr;
    return t ? Ref<T>(t) : Ref<T>();
}

}  // namespace eng

template <class T>
struct std::hash<eng::Ref<T>> {
    std::size_t operator()(const eng::Ref<T>& r) const noexcept {
        return std::hash<const void*>()(r.LifeBlock().get());
    }
};
