#include "vrview/gyroscope3D.h"

namespace qm {

void gyroscope3D::OnCamPoint(bool showCalibr, bool isLockRotateX) { camPointCalls.push_back({showCalibr, isLockRotateX}); }

void gyroscope3D::OnPause(bool isPause) { pauseCalls.push_back(isPause); }

void gyroscope3D::OnGyroscopeSwitch(bool isOn) { switchCalls.push_back(isOn); }

}  // namespace qm
