/*
 * The click reads `intValue` when it sends, so later changes count.
 */
#include "vrview/VRBoxButtonsUSendInt.h"

namespace qm {

void VRBoxButtonsUSendInt::OnRayUp() {
    eng::SendMessage(SendObj, voidName, intValue);
}

}  // namespace qm
