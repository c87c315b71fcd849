/*
 * Plays out permission dialogs and settings visits as one first-in, first-out queue, advanced once
 * per Devices phase. A request or a newly counted gallery settings opening joins the back; the
 * front entry takes the focus away, waits out the delay, applies its scripted result, gives the
 * focus back and leaves. The static facade forwards to the current engine's service and reports
 * false when there is none.
 */
#include "platform/device/Permission.h"

#include "platform/device/Application.h"
#include "platform/device/DeviceCommon.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Log.h"

namespace eng {

const char* PermissionStateName(PermissionState s) {
    switch (s) {
        case PermissionState::NotAsked: return "NotAsked";
        case PermissionState::Granted: return "Granted";
        case PermissionState::Denied: return "Denied";
    }
    return "NotAsked";
}

PermissionService::PermissionService(Engine& engine)
    : engine_(engine), app_(engine.Service<AppService>()), gallery_(engine.Service<GalleryService>()) {
    // Openings counted before this service existed are taken as seen, so they are not replayed as
    // visits.
    settingsSeen_ = gallery_.settingsOpened();
}

PermissionState PermissionService::State(const std::string& permission) const {
    auto it = states_.find(permission);
    return it == states_.end() ? PermissionState::NotAsked : it->second;
}

void PermissionService::SetState(const std::string& permission, PermissionState state) { states_[permission] = state; }

bool PermissionService::IsAsking(const std::string& permission) const {
    // Matches the open dialog and those still queued. Settings visits carry an empty permission
    // name, so they are skipped by their flag.
    for (const Pending& p : pending_)
        if (!p.settingsVisit && p.permission == permission) return true;
    return false;
}

void PermissionService::RequestUserPermission(const std::string& permission) {
    // Counted before the granted check, so requestCount includes requests that open no dialog.
    ++requests_;
    if (HasUserAuthorizedPermission(permission)) return;
    pending_.push_back({false, permission, -1});
    // Size 1 means nothing was ahead, so the dialog opens within the call; otherwise openFrame
    // stays -1 until its turn.
    if (pending_.size() == 1) Open(pending_.front());
}

void PermissionService::Open(Pending& p) {
    p.openFrame = engine_.frameCount();
    app_.QueueFocus(false);
    Log::Info(p.settingsVisit ? "Permission: the app's settings page is up"
                              : "Permission: the system asks for " + p.permission);
}

void PermissionService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    // The gallery plug-in opens the settings page; the visit is ours to play out.
    for (; settingsSeen_ < gallery_.settingsOpened(); ++settingsSeen_) {
        pending_.push_back({true, "", -1});
        if (pending_.size() == 1) Open(pending_.front());
    }
    if (pending_.empty()) return;
    Pending& p = pending_.front();
    if (p.openFrame < 0) {
        Open(p);
        return;
    }
    // Opened at frame 10 with a delay of 1, the entry is held through frame 10 and resolved at
    // frame 11.
    if (engine_.frameCount() < p.openFrame + delayFrames_) return;
    if (p.settingsVisit) {
        // One visit consumes at most one queued change; with none queued, the states stay as they
        // were.
        if (!settingsChanges_.empty()) {
            SetState(settingsChanges_.front().permission, settingsChanges_.front().state);
            settingsChanges_.pop_front();
        }
    } else {
        // The empty test must come first, because front() on an empty deque is undefined.
        const bool allow = !answers_.empty() && answers_.front();
        if (!answers_.empty()) answers_.pop_front();
        SetState(p.permission, allow ? PermissionState::Granted : PermissionState::Denied);
        Log::Info("Permission: " + p.permission + (allow ? " allowed" : " refused"));
    }
    pending_.pop_front();
    app_.QueueFocus(true);
    if (!pending_.empty()) pending_.front().openFrame = -1;  // opens at the next device step
}

namespace {
PermissionService* Svc() { return device_detail::CurrentService<PermissionService>("Permission"); }
}  // namespace

bool Permission::HasUserAuthorizedPermission(const std::string& permission) {
    PermissionService* s = Svc();
    return s && s->HasUserAuthorizedPermission(permission);
}
void Permission::RequestUserPermission(const std::string& permission) {
    if (PermissionService* s = Svc()) s->RequestUserPermission(permission);
}
bool Permission::IsAsking(const std::string& permission) {
    PermissionService* s = Svc();
    return s && s->IsAsking(permission);
}

}  // namespace eng
