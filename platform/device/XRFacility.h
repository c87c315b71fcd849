// The XR facility and its phone-viewer plug-in, as a stand-in: a loader that is initialised as an
// operation to wait for, subsystems (head tracking and the split view) that start and stop, and the
// viewer plug-in's recentre and device parameters. Nothing here reads a real headset; tests and the
// runner script the head's rotation and whether the initialisation fails.
//
// - InitializeLoader returns the operation; it completes at the device step `initDelayFrames` frames
//   later (1 by default, so never inside the call). On success the active loader is present from then
//   on; on a scripted failure it stays empty. A loader already active completes at once; a request
//   while one is pending returns the pending operation.
// - StartSubsystems needs the active loader (refused with a log line otherwise). While the subsystems
//   run, every XRPoseDriver's object takes the head pose at the device step, before any update.
// - The head pose is the scripted head rotation turned by the recentre offset. Recenter turns the
//   current heading (the yaw of the head rotation) straight ahead; it works whether or not the
//   subsystems run, as the plug-in's call does.
// - Every call is recorded by name, in order, for tests to read.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace eng {

class Transform;

struct XRLoader {
    std::string name;
};

class XRFacilityService : public EngineService {
public:
    static constexpr const char* kLoaderName = "PhoneViewerLoader";

    explicit XRFacilityService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // ---- Loader and subsystems ----
    std::shared_ptr<AsyncOperation> InitializeLoader();
    // The active loader; null until an initialisation succeeded, and again after DeinitializeLoader.
    const XRLoader* activeLoader() const { return active_ ? &loader_ : nullptr; }
    void StartSubsystems();
    void StopSubsystems();
    // Stops the subsystems first if they run.
    void DeinitializeLoader();
    bool headTrackingRunning() const { return running_; }
    bool splitViewRunning() const { return running_; }

    // ---- Phone-viewer plug-in ----
    void Recenter();
    bool HasNewDeviceParams();
    void ReloadDeviceParams();

    // ---- Scripting ----
    // The next initialisations fail (the runner's --xr-fail).
    void SetInitFails(bool fails) { initFails_ = fails; }
    bool initFails() const { return initFails_; }
    // Frames until an initialisation completes; at least 1.
    void SetInitDelayFrames(int frames) { initDelayFrames_ = frames < 1 ? 1 : frames; }
    // The viewer reports new device parameters until they are reloaded.
    void SetNewDeviceParams(bool hasNew) { newDeviceParams_ = hasNew; }
    int deviceParamsReloads() const { return reloads_; }
    // The head tracker's raw reading.
    void SetHeadRotation(const Quaternion& q) { head_ = q; }
    Quaternion headRotation() const { return head_; }
    // The pose the tracked objects take: the raw reading after the recentre offset.
    Quaternion headPose() const { return offset_ * head_; }

    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    // Used by XRPoseDriver.
    void Track(Transform* t);
    void Untrack(Transform* t);

private:
    void DrivePoses();

    XRLoader loader_{kLoaderName};
    bool active_ = false;
    bool running_ = false;
    std::shared_ptr<AsyncOperation> pending_;
    int pendingFrames_ = 0;
    bool initFails_ = false;
    int initDelayFrames_ = 1;
    bool newDeviceParams_ = false;
    int reloads_ = 0;
    Quaternion head_ = Quaternion::identity();
    Quaternion offset_ = Quaternion::identity();
    std::vector<Ref<Transform>> tracked_;
    std::vector<std::string> calls_;
};

// Script-side access to the current engine's XR facility. With no engine, calls log and do nothing.
struct XRFacility {
    static std::shared_ptr<AsyncOperation> InitializeLoader();
    static const XRLoader* activeLoader();
    static void StartSubsystems();
    static void StopSubsystems();
    static void DeinitializeLoader();
};

// Script-side access to the phone-viewer plug-in.
struct PhoneViewer {
    static void Recenter();
    static bool HasNewDeviceParams();
    static void ReloadDeviceParams();
};

// Puts its object's rotation under the head pose while the XR subsystems run (its local rotation, so
// place it on a root object).
class XRPoseDriver : public Component {
    QM_COMPONENT(XRPoseDriver, Component)
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace eng
