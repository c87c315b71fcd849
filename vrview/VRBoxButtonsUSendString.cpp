/*
 * The click sends the current `strValue`, even when it is empty.
 */
#include "vrview/VRBoxButtonsUSendString.h"

namespace qm {

void VRBoxButtonsUSendString::OnRayUp() {
    eng::SendMessage(SendObj, voidName, strValue);
}

}  // namespace qm
