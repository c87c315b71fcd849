// The flat scene's 2D panner: shifts the media rectangle sideways and up and down with the gyroscope's
// rotation rate, more the further the current screen slot is zoomed in. Idle until its start-up has
// enabled the gyroscope; the hub pauses it by its enabled flag while overlays are open.
//
// Routine: "Start2" (the start-up).
#pragma once
#include "platform/device/Input.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace eng {
class RectTransform;
}

namespace qm {

class EventPanelBase;

// "Your phone may have no gyroscope, or may not support it."
inline constexpr const char* kNoGyroscopeText = "您的手机可能没有或不支持陀螺仪！";
// Shows it in the one-button prompt of the hub on the object "CanvasScene" (nothing when there is none).
// Shared by the head-tracking drivers.
void ShowNoGyroscopePrompt();
// Pauses the sensor plug-in when one was made in this process (it is only needed by tracking type 3).
void PauseSensorPlugin();

class gyroscope : public eng::Component {
    QM_COMPONENT(gyroscope, eng::Component)
public:
    static void Bind(eng::ClassBinder<gyroscope>& b);

    static constexpr float kShiftPerRate = 0.14f;  // world units per rad/s at zoom 1, per frame

    eng::Ref<eng::RectTransform> selfRect;  // scene setting: the rectangle that is shifted
    eng::Ref<EventPanelBase> epb;           // scene setting: the playback panel (its zoom per slot)
    eng::Gyroscope gyro;
    bool isEnabled = false;                 // set once the start-up is through

    void Start() override;
    void Update() override;

private:
    eng::Routine Start2();
};

}  // namespace qm
