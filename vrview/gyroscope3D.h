// The head-tracking dispatcher of the 3D scenes. For now only the calls the hub makes, recorded; the
// tracking drivers and the re-centring come with the component's own screen.
#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace qm {

class gyroscope3D : public eng::Component {
    QM_COMPONENT(gyroscope3D, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope3D>& b) {
        b.Method("OnPause", &gyroscope3D::OnPause);
        b.Method("OnGyroscopeSwitch", &gyroscope3D::OnGyroscopeSwitch);
    }

    // Re-centres the view; `showCalibr` runs the calibration countdown first.
    void OnCamPoint(bool showCalibr, bool isLockRotateX);
    // Holds the tracking while something covers the view.
    void OnPause(bool isPause);
    // Head tracking on or off.
    void OnGyroscopeSwitch(bool isOn);

    // Calls seen, until the tracking lands.
    struct CamPointCall {
        bool showCalibr;
        bool isLockRotateX;
    };
    std::vector<CamPointCall> camPointCalls;
    std::vector<bool> pauseCalls;
    std::vector<bool> switchCalls;
};

}  // namespace qm
