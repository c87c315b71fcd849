// The distribution channel of this build, set in the start scene. Its value's name becomes
// InitSet::PlatformMark; the channel picks store links and texts and is part of the event-log key.
#pragma once
#include <optional>
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class PlatformTypeSet : public eng::Component {
    QM_COMPONENT(PlatformTypeSet, eng::Component)
public:
    enum class PlatformType { web, baidu, huawei, samsung, honor, oppo, vivo, xiaomi };

    // "web", "baidu", ...; "web" for a value outside the enumeration.
    static const char* PlatformTypeName(PlatformType type);
    // The channel of that name (as PlatformTypeName spells it), or nothing.
    static std::optional<PlatformType> ParsePlatformType(const std::string& name);

    // Scene setting.
    PlatformType SetPF = PlatformType::web;
};

}  // namespace qm
