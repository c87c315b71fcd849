// A world-space button whose click sends `voidName` with the transform `SendTra` to `SendObj`, or with
// its own transform when `SendTra` is empty. Highlighted (its image recoloured) while the gaze cursor
// or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include "vrview/VRBoxButtonsBase.h"

namespace eng {
class Transform;
}

namespace qm {

class VRBoxButtonsUSendTransform : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsUSendTransform, VRBoxButtonsBase)
public:
    eng::Ref<eng::Transform> SendTra;  // may be empty

    void OnRayUp() override;
};

}  // namespace qm
