/*
 * Turns scripted keys, buttons, axes, touches, mouse and sensor values into one steady state per
 * frame, which game code then reads. Scripting calls change mostly pending data; the Input phase
 * runs at most one queued step and then takes a snapshot that moves the pending data into the
 * state behind the reads. The snapshot goes in a fixed order, touches and keys before buttons,
 * mouse and scroll before axes, because each stage uses the results of the one before. The Input
 * and Gyroscope facades forward to the current engine's service and return neutral values when
 * there is none.
 */
#include "platform/device/Input.h"

#include <array>
#include <cmath>
#include <exception>

#include "platform/device/DeviceCommon.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {

constexpr int kKeyCount = static_cast<int>(KeyCode::Count_);

// Indexed by the numeric value of KeyCode, so the order here must match the enum exactly; swapping
// two names would still compile and mislabel both keys.
constexpr std::array<const char*, kKeyCount> kKeyNames = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Menu",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "UpArrow", "DownArrow", "RightArrow", "LeftArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Mouse0", "Mouse1", "Mouse2",
    "JoystickButton0", "JoystickButton1", "JoystickButton2", "JoystickButton3",
};
// An array with too few initialisers fills its tail with null pointers, so a null last entry means
// a key code was added without a name.
static_assert(kKeyNames.back() != nullptr, "every key code needs a name");

const char* const kHorizontal = "Horizontal";
const char* const kVertical = "Vertical";
const char* const kWheel = "Mouse ScrollWheel";
const char* const kMouseX = "Mouse X";
const char* const kMouseY = "Mouse Y";

int Index(KeyCode k) { return static_cast<int>(k); }

InputService* Svc() { return device_detail::CurrentService<InputService>("Input"); }

// Exact comparison with no tolerance: the smallest change of position makes a touch Moved instead
// of Stationary.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// An out-of-range code yields "None", the same text as KeyCode::None, so the two cannot be told
// apart from the result.
const char* KeyCodeName(KeyCode key) {
    int i = Index(key);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

// Exact, case-sensitive match: "Space" parses, "space" does not. "None" is a valid name and gives
// KeyCode::None, which a caller must distinguish from an empty result.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) return static_cast<KeyCode>(i);
    return std::nullopt;
}

// ------------------------------------------------------------------------------------------------

InputService::InputService(Engine& engine)
    : engine_(engine), keyScript_(kKeyCount), keys_(kKeyCount) {
    using K = KeyCode;
    // A key may serve several buttons: JoystickButton0 drives both Fire1 and Submit,
    // JoystickButton1 both Fire2 and Cancel.
    buttons_["Fire1"].keys = {K::LeftControl, K::Mouse0, K::JoystickButton0};
    buttons_["Fire2"].keys = {K::LeftAlt, K::Mouse1, K::JoystickButton1};
    buttons_["Fire3"].keys = {K::LeftShift, K::Mouse2, K::JoystickButton2};
    buttons_["Jump"].keys = {K::Space, K::JoystickButton3};
    buttons_["Submit"].keys = {K::Return, K::JoystickButton0};
    buttons_["Cancel"].keys = {K::Escape, K::JoystickButton1};
    // Indexing the map is enough to create each axis with its default state. FindAxis only looks
    // names up, so SetAxis cannot add an axis that is not created here.
    for (const char* a : {kHorizontal, kVertical, kWheel, kMouseX, kMouseY}) axes_[a];
}

// Runs one step per frame, ahead of the snapshot, so whatever the step presses or moves is already
// taken into account in the same frame.
void InputService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Input) return;
    if (!steps_.empty()) {
        // The step leaves the queue before it runs. One that throws is therefore not retried on
        // the next frame, and a step may queue further steps while it runs.
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        try {
            // An empty function is an idle frame from QueueIdleFrames: it uses up its frame and
            // does nothing.
            if (step) step();
        } catch (const std::exception& e) {
            Log::Error(std::string("Input: a scripted input step failed: ") + e.what());
        } catch (...) {
            Log::Error("Input: a scripted input step failed");
        }
    }
    Snapshot();
}

