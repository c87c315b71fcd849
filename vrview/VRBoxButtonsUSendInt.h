// A world-space button whose click sends `voidName` with the number `intValue` to `SendObj`.
// Highlighted (its image recoloured) while the gaze cursor or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include "vrview/VRBoxButtonsBase.h"

namespace qm {

class VRBoxButtonsUSendInt : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsUSendInt, VRBoxButtonsBase)
public:
    int intValue = 0;

    void OnRayUp() override;
};

}  // namespace qm
