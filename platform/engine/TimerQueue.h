// The named timers of components, run at the frame's timer step.
//
// A timer belongs to a component: a delayed call, or a repeating one (first delay, then a period), of a
// handler by name. Arming a name that is already pending adds a second instance; a cancel by name ends
// every pending instance of it. Timers run on game time, keep running while their component is disabled
// or its object inactive, and die with the component.
// - Armed in frame N, a timer is due from frame N+1 on (Issued.h): a delay of 0 fires at the next
//   frame's timer step, wherever it was armed. A repeating timer with a first delay of 0 makes its first
//   call inside the arming call.
// - A repeating timer catches up: a long frame runs it as many times as its period fits.
// - One pass runs the due calls in due order (then arming order), each checked as still pending just
//   before it runs: a cancel earlier in the pass stops the rest, catch-up runs included.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Issued.h"
#include "platform/engine/Ref.h"

namespace eng {

class Component;
class Engine;

class TimerQueue {
public:
    explicit TimerQueue(Engine& engine) : engine_(engine) {}

    void Add(Component* owner, const std::string& method, std::int64_t firstDelay, std::int64_t period,
             bool repeating);
    // Every pending timer of the owner with that method (every one of the owner when null).
    void Cancel(const Component* owner, const std::string* method);
    bool Has(const Component* owner, const std::string* method) const;

    // The timer step.
    void Run();
    // Scene unload: every timer ends.
    void CancelAll();
    void Clear() { timers_.clear(); }

private:
    struct Timer {
        Ref<Component> owner;
        const Component* ownerRaw = nullptr;
        std::string method;
        std::int64_t due = 0;
        std::int64_t period = 0;
        bool repeating = false;
        bool done = false;  // cancelled, fired (one-shot) or owner gone
        std::uint64_t seq = 0;
        Issued issued;
    };

    Engine& engine_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::uint64_t seq_ = 0;
    bool inPass_ = false;  // the pass holds pointers into the list
};

}  // namespace eng