// Builds the state for this frame from the pending data. Touches come before keys because a held
// touch can press Mouse0, and keys come before buttons because buttons read them.
void InputService::Snapshot() {
    for (Switch& s : keyScript_) s.Snapshot();
    SnapshotTouches();

    for (int i = 0; i < kKeyCount; ++i) {
        bool held = keyScript_[i].held;
        // The touch is merged into keys_ only; keyScript_ keeps the pure mouse state, which the
        // button loop below depends on.
        if (i == Index(KeyCode::Mouse0) && simulateMouse_ && touchHeld_) held = true;
        keys_[i].Next(held);
    }
    // A button is held while its own script switch or at least one of its keys is held. Releasing
    // the script switch therefore does not release the button while a mapped key is still down.
    for (auto& [name, b] : buttons_) {
        b.script.Snapshot();
        bool held = b.script.held;
        // Mouse button 0 counts as pressed by the mouse only: a touch drives it too, but a tap on the
        // screen is not the headset controller's button.
        for (KeyCode k : b.keys)
            held = held || (k == KeyCode::Mouse0 ? keyScript_[Index(k)].held : keys_[Index(k)].held);
        b.state.Next(held);
    }

    // New touches are appended, so the front one is the longest-lived. A touch that ended this
    // frame is still in the list, so the mouse is released at the spot where the finger lifted,
    // and stays there afterwards.
    if (simulateMouse_ && !touches_.empty()) pendingMouse_ = touches_.front().position;
    // On the first snapshot the previous position is set equal to the current one. Starting with
    // the pointer at (100, 50) thus gives a movement of 0, not 100; a later move to (110, 50)
    // gives 10 on x.
    prevMousePosition_ = mouseSeen_ ? mousePosition_ : Vector3(pendingMouse_);
    mouseSeen_ = true;
    mousePosition_ = Vector3(pendingMouse_);
    scrollDelta_ = Vector2(0, pendingScroll_);
    pendingScroll_ = 0;

    // Needs this frame's keys, both mouse positions and the scroll delta, so it has to follow
    // them.
    SnapshotAxes();
    sensors_ = pendingSensors_;
}

