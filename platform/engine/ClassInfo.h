// One handler table per component class. The same table serves named messages, named timers, UI
// bindings and routines started by name. A derived class inherits its base's handlers and may replace
// any of them by name.
//
//   class Panel : public eng::Component {
//       QM_COMPONENT(Panel, eng::Component)
//   public:
//       static void Bind(eng::ClassBinder<Panel>& b) {
//           b.Method("OnClose", &Panel::OnClose);       // void OnClose()
//           b.Method("OnShow", &Panel::OnShow);         // void OnShow(bool)
//           b.Method("LoadMovie2", &Panel::LoadMovie2); // eng::Routine LoadMovie2(std::string)
//       }
//   };
//
// Argument rules: a handler without a parameter accepts and ignores any argument. A typed handler takes
// an exact match, an int where a float is asked, an int where an enum is asked, or a component handle
// whose class is the parameter's class or derives from it; any other mismatch logs and does not call.
#pragma once
#include <cstddef>
#include <cstring>
#include <optional>
#include <tuple>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/Value.h"

namespace eng {

class Component;

// How a call through the table ended.
enum class CallResult { Called, NoHandler, BadArgument };

struct Handler {
    std::string name;
    std::string paramKind;  // "none", "int", "string", "component"...
    bool returnsRoutine = false;
    // Converts the argument and calls. On BadArgument nothing was called. A routine handler hands its
    // routine back through `routine` (left empty for other handlers).
    CallResult (*invoke)(const void* fn, Component* self, const Value& arg, Routine* routine) = nullptr;
    // The member pointer, type-erased (held in storage big enough for any member function pointer).
    alignas(std::max_align_t) unsigned char fn[32] = {};
};

class ClassInfo {
public:
    ClassInfo(const char* name, const ClassInfo* base) : name_(name), base_(base) {}
    const char* Name() const { return name_; }
    const ClassInfo* Base() const { return base_; }
    // The handler of this name, searched from this class up through its bases.
    const Handler* Find(const std::string& name) const;
    // Whether this class is `other` or derives from it.
    bool IsA(const ClassInfo& other) const;
    void Add(Handler h) { handlers_[h.name] = std::move(h); }

private:
    const char* name_;
    const ClassInfo* base_;
    std::unordered_map<std::string, Handler> handlers_;
};

namespace detail {

template <class P>
using Plain = std::remove_cvref_t<P>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Inner = T;
};

template <class P>
const char* ParamKindOf() {
    using T = Plain<P>;
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_enum_v<T>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>) return "string list";
    else if constexpr (std::is_same_v<T, TemplateRef>) return "template";
    else if constexpr (std::is_same_v<T, RaycastHit>) return "ray hit";
    else if constexpr (std::is_same_v<T, Object*> || std::is_same_v<T, Ref<Object>>) return "object";
    else return "component";
}

// Converts a message argument to a handler parameter type, following the argument rules.
template <class P>
std::optional<Plain<P>> ConvertArg(const Value& v) {
    using T = Plain<P>;
    if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&v)) return *f;
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return std::nullopt;
    } else if constexpr (std::is_enum_v<T>) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<T>(*i);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Object*>) {
        if (auto* o = std::get_if<Ref<Object>>(&v)) return o->live();
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_cv_t<std::remove_pointer_t<T>>;
        static_assert(std::is_base_of_v<Component, C>, "pointer parameters must be components or Object*");
        if (auto* c = std::get_if<Ref<Component>>(&v)) {
            if (!*c) return static_cast<T>(nullptr);
            if (C* p = dynamic_cast<C*>(c->get())) return p;
        }
        return std::nullopt;
    } else if constexpr (IsRef<T>::value && !std::is_same_v<T, Ref<Object>> && !std::is_same_v<T, Ref<Component>>) {
        using C = typename IsRef<T>::Inner;
        if (auto* c = std::get_if<Ref<Component>>(&v)) {
            if (!*c) return T();
            if (C* p = dynamic_cast<C*>(c->get())) return T(p);
        }
        return std::nullopt;
    } else {
        if (auto* x = std::get_if<T>(&v)) return *x;
        return std::nullopt;
    }
}

