/*
 * Simulates an XR loader, its subsystems and a head pose copied onto tracked transforms.
 * InitializeLoader starts a countdown that the Devices phase finishes; the resulting active_ flag
 * lets StartSubsystems set running_, and while that holds the pose is written at each Devices
 * phase. XRPoseDriver components register their transforms when enabled and remove them when
 * disabled. The facades forward to the current engine's service.
 */
#include "platform/device/XRFacility.h"

#include <algorithm>

#include "platform/device/DeviceCommon.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace eng {

XRFacilityService::XRFacilityService(Engine&) {}

void XRFacilityService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    // With a delay of 1 the first Devices phase after the request takes the count to 0 and
    // completes it.
    if (pending_ && --pendingFrames_ <= 0) {
        // The scripted failure is read here, not at the request, so it can still be changed while
        // the operation is pending. active_ is set before Complete so that whoever was waiting
        // already sees the outcome.
        active_ = !initFails_;
        // Moved to a local first, so pending_ is already empty if code run by Complete asks for
        // another initialisation, and the operation stays alive through the call.
        std::shared_ptr<AsyncOperation> op = std::move(pending_);
        pending_.reset();
        op->Complete();
    }
    if (running_) DrivePoses();
}

std::shared_ptr<AsyncOperation> XRFacilityService::InitializeLoader() {
    calls_.push_back("InitializeLoader");
    if (pending_) return pending_;
    auto op = std::make_shared<AsyncOperation>();
    if (active_) {
        op->Complete();
        return op;
    }
    pending_ = op;
    pendingFrames_ = initDelayFrames_;
    return op;
}

void XRFacilityService::StartSubsystems() {
    calls_.push_back("StartSubsystems");
    if (!active_) {
        Log::Warning("XR: no active loader, the subsystems cannot start");
        return;
    }
    running_ = true;
    // Poses are applied at once, so tracked objects do not keep their old rotation until the next
    // Devices phase.
    DrivePoses();
}

// Tracked transforms stay registered and keep the last rotation they were given.
void XRFacilityService::StopSubsystems() {
    calls_.push_back("StopSubsystems");
    running_ = false;
}

void XRFacilityService::DeinitializeLoader() {
    calls_.push_back("DeinitializeLoader");
    running_ = false;
    active_ = false;
}

void XRFacilityService::Recenter() {
    calls_.push_back("Recenter");
    // Only the heading is taken out: the head's pitch and roll stay what they are.
    Vector3 f = head_ * Vector3(0, 0, 1);
    // The squared horizontal length is near zero here, so atan2 would return a meaningless angle;
    // the previous offset is kept.
    if (f.x * f.x + f.z * f.z < 1e-12f) return;  // looking straight up or down: no heading
    float yaw = Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
    // Built from the raw head rotation, so a repeated call replaces the offset instead of adding
    // to it. For a head turned 30 degrees, f is about (0.5, 0, 0.87), yaw is 30 and the offset of
    // -30 brings the heading to 0.
    offset_ = Quaternion::AngleAxis(-yaw, Vector3(0, 1, 0));
    if (running_) DrivePoses();
}

// Asking does not clear the flag; ReloadDeviceParams does.
bool XRFacilityService::HasNewDeviceParams() {
    calls_.push_back("HasNewDeviceParams");
    return newDeviceParams_;
}

void XRFacilityService::ReloadDeviceParams() {
    calls_.push_back("ReloadDeviceParams");
    newDeviceParams_ = false;
    ++reloads_;
}

void XRFacilityService::Track(Transform* t) {
    if (!t) return;
    // A transform is listed once, so enabling its driver again adds no second entry.
    for (auto& r : tracked_)
        if (r.get() == t) return;
    tracked_.emplace_back(t);
    if (running_) t->SetLocalRotation(headPose());
}

void XRFacilityService::Untrack(Transform* t) {
    // Null references are swept out in the same pass.
    tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(),
                                  [t](const Ref<Transform>& r) { return !r || r.get() == t; }),
                   tracked_.end());
}

void XRFacilityService::DrivePoses() {
    Quaternion pose = headPose();
    for (auto& r : tracked_)
        if (Transform* t = r.live()) t->SetLocalRotation(pose);
}

// ---- Facades ----

namespace {
XRFacilityService* Service(const char* facade) { return device_detail::CurrentService<XRFacilityService>(facade); }
}  // namespace

std::shared_ptr<AsyncOperation> XRFacility::InitializeLoader() {
    if (XRFacilityService* s = Service("XRFacility")) return s->InitializeLoader();
    // Returns an already completed operation, not null, so callers can wait on it without a
    // special case; activeLoader then tells them there is no loader.
    auto op = std::make_shared<AsyncOperation>();
    op->Complete();  // nothing to wait for; the loader stays empty
    return op;
}

// The pointer refers to a member of the service, so fetch it again rather than keep it beyond the
// service's life.
const XRLoader* XRFacility::activeLoader() {
    XRFacilityService* s = Service("XRFacility");
    return s ? s->activeLoader() : nullptr;
}

void XRFacility::StartSubsystems() {
    if (XRFacilityService* s = Service("XRFacility")) s->StartSubsystems();
}

void XRFacility::StopSubsystems() {
    if (XRFacilityService* s = Service("XRFacility")) s->StopSubsystems();
}

void XRFacility::DeinitializeLoader() {
    if (XRFacilityService* s = Service("XRFacility")) s->DeinitializeLoader();
}

void PhoneViewer::Recenter() {
    if (XRFacilityService* s = Service("PhoneViewer")) s->Recenter();
}

bool PhoneViewer::HasNewDeviceParams() {
    XRFacilityService* s = Service("PhoneViewer");
    return s && s->HasNewDeviceParams();
}

void PhoneViewer::ReloadDeviceParams() {
    if (XRFacilityService* s = Service("PhoneViewer")) s->ReloadDeviceParams();
}

void XRPoseDriver::OnEnable() {
    if (XRFacilityService* s = Service("XRPoseDriver")) s->Track(transform());
}

// Tolerates a missing engine or service, in which case there is no list to leave.
void XRPoseDriver::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (XRFacilityService* s = e->FindService<XRFacilityService>()) s->Untrack(transform());
}

}  // namespace eng
