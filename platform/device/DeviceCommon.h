// Shared plumbing of the device facades: finding the current engine's service and logging a fault
// only once, so a script that reads a facade every frame does not flood the log.
#pragma once
#include <set>
#include <string>

#include "platform/engine/Engine.h"

namespace eng::device_detail {

// Logs the line the first time this `key` is seen in `seen`; later calls are silent.
void LogOnce(std::set<std::string>& seen, const std::string& key, const std::string& line);

// Logs once per stretch without an engine that `facade` was called with no engine running. The
// stretch ends when a call finds an engine, so each engine-less period reports again.
void NoEngine(const char* facade);
void EngineSeen();

// The current engine's service S (made on first use), or null with one log line when there is none.
template <class S>
S* CurrentService(const char* facade) {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        NoEngine(facade);
        return nullptr;
    }
    EngineSeen();
    return &e->Service<S>();
}

}  // namespace eng::device_detail
