/*
 * Turns this object by the raw gyroscope rate every frame and corrects the drift from readings
 * that the Android plug-in supplies. Start2 makes or resumes the shared plug-in and then opens
 * polling by setting next to 0. Update stores each reading in G2, which serves both the gradual
 * pull and the immediate snap in CamPoint.
 */
#include "vrview/gyroscope_Acc.h"

#include "platform/device/AndroidBridge.h"
#include "platform/engine/Object.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "shell/InitSet.h"
#include "vrview/gyroscope.h"
#include "vrview/gyroscope3D.h"

namespace qm {

using eng::Quaternion;
using eng::Vector3;

std::shared_ptr<eng::AndroidJavaObject> gyroscope_Acc::_pluginActivity;

namespace {
// The constant is there for its initializer, which registers the reset of the shared pointer
// during static initialisation.
const bool kReset = eng::Statics::Register([] { gyroscope_Acc::_pluginActivity.reset(); });
}  // namespace

void gyroscope_Acc::Bind(eng::ClassBinder<gyroscope_Acc>& b) {
    b.Method("CamPoint", &gyroscope_Acc::CamPoint);
    b.Method("Start2", &gyroscope_Acc::Start2);
}

void gyroscope_Acc::Awake() {
    // No poll before the start-up has made (or resumed) the plug-in.
    next = eng::Time::time() + 20.f;
    G2 = eng::Object::Create("G2")->transform();
}

void gyroscope_Acc::Start() { StartCoroutine(Start2()); }

eng::Routine gyroscope_Acc::Start2() {
    go.SetEnabled(true);
    co_await eng::WaitForSeconds(0.02f);

    gyroscope3D* dispatcher = gameObject()->GetComponent<gyroscope3D>();
    // The pointer is static and outlives a single driver, so a later driver resumes the existing
    // plug-in and skips initSensor.
    if (_pluginActivity) {
        _pluginActivity->Call("onResume2");
        next = 0;
        co_await eng::WaitForSeconds(0.1f);
        if (InitSet::isVRBoxBut && dispatcher) dispatcher->OnCamPoint(false, false);
        co_return;
    }

    _pluginActivity = std::make_shared<eng::AndroidJavaObject>(kPluginClass);
    // A plug-in that could not be made serves no better than one that failed to start.
    std::string r = _pluginActivity->valid()
                        ? _pluginActivity->Call<std::string>("initSensor", eng::AndroidBridge::currentActivity())
                        : "init fail";
    if (r == "init fail") {
        ShowNoGyroscopePrompt();
        // Dropping the failed plug-in makes the next driver's start-up try again from the
        // beginning instead of resuming it.
        _pluginActivity.reset();
        SetEnabled(false);
        co_return;
    }
    next = 0;
    co_await eng::WaitForSeconds(0.1f);
    // Polling opened 0.1 s earlier, which gives Update time to put a first reading into G2 before
    // the view copies it.
    CamPoint();
    co_await eng::WaitForSeconds(1.f);
    if (r == "true") {
        // The plug-in asks for a calibration sweep first.
        if (dispatcher) dispatcher->StartCoroutine("ShowGAccPrompt");
        CamPoint();
    } else if (InitSet::isVRBoxBut && dispatcher) {
        dispatcher->OnCamPoint(false, false);
    }
}

void gyroscope_Acc::Update() {
    // A rate of length 2 over a 16 ms frame gives a step of length 2, and so a pull of 0.05 at the
    // end of this method.
    vecGyro = go.rotationRate() * (eng::Time::unscaledDeltaTime() / 0.016f);
    eng::Transform* self = transform();
    self->Rotate(Vector3(-vecGyro.x, -vecGyro.y, vecGyro.z));

    eng::Transform* target = G2.live();
    if (!target) return;
    if (next < eng::Time::time() && _pluginActivity) {
        next = eng::Time::time() + kPollSeconds;
        std::vector<float> a = _pluginActivity->Call<std::vector<float>>("GetValue");
        // A reading of {10, 20, 30} becomes the Euler angles (120, 10, 20). One with fewer than
        // three values is skipped and G2 keeps its last orientation.
        if (a.size() >= 3) target->SetEulerAngles(Vector3(a[2] + 90.f, a[0], a[1]));
    }
    // Pulled only while the head moves, so the plug-in's slower reading never drags a still view.
    self->SetLocalRotation(Quaternion::Lerp(self->localRotation(), target->localRotation(),
                                            vecGyro.Magnitude() * kPullPerStep));
}

void gyroscope_Acc::CamPoint() {
    if (eng::Transform* target = G2.live()) transform()->SetEulerAngles(target->eulerAngles());
}

}  // namespace qm
