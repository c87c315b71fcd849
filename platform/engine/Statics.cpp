/*
 * Keeps the reset callbacks in a function-local static list, so registration from any static
 * initialiser finds it already constructed.
 */
#include "platform/engine/Statics.h"

#include <vector>

namespace eng {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool Statics::Register(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void Statics::ResetAll() {
    for (auto& r : Resets()) r();
}

}  // namespace eng
