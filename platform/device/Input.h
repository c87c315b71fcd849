// Input of the phone: keys (the back key is Escape), virtual buttons, axes, touches, the mouse (a
// touch also drives mouse button 0 and the mouse position), the gyroscope and the accelerometer.
//
// Nothing here reads a real device. Tests and the runner script the device through InputService;
// scripts read through the static facades Input and Input::gyro.
//
// Timing: every scripted change waits for the next frame's input snapshot (FramePhase::Input), and
// all reads between two snapshots return that snapshot. A key, button or touch takes at most one
// state change per snapshot, in the order they were scripted, so no edge is ever lost:
//   - press between frames N and N+1: went-down in frame N+1 only, held from N+1 on;
//   - release later: went-up in the first frame after the release only;
//   - press and release between the same two frames: down (and held) in frame N+1, up in N+2;
//   - pressing a key already pressed (or releasing a released one) changes nothing.
// Axis values, the mouse position and the sensor values are levels, not edges: the last value
// scripted before a snapshot is what that frame reads.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Maths.h"

namespace eng {

enum class KeyCode : int {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Menu,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3,
    Count_  // number of key codes; not a key
};

// "Escape", "A", "Alpha0", "Mouse0"...; "None" for out-of-range values.
const char* KeyCodeName(KeyCode key);
// The key of that name (as KeyCodeName spells it), or nothing.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;        // pixels from the bottom-left corner of the screen
    Vector2 deltaPosition;   // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;        // quick taps at the same place count up (see InputService)
};

// The scripted device and this frame's snapshot of it.
class InputService : public EngineService {
public:
    // A touch that begins within this time (unscaled) and distance of where the previous one ended
    // counts as one more tap.
    static constexpr double kMultiTapSeconds = 0.5;
    static constexpr float kMultiTapPixels = 50.f;
    // "Horizontal"/"Vertical" driven by keys move toward their target at this many units per second
    // (GetAxis only; GetAxisRaw jumps). A reversal snaps to 0 first.
    static constexpr float kAxisSensitivity = 3.f;
    // "Mouse X"/"Mouse Y" read the mouse movement of the frame in pixels times this factor.
    static constexpr float kMouseAxisScale = 0.1f;

    explicit InputService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // ---- Reads: this frame's snapshot ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;
    // Virtual buttons by name ("Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel"). A button is held
    // while it is scripted as held or any of its keys is held. Unknown names log once and read false.
    bool GetButton(const std::string& name);
    bool GetButtonDown(const std::string& name);
    bool GetButtonUp(const std::string& name);
    // Axes "Horizontal", "Vertical", "Mouse ScrollWheel", "Mouse X", "Mouse Y". Unknown names log once
    // and read 0.
    float GetAxis(const std::string& name);
    float GetAxisRaw(const std::string& name);
    const std::vector<Touch>& touches() const { return touches_; }
    Vector3 mousePosition() const { return mousePosition_; }
    Vector2 mouseScrollDelta() const { return scrollDelta_; }
    // Mouse buttons 0..2 (keys Mouse0..Mouse2); other numbers log once and read false.
    bool GetMouseButton(int button);
    bool GetMouseButtonDown(int button);
    bool GetMouseButtonUp(int button);

    // Touches drive mouse button 0 (held while any touch is down) and the mouse position (the first
    // touch), but not the virtual buttons bound to Mouse0 ("Fire1"): those follow a real mouse press.
    // On by default, as on a phone.
    bool simulateMouseWithTouches() const { return simulateMouse_; }
    void SetSimulateMouseWithTouches(bool on) { simulateMouse_ = on; }

    // Sensors as scripts read them: the gyroscope's values only while it is enabled and the device
    // has one (otherwise the identity attitude and zero vectors); the acceleration only when the
    // device has an accelerometer (otherwise zero).
    Quaternion gyroAttitude() const;
    Vector3 gyroRotationRate() const;
    Vector3 gyroRotationRateUnbiased() const;
    Vector3 gyroGravity() const;
    Vector3 gyroUserAcceleration() const;
    Vector3 acceleration() const;
    // Off until a script enables it (the head-tracking drivers do). Enabling on a device without a
    // gyroscope is ignored.
    bool gyroEnabled() const { return gyroEnabled_; }
    void SetGyroEnabled(bool enabled);
    // Seconds between sensor updates; values <= 0 are refused with a log line.
    float gyroUpdateInterval() const { return gyroInterval_; }
    void SetGyroUpdateInterval(float seconds);

    // ---- Scripting the device (effective at the next snapshot) ----
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    // Held for `frames` snapshots after whatever is already scripted for it, then released (with nothing
    // pending: down at the next snapshot, up `frames` snapshots later).
    void HoldKey(KeyCode key, int frames);
    // Press and release: down in the next frame, up in the one after.
    void TapKey(KeyCode key);
    // Buttons by name, independent of their keys. Unknown names log once and do nothing.
    void PressButton(const std::string& name);
    void ReleaseButton(const std::string& name);
    void HoldButton(const std::string& name, int frames);
    void TapButton(const std::string& name);
    // The keys that drive a button (the project's input settings). Defaults: Fire1 = LeftControl,
    // Mouse0, JoystickButton0; Fire2 = LeftAlt, Mouse1, JoystickButton1; Fire3 = LeftShift, Mouse2,
    // JoystickButton2; Jump = Space, JoystickButton3; Submit = Return, JoystickButton0; Cancel =
    // Escape, JoystickButton1. Defining a new name adds a button.
    void SetButtonKeys(const std::string& name, std::vector<KeyCode> keys);

