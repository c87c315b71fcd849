// Runs the stepped routines of components (Routine.h says how to write one) at the frame's routine and
// end-of-frame steps.
//
// A routine belongs to the component that started it, and its first step runs inside the start call;
// the start is refused (one log line) on a destroyed component or an object inactive in the hierarchy.
// Each wait resumes at its step: the routine step for time, frame, condition and operation waits, the
// end-of-frame step for end-of-frame waits; from which frame on: Issued.h. A routine ends when it
// returns, when it is stopped (by handle, by name, with its component, or when its object stops being
// active in the hierarchy), and when an exception escapes it or its wait condition (logged once).
// The scheduler owns the coroutine frames: an awaited nested routine hands its frame over, so each
// frame is destroyed exactly once.
#pragma once
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Issued.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace eng {

class Component;
class Engine;

class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Component* owner, Routine routine, const std::string& name);
    void Stop(RoutineHandle handle);
    // Of that owner (and name, if given); with a bound, only those started up to that id.
    void StopOf(const Component* owner, const std::string* name, std::uint64_t startedUpTo = UINT64_MAX);
    // The id of the last routine started (a bound for StopOf).
    std::uint64_t lastStarted() const { return seq_; }
    std::size_t running() const;
    bool empty() const { return routines_.empty(); }

    // The routine step (endOfFrame false) or the end-of-frame step.
    void Run(bool endOfFrame);
    // Scene unload: every routine ends (one that is running ends when its step returns).
    void StopAll();
    // Frees the state of ended routines (at the sweep).
    void Prune();
    // Engine end: every frame destroyed.
    void Clear();

    // For the awaitables: the running routine takes this wait, or this nested frame (which starts now).
    // False outside a running routine.
    bool Suspend(const WaitAwaiter& wait);
    bool Nest(Routine::Handle child);

private:
    struct State;
    void Drive(State& s);
    void End(State& s);
    void EndWithError(State& s, std::exception_ptr error);

    Engine& engine_;
    std::vector<std::unique_ptr<State>> routines_;
    std::uint64_t seq_ = 0;
    State* running_ = nullptr;
};

}  // namespace eng