// Advances each finger by at most one phase event (begin, end or cancel) per frame, so that
// readers see every phase. With Begin at x 0, Move to 10, Move to 20 and End all queued at once,
// the first frame shows Began at 0 and the second shows Ended at 20 with a delta of 20.
void InputService::SnapshotTouches() {
    // Engine time is in microseconds; the tap limits are in seconds.
    const double now = static_cast<double>(engine_.unscaledTime()) / 1e6;
    // Finished touches stayed readable for one frame. They must go before new events are handled,
    // or a finger that touches down again would have two entries under the same id.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });

    for (auto& [id, f] : fingers_) {
        auto find = [&, id = id]() -> Touch* {
            for (Touch& t : touches_)
                if (t.fingerId == id) return &t;
            return nullptr;
        };
        // This pointer becomes invalid once Begin appends to touches_. Begin also sets phaseEvent,
        // which ends the loop and skips the block after it, so the pointer is not used again.
        Touch* t = find();
        const Vector2 before = t ? t->position : Vector2();
        bool phaseEvent = false;
        // Moves are folded together until a phase event turns up; events behind it wait for the
        // next frame.
        while (!f.pending.empty() && !phaseEvent) {
            auto [ev, pos] = f.pending.front();
            f.pending.pop_front();
            switch (ev) {
            case FingerEvent::Move:
                if (t) t->position = pos;
                break;
            case FingerEvent::Begin: {
                Touch n;
                n.fingerId = id;
                n.position = pos;
                n.phase = TouchPhase::Began;
                // Compares with the last counted tap of whichever finger made it. A negative
                // lastTapEnd_ means there is no tap to continue, so the count restarts at 1; a
                // begin soon enough and near enough after a first tap gets 2.
                const bool quick = lastTapEnd_ >= 0 && now - lastTapEnd_ <= kMultiTapSeconds &&
                                   Vector2::Distance(pos, lastTapPos_) <= kMultiTapPixels;
                n.tapCount = quick ? lastTapCount_ + 1 : 1;
                f.beganAt = now;
                touches_.push_back(n);
                phaseEvent = true;
                break;
            }
            case FingerEvent::End:
            case FingerEvent::Cancel:
                if (t) {
                    // The position queued with End or Cancel is ignored; the touch finishes where
                    // its last move left it.
                    t->phase = ev == FingerEvent::End ? TouchPhase::Ended : TouchPhase::Canceled;
                    t->deltaPosition = t->position - before;
                    // Only a short touch counts toward the next one's taps.
                    if (ev == FingerEvent::End && now - f.beganAt <= kMultiTapSeconds) {
                        lastTapEnd_ = now;
                        lastTapPos_ = t->position;
                        lastTapCount_ = t->tapCount;
                    } else {
                        // A long press or a cancelled touch breaks the tap sequence, so the next
                        // touch counts as a first tap.
                        lastTapEnd_ = -1;
                    }
                }
                phaseEvent = true;
                break;
            }
        }
        // No phase event this frame: the touch is Moved or Stationary, judged by its net movement.
        // Moving away and back within one frame counts as Stationary.
        if (t && !phaseEvent) {
            t->deltaPosition = t->position - before;
            t->phase = Same(t->position, before) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
    }

    // An ended touch is still listed but no longer holds, so the simulated Mouse0 goes up in the
    // same frame in which the touch reads Ended.
    touchHeld_ = false;
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) touchHeld_ = true;
}

// Works out both values of each axis: raw is the immediate one, smooth the eased one returned by
// GetAxis. For the mouse and wheel axes the two are equal.
void InputService::SnapshotAxes() {
    const float dt = static_cast<float>(engine_.unscaledDelta()) / 1e6f;
    auto keyHeld = [&](KeyCode a, KeyCode b) { return keys_[Index(a)].held || keys_[Index(b)].held; };
    for (auto& [name, a] : axes_) {
        // Two levels of optional: the outer one says that a change was requested, the inner one
        // holds the new value or, when empty, hands the axis back to its normal source.
        if (a.pending) {
            a.scripted = *a.pending;
            a.pending.reset();
        }
        // A scripted value bypasses easing and stays in force until cleared. After that, a
        // key-driven axis eases on from the scripted value instead of jumping.
        if (a.scripted) {
            a.raw = a.smooth = *a.scripted;
            continue;
        }
        if (name == kHorizontal || name == kVertical) {
            const bool h = name == kHorizontal;
            const float plus = keyHeld(h ? KeyCode::RightArrow : KeyCode::UpArrow, h ? KeyCode::D : KeyCode::W);
            const float minus = keyHeld(h ? KeyCode::LeftArrow : KeyCode::DownArrow, h ? KeyCode::A : KeyCode::S);
            // Opposite keys held together cancel out to 0.
            a.raw = plus - minus;
            // Reversing direction drops the old value at once. With smooth at 0.6 and raw now -1
            // the product is negative, so easing towards -1 starts from 0 and not from 0.6.
            if (a.raw != 0 && a.smooth * a.raw < 0) a.smooth = 0;
            a.smooth = Mathf::MoveTowards(a.smooth, a.raw, kAxisSensitivity * dt);
        } else if (name == kWheel) {
            a.raw = a.smooth = scrollDelta_.y;
        } else if (name == kMouseX) {
            // Movement in this frame, deliberately not multiplied by dt: the position difference
            // already covers the frame's duration.
            a.raw = a.smooth = (mousePosition_.x - prevMousePosition_.x) * kMouseAxisScale;
        } else if (name == kMouseY) {
            a.raw = a.smooth = (mousePosition_.y - prevMousePosition_.y) * kMouseAxisScale;
        }
    }
}

