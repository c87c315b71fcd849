// The volume and brightness popup opened by a vertical swipe on the flat panel (filled in later).
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class SystemVolumePanel : public eng::Component {
    QM_COMPONENT(SystemVolumePanel, eng::Component)
};

}  // namespace qm
