// The hold button of the world menu (zoom in and out): its receiver takes a bool, true on press and
// false on release. A controller press ("OnRayDown") starts the action and, in controller mode, the
// release ("OnRayUp") ends it. A gaze dwell reaches it as a press; in gaze mode the gaze leaving a
// button whose object name contains "Zoom" ends it. Highlighted (its image recoloured) while touched.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown", "OnRayUp". The gaze cursor treats objects
// carrying this component as hold buttons.
#pragma once
#include "vrview/VRBoxButtonsBase.h"

namespace qm {

class VRBoxButtonsDUSendStr : public VRBoxButtonsBase {
    QM_COMPONENT(VRBoxButtonsDUSendStr, VRBoxButtonsBase)
public:

    void TriggerExit() override;
    void OnRayDown() override;
    void OnRayUp() override;
};

}  // namespace qm
