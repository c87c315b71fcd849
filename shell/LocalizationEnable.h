// Marker on objects whose texts follow the UI language; it has no behaviour of its own.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class LocalizationEnable : public eng::Component {
    QM_COMPONENT(LocalizationEnable, eng::Component)
};

}  // namespace qm
