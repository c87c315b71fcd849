#include "vrview/VRBoxButtonsUSendInt.h"

namespace qm {

void VRBoxButtonsUSendInt::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsUSendInt::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsUSendInt::OnRayDown() {}

void VRBoxButtonsUSendInt::OnRayUp() {
    eng::SendMessage(SendObj, voidName, intValue);
}

}  // namespace qm
