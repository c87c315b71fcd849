/*
 * The click forwards the `SetObj` reference itself, without first resolving it.
 */
#include "vrview/VRBoxButtonsUActiveSelf.h"

namespace qm {

void VRBoxButtonsUActiveSelf::OnRayUp() { eng::SendMessage(SendObj, voidName, SetObj); }

}  // namespace qm
