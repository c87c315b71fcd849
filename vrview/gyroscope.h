// The flat scene's 2D panner. Empty for now: the panning comes with the component's own screen. The
// hub pauses it by its enabled flag.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class gyroscope : public eng::Component {
    QM_COMPONENT(gyroscope, eng::Component)
};

}  // namespace qm
