/*
 * Holds named timers and calls their handlers on the owning component once they are due. Add
 * appends a timer, Cancel only marks it done, and Run calls the due ones, then removes the marked
 * ones. Handlers may add or cancel timers while Run is going, so Cancel and CancelAll free nothing
 * during a pass, which keeps Run's raw pointers valid.
 */
#include "platform/engine/TimerQueue.h"

#include <algorithm>
#include <queue>
#include <tuple>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace eng {

void TimerQueue::Add(Component* owner, const std::string& method, std::int64_t firstDelay, std::int64_t period,
                     bool repeating) {
    if (!owner || !owner->IsAlive()) return;
    // A period of 0 would never move the due time past now, and Run would loop forever.
    if (repeating && period <= 0) {
        Log::Error("InvokeRepeating " + method + " on " + owner->ToString() + ": the period must be above 0");
        return;
    }
    auto t = std::make_unique<Timer>();
    t->owner = Ref<Component>(owner);
    t->ownerRaw = owner;
    t->method = method;
    t->period = period;
    t->repeating = repeating;
    t->seq = ++seq_;
    t->issued = engine_.IssueNow();
    Timer* raw = t.get();
    timers_.push_back(std::move(t));
    const std::int64_t now = engine_.gameTime();
    // The next due time is set before the call, and the timer is already listed, so the handler
    // can cancel it. It isn't touched after the call, which may free it.
    if (repeating && firstDelay <= 0) {
        // A repeating timer without a first delay makes its first call now.
        raw->due = now + period;
        Ref<Component> keep(owner);
        Engine::Guard("timer", owner, [&] { owner->CallHandler(method); });
        return;
    }
    raw->due = now + std::max<std::int64_t>(firstDelay, 0);
}

void TimerQueue::Cancel(const Component* owner, const std::string* method) {
    for (auto& t : timers_)
        if (!t->done && t->ownerRaw == owner && (!method || t->method == *method)) t->done = true;
}

bool TimerQueue::Has(const Component* owner, const std::string* method) const {
    for (auto& t : timers_)
        if (!t->done && t->ownerRaw == owner && t->owner && (!method || t->method == *method)) return true;
    return false;
}

void TimerQueue::Run() {
    if (timers_.empty()) return;
    const std::int64_t now = engine_.gameTime();
    const std::int64_t frame = engine_.frameCount();
    inPass_ = true;
    using Entry = std::tuple<std::int64_t, std::uint64_t, Timer*>;
    // std::greater puts the earliest due time on top, and the lower seq first on a tie.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (auto& t : timers_)
        if (!t->done && t->due <= now && t->issued.DueFrom(frame)) queue.emplace(t->due, t->seq, t.get());
    while (!queue.empty()) {
        Timer* t = std::get<2>(queue.top());
        queue.pop();
        // Checked just before it runs: a cancel earlier in this pass stops it.
        if (t->done) continue;
        Component* owner = t->owner.live();
        if (!owner) {
            t->done = true;
            continue;
        }
        if (t->repeating) {
            // With period 100, due 1000 and now 1250, the calls are for 1000, 1100 and 1200, and
            // 1300 is left for a later pass.
            t->due += t->period;
            if (t->due <= now) queue.emplace(t->due, t->seq, t);
        } else {
            t->done = true;
        }
        std::string method = t->method;  // the call may arm timers and grow the list
        Engine::Guard("timer", owner, [&] { owner->CallHandler(method); });
    }
    inPass_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return t->done; }),
                  timers_.end());
}

void TimerQueue::CancelAll() {
    for (auto& t : timers_) t->done = true;
    if (!inPass_) timers_.clear();
}

}  // namespace eng
