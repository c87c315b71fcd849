// The seek bar of the in-view menu. For now it keeps the fraction it was last given.
#pragma once
#include "platform/engine/Component.h"

namespace qm {

class VRBoxButtonsProgressBar : public eng::Component {
    QM_COMPONENT(VRBoxButtonsProgressBar, eng::Component)
public:
    float progress = 0;  // 0..1

    void SetProgress(float v);
};

}  // namespace qm
