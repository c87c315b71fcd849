// A world-space button whose click sends `voidName` with the text `strValue` to `SendObj`.
// Highlighted (its image recoloured) while the gaze cursor or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include <string>

#include "vrview/VRBoxButtonsBase.h"

namespace qm {

class VRBoxButtonsUSendString : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsUSendString, VRBoxButtonsBase)
public:
    std::string strValue;

    void OnRayUp() override;
};

}  // namespace qm