    // Holds an axis at a value (raw and smoothed) until changed or cleared. Unknown names log once.
    void SetAxis(const std::string& name, float value);
    // Back to the keys (Horizontal: Left/A and Right/D, Vertical: Down/S and Up/W) or the mouse.
    void ClearAxis(const std::string& name);
    // Adds to the next frame's wheel movement ("Mouse ScrollWheel" and mouseScrollDelta().y).
    void Scroll(float delta);
    void SetMousePosition(const Vector2& position);

    // Touches by finger id. A finger's changes apply one per snapshot in order (moves scripted before a
    // begin, end or cancel land with it). Beginning a finger that is down, or moving or ending one that
    // is not, logs and is ignored. A touch reads Ended/Canceled for one frame and is then gone.
    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    void SetGyroAttitude(const Quaternion& attitude);
    // Sets both rates to the same value.
    void SetGyroRotationRate(const Vector3& radiansPerSecond);
    void SetGyroRotationRate(const Vector3& rate, const Vector3& unbiased);
    void SetGyroGravity(const Vector3& g);
    void SetGyroUserAcceleration(const Vector3& a);
    void SetAcceleration(const Vector3& a);
    // Whether the device has the sensors (read by SystemInfo too). Takes effect at once. Removing the
    // gyroscope also disables it.
    void SetSensorsSupported(bool gyroscope, bool accelerometer);
    bool supportsGyroscope() const { return hasGyro_; }
    bool supportsAccelerometer() const { return hasAccel_; }

    // ---- Per-frame scripted steps (the runner's input script) ----
    // Each step runs at the start of one snapshot, one step per frame, in queue order; its changes are
    // read in that same frame.
    void QueueStep(std::function<void()> step);
    // Frames in which the queue does nothing.
    void QueueIdleFrames(int frames);
    std::size_t queuedSteps() const { return steps_.size(); }

private:
    // A scripted on/off state whose changes wait for the snapshots, one change per snapshot.
    struct Switch {
        bool held = false;
        std::deque<bool> pending;
        bool last() const { return pending.empty() ? held : pending.back(); }
        void Set(bool on) {
            if (last() != on) pending.push_back(on);
        }
        void Snapshot() {
            if (pending.empty()) return;
            held = pending.front();
            pending.pop_front();
        }
    };
    struct Edge {
        bool held = false, prev = false;
        void Next(bool now) { prev = held; held = now; }
        bool down() const { return held && !prev; }
        bool up() const { return !held && prev; }
    };
    struct Button {
        std::vector<KeyCode> keys;
        Switch script;
        Edge state;
    };
    struct Axis {
        std::optional<float> scripted;
        std::optional<std::optional<float>> pending;  // a SetAxis/ClearAxis waiting for the snapshot
        float raw = 0, smooth = 0;
    };
    enum class FingerEvent { Begin, Move, End, Cancel };
    struct Finger {
        std::deque<std::pair<FingerEvent, Vector2>> pending;
        bool scriptedDown = false;  // after every pending event
        double beganAt = 0;         // unscaled seconds
    };
    struct Sensors {
        Quaternion attitude;
        Vector3 rate, unbiased;
        Vector3 gravity{0, 0, -1};      // a phone lying face up
        Vector3 userAcceleration;
        Vector3 acceleration{0, 0, -1};
    };

    void Snapshot();
    void SnapshotTouches();
    void SnapshotAxes();
    Button* FindButton(const std::string& name, const char* what);
    Axis* FindAxis(const std::string& name);
    Switch* KeySwitch(KeyCode key, const char* what);
    const Edge* MouseEdge(int button);
    static bool ValidKey(KeyCode key);
    void Unknown(const std::string& key, const std::string& line);

    Engine& engine_;
    std::vector<Switch> keyScript_;
    std::vector<Edge> keys_;
    std::map<std::string, Button> buttons_;
    std::map<std::string, Axis> axes_;
    std::map<int, Finger> fingers_;
    std::vector<Touch> touches_;
    double lastTapEnd_ = -1;  // unscaled seconds; < 0: none yet
    Vector2 lastTapPos_;
    int lastTapCount_ = 0;

    Vector2 pendingMouse_;
    Vector3 mousePosition_;
    Vector3 prevMousePosition_;
    float pendingScroll_ = 0;
    Vector2 scrollDelta_;
    bool simulateMouse_ = true;
    bool touchHeld_ = false;
    bool mouseSeen_ = false;  // the first snapshot has no movement

    Sensors pendingSensors_, sensors_;
    bool gyroEnabled_ = false;
    bool hasGyro_ = true, hasAccel_ = true;
    float gyroInterval_ = 1.f / 60.f;

    std::deque<std::function<void()>> steps_;
    std::set<std::string> logged_;
};

// The gyroscope as scripts read it (Input::gyro). Rates in rad/s.
class Gyroscope {
public:
    Quaternion attitude() const;
    Vector3 rotationRate() const;
    Vector3 rotationRateUnbiased() const;
    Vector3 gravity() const;
    Vector3 userAcceleration() const;
    bool enabled() const;
    void SetEnabled(bool enabled) const;
    float updateInterval() const;
    void SetUpdateInterval(float seconds) const;
};

// Script-side input of the current engine. With no engine every read is false/zero (logged once).
struct Input {
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);

    static int touchCount();
    // Touch `index` of this frame (0..touchCount-1); out of range logs and gives a default touch.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();
    static bool touchSupported() { return true; }

    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool simulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool on);

    static Vector3 acceleration();
    static inline const Gyroscope gyro{};
};

}  // namespace eng
