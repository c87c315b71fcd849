// A world-space button whose click sends `voidName` with the object `SetObj` to `SendObj`. Highlighted
// (its image recoloured) while the gaze cursor or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include "vrview/VRBoxButtonsBase.h"

namespace qm {

class VRBoxButtonsUActiveSelf : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsUActiveSelf, VRBoxButtonsBase)
public:
    eng::Ref<eng::Object> SetObj;  // the message's argument

    void OnRayUp() override;
};

}  // namespace qm
