// A world-space button whose click sends `voidName` with the object `SetObj` to `SendObj`. Highlighted
// (its image recoloured) while the gaze cursor or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsUActiveSelf : public eng::Component {
    QM_COMPONENT(VRBoxButtonsUActiveSelf, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsUActiveSelf>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsUActiveSelf::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsUActiveSelf::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsUActiveSelf::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsUActiveSelf::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    eng::Ref<eng::Object> SetObj;  // the message's argument
    std::string voidName;
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp();
};

}  // namespace qm