template <class C, class R, class... A>
CallResult InvokeMember(const void* fn, Component* self, const Value& arg, Routine* routine) {
    using Fn = R (C::*)(A...);
    Fn f;
    std::memcpy(&f, fn, sizeof(Fn));
    C* obj = static_cast<C*>(self);
    auto run = [&](auto&&... args) {
        if constexpr (std::is_same_v<R, Routine>) {
            Routine r = (obj->*f)(std::forward<decltype(args)>(args)...);
            if (routine) *routine = std::move(r);
        } else {
            (obj->*f)(std::forward<decltype(args)>(args)...);
        }
    };
    if constexpr (sizeof...(A) == 0) {
        run();
        return CallResult::Called;
    } else {
        static_assert(sizeof...(A) == 1, "a handler takes at most one argument");
        using P = std::tuple_element_t<0, std::tuple<A...>>;
        auto converted = ConvertArg<P>(arg);
        if (!converted) return CallResult::BadArgument;
        run(*converted);
        return CallResult::Called;
    }
}

}  // namespace detail

template <class C>
class ClassBinder {
public:
    explicit ClassBinder(ClassInfo& info) : info_(info) {}

    template <class R, class... A>
    ClassBinder& Method(const std::string& name, R (C::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "a handler takes at most one argument");
        Handler h;
        h.name = name;
        if constexpr (sizeof...(A) == 0) h.paramKind = "none";
        else h.paramKind = detail::ParamKindOf<std::tuple_element_t<0, std::tuple<A...>>>();
        h.returnsRoutine = std::is_same_v<R, Routine>;
        h.invoke = &detail::InvokeMember<C, R, A...>;
        static_assert(sizeof(fn) <= sizeof(h.fn));
        std::memcpy(h.fn, &fn, sizeof(fn));
        info_.Add(std::move(h));
        return *this;
    }

private:
    ClassInfo& info_;
};

namespace detail {
template <class C>
concept HasOwnBind = requires(ClassBinder<C>& b) { C::Bind(b); };
}

template <class C, class Base>
ClassInfo MakeClassInfo(const char* name) {
    ClassInfo info(name, &Base::StaticClassInfo());
    if constexpr (detail::HasOwnBind<C>) {
        ClassBinder<C> binder(info);
        C::Bind(binder);
    }
    return info;
}

// Builds a Value from a C++ argument: component pointers and handles become component handles,
// enums become int, string literals become text.
template <class T>
Value MakeValue(T&& v) {
    using P = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<P, Value>) return v;
    else if constexpr (std::is_same_v<P, None>) return Value{};
    else if constexpr (std::is_enum_v<P>) return Value{static_cast<int>(v)};
    else if constexpr (std::is_same_v<P, const char*> || std::is_same_v<P, char*> || std::is_array_v<P>)
        return Value{std::string(v)};
    else if constexpr (std::is_same_v<P, Object*>) return Value{Ref<Object>(v)};
    else if constexpr (std::is_pointer_v<P>) {
        using C = std::remove_cv_t<std::remove_pointer_t<P>>;
        static_assert(std::is_base_of_v<Component, C>);
        return Value{Ref<Component>(static_cast<Component*>(v))};
    } else if constexpr (detail::IsRef<P>::value && !std::is_same_v<P, Ref<Object>>) {
        return Value{Ref<Component>(v)};
    } else return Value{std::forward<T>(v)};
}

}  // namespace eng

// Declares a component class's handler table. Put it first in the class body.
#define QM_COMPONENT(Class, BaseClass)                                                        \
public:                                                                                      \
    using Super = BaseClass;                                                                 \
    static const ::eng::ClassInfo& StaticClassInfo() {                                       \
        static const ::eng::ClassInfo info = ::eng::MakeClassInfo<Class, BaseClass>(#Class); \
        return info;                                                                         \
    }                                                                                        \
    const ::eng::ClassInfo& GetClassInfo() const override { return StaticClassInfo(); }      \
                                                                                             \
private:
