#include "platform/engine/ClassInfo.h"

namespace eng {

const Handler* ClassInfo::Find(const std::string& name) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->handlers_.find(name);
        if (it != c->handlers_.end()) return &it->second;
    }
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c == &other) return true;
    return false;
}

const char* ValueKindName(const Value& v) {
    switch (v.index()) {
        case 0: return "none";
        case 1: return "bool";
        case 2: return "int";
        case 3: return "float";
        case 4: return "double";
        case 5: return "string";
        case 6: return "string list";
        case 7: return "object";
        case 8: return "component";
        case 9: return "template";
        case 10: return "ray hit";
    }
    return "?";
}

}  // namespace eng
