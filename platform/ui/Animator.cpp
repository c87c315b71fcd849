/*
 * Tracks which state is playing and how far along it is, with no animation behind it. Play picks
 * the state and start position, Update then advances stateTime_ and derives normalizedTime_ from
 * it using the length given to AddState. OnEnable starts defaultState if nothing is current, so
 * disabling and enabling resumes a state, not restarts it.
 */
#include "platform/ui/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace eng {

void Animator::AddState(const std::string& name, float lengthSeconds, bool loop) {
    float length = std::isfinite(lengthSeconds) && lengthSeconds > 0.f ? lengthSeconds : 0.f;
    states_[name] = State{length, loop};
}

// An undeclared state keeps the given normalised time but starts at 0 seconds. Triggers are
// cleared here; bools, floats and ints survive.
void Animator::Play(const std::string& state, float normalizedTime) {
    current_ = state;
    normalizedTime_ = std::isnan(normalizedTime) ? 0.f : Mathf::Clamp01(normalizedTime);
    auto it = states_.find(state);
    stateTime_ = it != states_.end() ? normalizedTime_ * it->second.length : 0.f;
    triggers_.clear();
}

// Parameters, pending triggers, speed and declared states are kept.
void Animator::Rebind() {
    current_.clear();
    normalizedTime_ = stateTime_ = 0.f;
}

void Animator::SetSpeed(float s) {
    if (!std::isnan(s)) speed_ = s;
}

bool Animator::GetTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}
bool Animator::GetBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
float Animator::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.f : it->second;
}
int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::OnEnable() {
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (current_.empty()) return;
    float dt = Time::deltaTime() * speed_;
    // Negative speed stops at 0. The seconds advance even for a state of unknown length, whose
    // normalised time stays put.
    stateTime_ = std::max(0.f, stateTime_ + dt);
    auto it = states_.find(current_);
    if (it == states_.end() || it->second.length <= 0.f) return;
    if (!it->second.loop) stateTime_ = std::min(stateTime_, it->second.length);
    // Looping time is not wrapped: 5 seconds into a 2-second loop gives 2.5.
    float t = stateTime_ / it->second.length;
    normalizedTime_ = it->second.loop ? t : std::min(t, 1.f);
}

}  // namespace eng
