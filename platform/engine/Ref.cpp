/*
 * Gives each engine object a life block with a rising id, and clears it on destruction because
 * handles may outlive the object.
 */
#include "platform/engine/Ref.h"

#include <typeinfo>

namespace eng {
namespace {
std::uint64_t g_nextId = 1;
}

EngineObject::EngineObject() : life_(std::make_shared<Life>()) {
    life_->ptr = this;
    life_->id = g_nextId++;
}

EngineObject::~EngineObject() {
    life_->alive = false;
    life_->ptr = nullptr;
}

std::string EngineObject::ToString() const { return typeid(*this).name(); }

}  // namespace eng