// ---- Reads ----

bool InputService::ValidKey(KeyCode key) {
    int i = Index(key);
    return i >= 0 && i < kKeyCount;
}

bool InputService::GetKey(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].held; }
bool InputService::GetKeyDown(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].down(); }
bool InputService::GetKeyUp(KeyCode key) const { return ValidKey(key) && keys_[Index(key)].up(); }

// Includes mouse and joystick keys, and a touch while it simulates the mouse. Buttons pressed
// through PressButton have their own switch and do not count.
bool InputService::anyKey() const {
    for (const Edge& e : keys_)
        if (e.held) return true;
    return false;
}

bool InputService::anyKeyDown() const {
    for (const Edge& e : keys_)
        if (e.down()) return true;
    return false;
}

// The key passed in starts with the kind of thing that is unknown, which keeps a button and an
// axis of the same name apart.
void InputService::Unknown(const std::string& key, const std::string& line) {
    device_detail::LogOnce(logged_, key, line);
}

// Looks up without creating, so a misspelt name does not add a button. The caller's name `what` is
// part of the message but not of the key.
InputService::Button* InputService::FindButton(const std::string& name, const char* what) {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    Unknown("button " + name, std::string("Input: ") + what + ": no button named \"" + name + "\"");
    return nullptr;
}

bool InputService::GetButton(const std::string& name) {
    Button* b = FindButton(name, "GetButton");
    return b && b->state.held;
}
bool InputService::GetButtonDown(const std::string& name) {
    Button* b = FindButton(name, "GetButtonDown");
    return b && b->state.down();
}
bool InputService::GetButtonUp(const std::string& name) {
    Button* b = FindButton(name, "GetButtonUp");
    return b && b->state.up();
}

InputService::Axis* InputService::FindAxis(const std::string& name) {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    Unknown("axis " + name, "Input: no axis named \"" + name + "\"; it reads 0");
    return nullptr;
}

float InputService::GetAxis(const std::string& name) {
    Axis* a = FindAxis(name);
    return a ? a->smooth : 0.f;
}
float InputService::GetAxisRaw(const std::string& name) {
    Axis* a = FindAxis(name);
    return a ? a->raw : 0.f;
}

// Relies on Mouse0, Mouse1 and Mouse2 being consecutive key codes: button 1 reads the entry right
// after Mouse0. Returns null for a number outside 0 to 2.
const InputService::Edge* InputService::MouseEdge(int button) {
    if (button < 0 || button > 2) {
        Unknown("mouse " + std::to_string(button), "Input: no mouse button " + std::to_string(button));
        return nullptr;
    }
    return &keys_[Index(KeyCode::Mouse0) + button];
}
bool InputService::GetMouseButton(int button) {
    const Edge* e = MouseEdge(button);
    return e && e->held;
}
bool InputService::GetMouseButtonDown(int button) {
    const Edge* e = MouseEdge(button);
    return e && e->down();
}
bool InputService::GetMouseButtonUp(int button) {
    const Edge* e = MouseEdge(button);
    return e && e->up();
}

// Gyroscope reads need the sensor both present and enabled; otherwise they give the identity
// rotation or a zero vector.
Quaternion InputService::gyroAttitude() const {
    return hasGyro_ && gyroEnabled_ ? sensors_.attitude : Quaternion::identity();
}
Vector3 InputService::gyroRotationRate() const { return hasGyro_ && gyroEnabled_ ? sensors_.rate : Vector3(); }
Vector3 InputService::gyroRotationRateUnbiased() const {
    return hasGyro_ && gyroEnabled_ ? sensors_.unbiased : Vector3();
}
Vector3 InputService::gyroGravity() const { return hasGyro_ && gyroEnabled_ ? sensors_.gravity : Vector3(); }
Vector3 InputService::gyroUserAcceleration() const {
    return hasGyro_ && gyroEnabled_ ? sensors_.userAcceleration : Vector3();
}
// Depends on the accelerometer alone; enabling or disabling the gyroscope has no effect here.
Vector3 InputService::acceleration() const { return hasAccel_ ? sensors_.acceleration : Vector3(); }

