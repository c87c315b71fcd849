// A world-space button whose click sends `voidName` with the transform `SendTra` to `SendObj`, or with
// its own transform when `SendTra` is empty. Highlighted (its image recoloured) while the gaze cursor
// or an open-menu target touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp" (the click).
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiImage.h"

namespace eng {
class Transform;
}

namespace qm {

class VRBoxButtonsUSendTransform : public eng::Component {
    QM_COMPONENT(VRBoxButtonsUSendTransform, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsUSendTransform>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsUSendTransform::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsUSendTransform::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsUSendTransform::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsUSendTransform::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    eng::Ref<eng::Transform> SendTra;  // may be empty
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp();
};

}  // namespace qm
