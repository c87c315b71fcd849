// What the world-space buttons share: highlighted (recoloured) while the gaze cursor or an open-menu
// target touches them, and a message `voidName` to `SendObj` that each button sends in its own way
// and with its own argument on a controller press ("OnRayDown") or a click ("OnRayUp", from the
// controller ray or a gaze dwell).
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing unless a button says so), "OnRayUp".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsBase : public eng::Component {
    QM_COMPONENT(VRBoxButtonsBase, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsBase>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsBase::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsBase::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsBase::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsBase::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    virtual void TriggerEnter() { Tint(butBColor); }
    virtual void TriggerExit() { Tint(butAColor); }
    virtual void OnRayDown() {}
    virtual void OnRayUp() = 0;

protected:
    // Recolours the image (none: nothing).
    virtual void Tint(const eng::Color& c) {
        if (eng::UiImage* img = butImage.live()) img->color = c;
    }
};

}  // namespace qm