// Disabling is accepted with or without a gyroscope; only enabling needs one.
void InputService::SetGyroEnabled(bool enabled) {
    if (enabled && !hasGyro_) {
        Unknown("no gyro", "Input: this device has no gyroscope; it stays disabled");
        return;
    }
    gyroEnabled_ = enabled;
}

// The value is kept for reading back; the snapshot copies the sensors every frame whatever the
// interval is.
void InputService::SetGyroUpdateInterval(float seconds) {
    // Written as a negated comparison so that NaN is rejected too; infinity needs the second test.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Warning("Input: gyroscope update interval must be a positive number of seconds; kept " +
                     std::to_string(gyroInterval_));
        return;
    }
    gyroInterval_ = seconds;
}

// ---- Scripting ----

InputService::Switch* InputService::KeySwitch(KeyCode key, const char* what) {
    if (!ValidKey(key) || key == KeyCode::None) {
        Log::Warning(std::string("Input: ") + what + ": not a key (" + std::to_string(Index(key)) + ")");
        return nullptr;
    }
    return &keyScript_[Index(key)];
}

namespace {
// Appends behind whatever is already queued. For 3 frames it adds true, true, true, false; the
// final false is what lets go of the switch.
void Hold(std::deque<bool>& pending, int frames) {
    for (int i = 0; i < frames; ++i) pending.push_back(true);
    pending.push_back(false);
}
}  // namespace

void InputService::PressKey(KeyCode key) {
    if (Switch* s = KeySwitch(key, "PressKey")) s->Set(true);
}
void InputService::ReleaseKey(KeyCode key) {
    if (Switch* s = KeySwitch(key, "ReleaseKey")) s->Set(false);
}
void InputService::HoldKey(KeyCode key, int frames) {
    if (frames <= 0) {
        Log::Warning("Input: HoldKey needs at least one frame");
        return;
    }
    if (Switch* s = KeySwitch(key, "HoldKey")) Hold(s->pending, frames);
}
void InputService::TapKey(KeyCode key) {
    if (Switch* s = KeySwitch(key, "TapKey")) {
        s->Set(true);
        s->Set(false);
    }
}

void InputService::PressButton(const std::string& name) {
    if (Button* b = FindButton(name, "PressButton")) b->script.Set(true);
}
void InputService::ReleaseButton(const std::string& name) {
    if (Button* b = FindButton(name, "ReleaseButton")) b->script.Set(false);
}
void InputService::HoldButton(const std::string& name, int frames) {
    if (frames <= 0) {
        Log::Warning("Input: HoldButton needs at least one frame");
        return;
    }
    if (Button* b = FindButton(name, "HoldButton")) Hold(b->script.pending, frames);
}
void InputService::TapButton(const std::string& name) {
    if (Button* b = FindButton(name, "TapButton")) {
        b->script.Set(true);
        b->script.Set(false);
    }
}

// Replaces the whole key list, and creates the button when the name is new. An empty list leaves a
// button that only the script can press.
void InputService::SetButtonKeys(const std::string& name, std::vector<KeyCode> keys) {
    if (name.empty()) {
        Log::Warning("Input: a button needs a name");
        return;
    }
    // The snapshot indexes the key arrays with these codes without a check, so invalid ones must
    // be removed here.
    std::erase_if(keys, [](KeyCode k) { return !ValidKey(k) || k == KeyCode::None; });
    buttons_[name].keys = std::move(keys);
}

