// The calibration prompt of tracking type 3, at the root of the template "Prefabs/GAccPrompt". While the
// phone is held as shown (smoothed acceleration y at or below -0.8) it sums the heading from the
// rotation rate; once the head has swept through half a turn it shows its second stage (child 1), and
// once the head has turned back by more than 30 degrees it recentres through the dispatcher, with the
// countdown and the canvas kept upright, and destroys itself.
//
// The time reference moves on every tick, also while the phone is not held, and when the component
// becomes live or the app comes back from a pause: time spent off is never integrated as one step.
//
// Timer: "MyUpdate" (every 0.02 s).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {
class Transform;
}

namespace qm {

class gyroscope3D;

class GAccPrompt : public eng::Component {
    QM_COMPONENT(GAccPrompt, eng::Component)
public:
    static void Bind(eng::ClassBinder<GAccPrompt>& b) { b.Method("MyUpdate", &GAccPrompt::MyUpdate); }

    static constexpr float kTickSeconds = 0.02f;
    static constexpr float kHeldAccY = -0.8f;     // acceleration y above this: not held as asked
    static constexpr float kSweepDegrees = 180.f;
    static constexpr float kTurnBackDegrees = 30.f;

    eng::Ref<gyroscope3D> g3d;         // set by the dispatcher that made the prompt
    eng::Ref<eng::Transform> PromptT;  // the first-stage element
    float y = 0;                       // summed heading, sign reversed
    float minY = 0, maxY = 0;
    float lastY = 0;                   // y when the sweep was detected
    float accY = 0;                    // smoothed acceleration y
    float frameRate = 0;               // seconds since the previous counted tick
    float _frameRate = 0;              // unscaled time of the previous tick
    bool isDetected = false;
    bool isDone = false;
    eng::Vector3 vecGyro;              // this tick's step vector

    void MyUpdate();

    void OnEnable() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace qm
