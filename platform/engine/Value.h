// The argument of a named message, a timer-less UI binding or a routine started by name: none or one
// value of a small closed set of kinds.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {

class Object;
class Component;

// A reference to a UI template by its resource path ("Prefabs/PromptBlackBox"). Empty path = none.
struct TemplateRef {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const TemplateRef& o) const { return path == o.path; }
};

// What a physics ray met.
struct RaycastHit {
    Ref<Object> gameObject;
    Ref<Component> collider;
    Vector3 point;
    Vector3 normal;
    float distance = 0.f;
};

struct None {
    bool operator==(const None&) const { return true; }
};

using Value = std::variant<None, bool, int, float, double, std::string, std::vector<std::string>, Ref<Object>,
                           Ref<Component>, TemplateRef, RaycastHit>;

// Builds a Value from any supported C++ argument (component pointers and handles of derived classes,
// enums as int, string literals as text).
template <class T>
Value MakeValue(T&& v);

// Name of the kind a Value holds, for log lines ("int", "string", "component"...).
const char* ValueKindName(const Value& v);

}  // namespace eng
