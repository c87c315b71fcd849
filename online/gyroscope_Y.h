// The feature-usage report on the playback panel's child 0 (filled in later).
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace qm {

class gyroscope_Y : public eng::Component {
    QM_COMPONENT(gyroscope_Y, eng::Component)
public:
    // Arms the report of one feature ("MRGreenmr", "GeneralLRGreenmr", "ABScreen").
    void CalibrateY(std::string tag);
};

}  // namespace qm
