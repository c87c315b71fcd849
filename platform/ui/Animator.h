// An animator as state only: the state it plays, how far into it it is, its speed and its parameters.
// Nothing is animated; scripts and tests read the state.
//
// States may be declared with a length (seconds at speed 1) and a loop flag; the normalised time of a
// state with a known length advances with game time times `speed` while the animator is live (a
// looping state keeps counting: 2.5 is half-way through its third pass; a non-looping one stops at 1).
// A state without a known length stays at the normalised time it was played at. Playing an undeclared
// name is allowed (it becomes the current state, length unknown).
//
// defaultState, when set, is played at the first enable that finds no state playing (and whenever the
// animator is enabled again after Rebind).
//
// Parameters: triggers, bools, floats and ints by name; reading one never set gives false / 0. A
// trigger stays set until ResetTrigger or until a state is played (playing consumes it).
#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.h"

namespace eng {

class Animator : public Component {
    QM_COMPONENT(Animator, Component)
public:
    std::string defaultState;

    static void Bind(ClassBinder<Animator>& b) {
        b.Method("Play", &Animator::PlayState);
        b.Method("SetTrigger", &Animator::SetTrigger);
        b.Method("ResetTrigger", &Animator::ResetTrigger);
    }

    // Declares (or re-declares) a state's length in seconds (<= 0 or a non-number: unknown) and loop.
    void AddState(const std::string& name, float lengthSeconds, bool loop = false);
    bool HasState(const std::string& name) const { return states_.count(name) != 0; }

    // Starts the state at the given normalised time (clamped to [0, 1]).
    void Play(const std::string& state, float normalizedTime = 0.f);
    void PlayState(std::string state) { Play(state); }
    // Forgets the current state (the next enable plays defaultState again).
    void Rebind();

    const std::string& currentState() const { return current_; }
    bool IsInState(const std::string& name) const { return !current_.empty() && current_ == name; }
    float normalizedTime() const { return normalizedTime_; }
    // Game seconds since the current state was played, times the speed; 0 with no state.
    float stateTime() const { return stateTime_; }

    float speed() const { return speed_; }
    // A non-number is ignored; negative speeds are allowed and run the time back to 0.
    void SetSpeed(float s);

    void SetTrigger(std::string name) { triggers_[name] = true; }
    void ResetTrigger(std::string name) { triggers_.erase(name); }
    bool GetTrigger(const std::string& name) const;
    void SetBool(const std::string& name, bool v) { bools_[name] = v; }
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v) { ints_[name] = v; }
    int GetInteger(const std::string& name) const;

    void OnEnable() override;
    void Update() override;

private:
    struct State {
        float length = 0.f;
        bool loop = false;
    };
    std::map<std::string, State> states_;
    std::string current_;
    float normalizedTime_ = 0.f;
    float stateTime_ = 0.f;
    float speed_ = 1.f;
    std::map<std::string, bool> triggers_;
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

}  // namespace eng
