// The plain world-space button: highlighted while the gaze cursor (or an open-menu target) touches it,
// and on a click ("OnRayUp", from the controller ray or a gaze dwell) it sends `voidName` without
// argument to `SendObj`. The image is recoloured, or, without one, the mesh's material.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp". Hidden while highlighted
// (the world menu hides it), it comes back in its normal colour.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsU : public eng::Component {
    QM_COMPONENT(VRBoxButtonsU, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsU>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsU::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsU::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsU::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsU::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;
    eng::Ref<eng::MeshRenderer> butRender;  // recoloured when there is no image

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp();

    void OnDisable() override;

private:
    void Tint(const eng::Color& c);
};

}  // namespace qm
