#include "vrview/VRBoxButtonsDUSendStr.h"

#include "shell/InitSet.h"

namespace qm {

void VRBoxButtonsDUSendStr::TriggerExit() {
    Tint(butAColor);
    // With the gaze the only release of a zoom is looking away from it.
    if (!InitSet::isVRBoxBut && gameObject()->name().find("Zoom") != std::string::npos)
        eng::SendMessage(SendObj, voidName, false);
}

void VRBoxButtonsDUSendStr::OnRayDown() { eng::SendMessage(SendObj, voidName, true); }

void VRBoxButtonsDUSendStr::OnRayUp() {
    if (InitSet::isVRBoxBut) eng::SendMessage(SendObj, voidName, false);
}

}  // namespace qm
