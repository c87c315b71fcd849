// Marker for texts written right to left; it has no behaviour of its own.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class SetReverse : public eng::Component {
    QM_COMPONENT(SetReverse, eng::Component)
};

}  // namespace qm
