// A world-space button whose click sends `voidName` with the number `intValue` to `SendObj`.
// Highlighted (its image recoloured) while the gaze cursor or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsUSendInt : public eng::Component {
    QM_COMPONENT(VRBoxButtonsUSendInt, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsUSendInt>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsUSendInt::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsUSendInt::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsUSendInt::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsUSendInt::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    int intValue = 0;
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp();
};

}  // namespace qm
