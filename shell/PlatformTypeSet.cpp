/*
 * Converts between channel values and their names through one table indexed by the enum value.
 */
#include "shell/PlatformTypeSet.h"

#include <array>

namespace qm {
namespace {
// Must keep the order of PlatformType, since the position is the value: huawei is 2 in both.
constexpr std::array<const char*, 8> kNames = {"web", "baidu", "huawei", "samsung", "honor", "oppo", "vivo", "xiaomi"};
}

const char* PlatformTypeSet::PlatformTypeName(PlatformType type) {
    // A negative value turns into a huge index here, so it falls back to "web" as well.
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

std::optional<PlatformTypeSet::PlatformType> PlatformTypeSet::ParsePlatformType(const std::string& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) return static_cast<PlatformType>(i);
    return std::nullopt;
}

}  // namespace qm
