// Runtime permissions ("android.permission.CAMERA"...), as a stand-in for the phone's permission system.
//
// - Each permission is NotAsked (a fresh install), Granted or Denied. The state is the phone's: it is
//   kept for the whole process and across scene loads, and a grant stays until a script changes it.
// - HasUserAuthorizedPermission is true only for Granted.
// - RequestUserPermission: already granted, nothing happens. Otherwise the system's dialog opens: the
//   app loses its focus (AppService::QueueFocus false) and gets it back `answerDelayFrames` frames
//   later with the state set by the next scripted answer (none queued: the user dismissed the dialog,
//   which counts as a refusal). The state is set at that device step, before the focus comes back, so
//   a focus callback already reads it.
//   Requests while a dialog is up wait for their turn, as the phone's dialogs do.
// - The app's page in the system settings (opened through the gallery plug-in, GalleryService::
//   OpenSettings): the user leaves the app (focus away) and comes back `answerDelayFrames` frames later,
//   having made the scripted settings changes (QueueSettingsChange) for that visit, or none.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {

class AppService;
class GalleryService;

enum class PermissionState { NotAsked, Granted, Denied };
const char* PermissionStateName(PermissionState s);  // "NotAsked", "Granted", "Denied"

class PermissionService : public EngineService {
public:
    static constexpr const char* kCamera = "android.permission.CAMERA";

    explicit PermissionService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    PermissionState State(const std::string& permission) const;
    // Sets the state directly (tests; the runner's start-up state).
    void SetState(const std::string& permission, PermissionState state);

    bool HasUserAuthorizedPermission(const std::string& permission) const {
        return State(permission) == PermissionState::Granted;
    }
    void RequestUserPermission(const std::string& permission);
    // The user's answers to the next dialogs, in order (true = allow).
    void QueueAnswer(bool allow) { answers_.push_back(allow); }
    // What the user changes on the next visit to the app's settings page (one entry per visit).
    void QueueSettingsChange(const std::string& permission, PermissionState state) {
        settingsChanges_.push_back({permission, state});
    }
    // A dialog is up, or a request or a settings visit waits for its turn.
    bool busy() const { return !pending_.empty(); }
    // True while a request for this permission has not been answered yet.
    bool IsAsking(const std::string& permission) const;
    int requestCount() const { return requests_; }

    void SetAnswerDelayFrames(int frames) { delayFrames_ = frames < 1 ? 1 : frames; }
    int answerDelayFrames() const { return delayFrames_; }

private:
    struct Pending {
        bool settingsVisit = false;
        std::string permission;
        std::int64_t openFrame = -1;  // -1 until it is its turn
    };
    struct SettingsChange {
        std::string permission;
        PermissionState state;
    };
    void Open(Pending& p);

    Engine& engine_;
    AppService& app_;
    GalleryService& gallery_;
    std::map<std::string, PermissionState> states_;
    std::deque<bool> answers_;
    std::deque<SettingsChange> settingsChanges_;
    std::deque<Pending> pending_;
    int settingsSeen_ = 0;
    int delayFrames_ = 1;
    int requests_ = 0;
};

// Script-side runtime permissions of the current engine. With no engine nothing is granted and
// requests do nothing.
struct Permission {
    static constexpr const char* Camera = PermissionService::kCamera;
    static bool HasUserAuthorizedPermission(const std::string& permission);
    static void RequestUserPermission(const std::string& permission);
    static bool IsAsking(const std::string& permission);
};

}  // namespace eng