// Takes effect at the next snapshot and is not clamped. A later call before that snapshot replaces
// an earlier one.
void InputService::SetAxis(const std::string& name, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Input: SetAxis \"" + name + "\" needs a finite value");
        return;
    }
    if (Axis* a = FindAxis(name)) a->pending = std::optional<float>(value);
}
void InputService::ClearAxis(const std::string& name) {
    // The explicit empty inner optional matters: it records a request to clear. Assigning nullopt
    // would empty the outer level, and the scripted value would stay in force.
    if (Axis* a = FindAxis(name)) a->pending = std::optional<float>();
}
void InputService::Scroll(float delta) {
    // Calls within a frame add up: 1 and then 0.5 give a scroll of 1.5, and 0 on the next frame. A
    // single NaN would spoil the sum, so non-finite values are dropped.
    if (std::isfinite(delta)) pendingScroll_ += delta;
}
// While touches simulate the mouse, an active touch overwrites this position at the snapshot.
void InputService::SetMousePosition(const Vector2& position) { pendingMouse_ = position; }

// scriptedDown follows the order of the script's calls, not the frames. A whole gesture can
// therefore be queued in one step, while the snapshot spreads it over several frames.
void InputService::BeginTouch(int fingerId, const Vector2& position) {
    Finger& f = fingers_[fingerId];
    if (f.scriptedDown) {
        Log::Warning("Input: BeginTouch: finger " + std::to_string(fingerId) + " is already down");
        return;
    }
    f.pending.emplace_back(FingerEvent::Begin, position);
    f.scriptedDown = true;
}
void InputService::MoveTouch(int fingerId, const Vector2& position) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.scriptedDown) {
        Log::Warning("Input: MoveTouch: finger " + std::to_string(fingerId) + " is not down");
        return;
    }
    it->second.pending.emplace_back(FingerEvent::Move, position);
}
// The finger counts as up at once, so a new BeginTouch may be queued straight away; its Began
// appears one frame after this Ended.
void InputService::EndTouch(int fingerId) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.scriptedDown) {
        Log::Warning("Input: EndTouch: finger " + std::to_string(fingerId) + " is not down");
        return;
    }
    it->second.pending.emplace_back(FingerEvent::End, Vector2());
    it->second.scriptedDown = false;
}
void InputService::CancelTouch(int fingerId) {
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || !it->second.scriptedDown) {
        Log::Warning("Input: CancelTouch: finger " + std::to_string(fingerId) + " is not down");
        return;
    }
    it->second.pending.emplace_back(FingerEvent::Cancel, Vector2());
    it->second.scriptedDown = false;
}

// Sensor setters write to the pending set, so all reads between two snapshots agree with each
// other.
void InputService::SetGyroAttitude(const Quaternion& attitude) { pendingSensors_.attitude = attitude; }
void InputService::SetGyroRotationRate(const Vector3& radiansPerSecond) {
    SetGyroRotationRate(radiansPerSecond, radiansPerSecond);
}
void InputService::SetGyroRotationRate(const Vector3& rate, const Vector3& unbiased) {
    pendingSensors_.rate = rate;
    pendingSensors_.unbiased = unbiased;
}
void InputService::SetGyroGravity(const Vector3& g) { pendingSensors_.gravity = g; }
void InputService::SetGyroUserAcceleration(const Vector3& a) { pendingSensors_.userAcceleration = a; }
void InputService::SetAcceleration(const Vector3& a) { pendingSensors_.acceleration = a; }

// Applies immediately, without waiting for a snapshot. Removing the gyroscope also disables it, so
// it stays off if support comes back until it is enabled again.
void InputService::SetSensorsSupported(bool gyroscope, bool accelerometer) {
    hasGyro_ = gyroscope;
    hasAccel_ = accelerometer;
    if (!gyroscope) gyroEnabled_ = false;
}

void InputService::QueueStep(std::function<void()> step) { steps_.push_back(std::move(step)); }
// Zero or a negative count adds nothing.
void InputService::QueueIdleFrames(int frames) {
    for (int i = 0; i < frames; ++i) steps_.emplace_back();
}

// ---- Facades ----

