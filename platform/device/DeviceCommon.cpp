/*
 * Remembers which facades have already reported a missing engine, so each warns once per stretch
 * without one; the first call that finds an engine empties the set for all facades together.
 */
#include "platform/device/DeviceCommon.h"

#include "platform/engine/Log.h"

namespace eng::device_detail {
namespace {
std::set<std::string>& NoEngineLogged() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

void LogOnce(std::set<std::string>& seen, const std::string& key, const std::string& line) {
    if (seen.insert(key).second) Log::Warning(line);
}

void NoEngine(const char* facade) {
    LogOnce(NoEngineLogged(), facade,
            std::string(facade) + ": no engine is running; reads give defaults and changes are dropped");
}

void EngineSeen() {
    auto& s = NoEngineLogged();
    if (!s.empty()) s.clear();
}

}  // namespace eng::device_detail
