#include "vrview/VRBoxButtonsUSendString.h"

namespace qm {

void VRBoxButtonsUSendString::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsUSendString::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsUSendString::OnRayDown() {}

void VRBoxButtonsUSendString::OnRayUp() {
    eng::SendMessage(SendObj, voidName, strValue);
}

}  // namespace qm
