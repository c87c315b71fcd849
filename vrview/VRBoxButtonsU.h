// The plain world-space button: highlighted while the gaze cursor (or an open-menu target) touches it,
// and on a click ("OnRayUp", from the controller ray or a gaze dwell) it sends `voidName` without
// argument to `SendObj`. The image is recoloured, or, without one, the mesh's material.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp". Hidden while highlighted
// (the world menu hides it), it comes back in its normal colour.
#pragma once
#include "platform/render/MeshRenderer.h"
#include "vrview/VRBoxButtonsBase.h"

namespace qm {

class VRBoxButtonsU : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsU, VRBoxButtonsBase)
public:
    eng::Ref<eng::MeshRenderer> butRender;  // recoloured when there is no image

    void OnRayUp() override;

    void OnDisable() override;

protected:
    void Tint(const eng::Color& c) override;  // the image, or without one the mesh's material
};

}  // namespace qm
