// A world-space button whose click sends `voidName` with the text `strValue` to `SendObj`.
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

class VRBoxButtonsUSendString : public eng::Component {
    QM_COMPONENT(VRBoxButtonsUSendString, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsUSendString>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsUSendString::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsUSendString::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsUSendString::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsUSendString::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    std::string strValue;
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp();
};

}  // namespace qm
