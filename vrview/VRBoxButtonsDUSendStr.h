// The hold button of the world menu (zoom in and out): its receiver takes a bool, true on press and
// false on release. A controller press ("OnRayDown") starts the action and, in controller mode, the
// release ("OnRayUp") ends it. A gaze dwell reaches it as a press; in gaze mode the gaze leaving a
// button whose object name contains "Zoom" ends it. Highlighted (its image recoloured) while touched.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown", "OnRayUp". The gaze cursor treats objects
// carrying this component as hold buttons.
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsDUSendStr : public eng::Component {
    QM_COMPONENT(VRBoxButtonsDUSendStr, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsDUSendStr>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsDUSendStr::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsDUSendStr::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsDUSendStr::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsDUSendStr::OnRayUp);
    }

    eng::Ref<eng::Object> SendObj;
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
