#include "vrview/VRBoxButtonsUSendTransform.h"

#include "platform/engine/Transform.h"

namespace qm {

void VRBoxButtonsUSendTransform::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsUSendTransform::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsUSendTransform::OnRayDown() {}

void VRBoxButtonsUSendTransform::OnRayUp() {
    eng::Transform* t = SendTra.live();
    eng::SendMessage(SendObj, voidName, eng::MakeValue(t ? t : transform()));
}

}  // namespace qm
