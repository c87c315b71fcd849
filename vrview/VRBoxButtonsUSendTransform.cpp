/*
 * Resolves `SendTra` at each click, so a destroyed target also falls back to the button's own
 * transform.
 */
#include "vrview/VRBoxButtonsUSendTransform.h"

#include "platform/engine/Transform.h"

namespace qm {

void VRBoxButtonsUSendTransform::OnRayUp() {
    eng::Transform* t = SendTra.live();
    eng::SendMessage(SendObj, voidName, eng::MakeValue(t ? t : transform()));
}

}  // namespace qm