Quaternion Gyroscope::attitude() const {
    InputService* s = Svc();
    return s ? s->gyroAttitude() : Quaternion::identity();
}
Vector3 Gyroscope::rotationRate() const {
    InputService* s = Svc();
    return s ? s->gyroRotationRate() : Vector3();
}
Vector3 Gyroscope::rotationRateUnbiased() const {
    InputService* s = Svc();
    return s ? s->gyroRotationRateUnbiased() : Vector3();
}
Vector3 Gyroscope::gravity() const {
    InputService* s = Svc();
    return s ? s->gyroGravity() : Vector3();
}
Vector3 Gyroscope::userAcceleration() const {
    InputService* s = Svc();
    return s ? s->gyroUserAcceleration() : Vector3();
}
bool Gyroscope::enabled() const {
    InputService* s = Svc();
    return s && s->gyroEnabled();
}
void Gyroscope::SetEnabled(bool enabled) const {
    if (InputService* s = Svc()) s->SetGyroEnabled(enabled);
}
float Gyroscope::updateInterval() const {
    InputService* s = Svc();
    return s ? s->gyroUpdateInterval() : 1.f / 60.f;
}
void Gyroscope::SetUpdateInterval(float seconds) const {
    if (InputService* s = Svc()) s->SetGyroUpdateInterval(seconds);
}

bool Input::GetKey(KeyCode key) {
    InputService* s = Svc();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    InputService* s = Svc();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputService* s = Svc();
    return s && s->GetKeyUp(key);
}
bool Input::anyKey() {
    InputService* s = Svc();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    InputService* s = Svc();
    return s && s->anyKeyDown();
}
bool Input::GetButton(const std::string& name) {
    InputService* s = Svc();
    return s && s->GetButton(name);
}
bool Input::GetButtonDown(const std::string& name) {
    InputService* s = Svc();
    return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(const std::string& name) {
    InputService* s = Svc();
    return s && s->GetButtonUp(name);
}
float Input::GetAxis(const std::string& name) {
    InputService* s = Svc();
    return s ? s->GetAxis(name) : 0.f;
}
float Input::GetAxisRaw(const std::string& name) {
    InputService* s = Svc();
    return s ? s->GetAxisRaw(name) : 0.f;
}

int Input::touchCount() {
    InputService* s = Svc();
    return s ? static_cast<int>(s->touches().size()) : 0;
}
// Returns a copy, so changing it does not affect the service. Indexes are positions in this
// frame's list and shift when a touch is dropped; fingerId is what identifies a finger across
// frames.
Touch Input::GetTouch(int index) {
    InputService* s = Svc();
    if (!s) return Touch();
    const auto& t = s->touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Warning("Input.GetTouch: index " + std::to_string(index) + " is out of range (touchCount " +
                     std::to_string(t.size()) + ")");
        return Touch();
    }
    return t[static_cast<std::size_t>(index)];
}
std::vector<Touch> Input::touches() {
    InputService* s = Svc();
    return s ? s->touches() : std::vector<Touch>();
}

Vector3 Input::mousePosition() {
    InputService* s = Svc();
    return s ? s->mousePosition() : Vector3();
}
Vector2 Input::mouseScrollDelta() {
    InputService* s = Svc();
    return s ? s->mouseScrollDelta() : Vector2();
}
bool Input::GetMouseButton(int button) {
    InputService* s = Svc();
    return s && s->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    InputService* s = Svc();
    return s && s->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    InputService* s = Svc();
    return s && s->GetMouseButtonUp(button);
}
bool Input::simulateMouseWithTouches() {
    InputService* s = Svc();
    return s ? s->simulateMouseWithTouches() : true;
}
void Input::SetSimulateMouseWithTouches(bool on) {
    if (InputService* s = Svc()) s->SetSimulateMouseWithTouches(on);
}

Vector3 Input::acceleration() {
    InputService* s = Svc();
    return s ? s->acceleration() : Vector3();
}

}  // namespace eng
