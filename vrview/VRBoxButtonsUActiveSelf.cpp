#include "vrview/VRBoxButtonsUActiveSelf.h"

namespace qm {

void VRBoxButtonsUActiveSelf::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsUActiveSelf::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsUActiveSelf::OnRayDown() {}

void VRBoxButtonsUActiveSelf::OnRayUp() { eng::SendMessage(SendObj, voidName, SetObj); }

}  // namespace qm
