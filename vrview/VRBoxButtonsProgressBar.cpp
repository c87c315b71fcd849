#include "vrview/VRBoxButtonsProgressBar.h"

#include <cmath>

namespace qm {

void VRBoxButtonsProgressBar::SetProgress(float v) { progress = std::isfinite(v) ? v : 0.f; }

}  // namespace qm
