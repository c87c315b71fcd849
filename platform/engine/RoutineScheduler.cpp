/*
 * Keeps one State per started routine and resumes it when its wait is over. Start and Run both go
 * through Drive, which resumes the innermost coroutine frame; meanwhile running_ points to that
 * routine's State, so a co_await inside it reaches Suspend or Nest and is recorded there. Ending a
 * routine destroys its frames but leaves its State in routines_, marked finished, so loops and
 * references further up the call stack stay valid until Prune or Clear removes it.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

struct RoutineScheduler::State {
    std::uint64_t id = 0;
    Ref<Component> owner;
    // Only compared as an address in StopOf, not dereferenced; Run tests the Ref above to see
    // whether the owner is still there.
    const Component* ownerRaw = nullptr;
    std::string name;
    std::vector<Routine::Handle> stack;  // outermost first; the top is the one that runs
    WaitKind kind = WaitKind::None;
    std::int64_t resumeAt = 0;
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> op;
    Issued issued;
    bool running = false;
    // Asks for the end; finished follows once the frames are destroyed. The two differ while a
    // routine is stopped during its own step.
    bool stopped = false;
    bool finished = false;

    // Off the stack first: a frame's locals may stop this routine again while they are destroyed.
    void DestroyFrames() {
        // Innermost first, so a nested frame goes before the frame that awaited it.
        while (!stack.empty()) {
            Routine::Handle h = stack.back();
            stack.pop_back();
            h.destroy();
        }
    }
};

RoutineScheduler::RoutineScheduler(Engine& engine) : engine_(engine) {}
RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine, const std::string& name) {
    if (!routine.valid()) return {};
    Object* o = owner ? owner->gameObject() : nullptr;
    if (!owner || !owner->IsAlive() || !o || o->isAsset() || !o->activeInHierarchy()) {
        std::string who = o ? o->name() : std::string("?");
        Log::Warning("Coroutine couldn't be started because the game object '" + who + "' is inactive!");
        return {};
    }
    auto s = std::make_unique<State>();
    // Ids start at 1, because 0 marks an empty handle.
    s->id = ++seq_;
    s->owner = Ref<Component>(owner);
    s->ownerRaw = owner;
    s->name = name;
    s->stack.push_back(routine.Release());
    // The first step may start further routines and make routines_ grow; the State is on the heap,
    // so this pointer survives that.
    State* raw = s.get();
    routines_.push_back(std::move(s));
    RoutineHandle h{raw->id};
    Drive(*raw);
    return h;
}

// Runs the routine until it waits or ends. Example: A awaits B, so Nest pushes B and A's resume
// returns; the top is no longer A, so the loop resumes B; when B returns it is popped and A goes
// on, all within one call.
void RoutineScheduler::Drive(State& s) {
    s.running = true;
    while (!s.stack.empty() && !s.stopped) {
        Routine::Handle h = s.stack.back();
        s.kind = WaitKind::None;
        // A routine that starts another one nests a second Drive inside its own step. Restoring
        // prev makes the outer routine's next co_await land on its own State again.
        State* prev = running_;
        running_ = &s;
        h.resume();
        running_ = prev;
        if (s.stopped) break;
        if (h.done()) {
            // The promise lives inside the frame, so the error is copied out before the frame is
            // destroyed.
            std::exception_ptr err = h.promise().error;
            // running is still true here, so a stop issued by the frame's locals only marks the
            // routine and cannot destroy this frame twice.
            h.destroy();
            s.stack.pop_back();
            if (err) {
                // An error in a nested routine is not passed to the one awaiting it: the whole
                // stack ends. With running still set, this only marks the stop, and the End below
                // destroys the remaining frames.
                EndWithError(s, err);
                break;
            }
            continue;  // the awaiting routine goes on at once
        }
        if (s.stack.back() != h) continue;  // a nested routine was pushed: it starts now
        break;                              // waiting
    }
    // Cleared before End, which would otherwise return without destroying anything.
    s.running = false;
    if (s.stopped || s.stack.empty()) End(s);
}

// At once, or, for the routine that is running, when its step returns to Drive.
void RoutineScheduler::End(State& s) {
    s.stopped = true;
    if (s.running) return;
    s.DestroyFrames();
    s.finished = true;
}

// Logged once; the routine ends.
void RoutineScheduler::EndWithError(State& s, std::exception_ptr error) {
    const std::string what = "routine " + s.name;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Engine::LogException(what.c_str(), s.owner.get(), e.what());
    } catch (...) {
        Engine::LogException(what.c_str(), s.owner.get(), "unknown exception");
    }
    End(s);
}

// Only records the wait; Drive then finds the same frame on top and leaves its loop.
bool RoutineScheduler::Suspend(const WaitAwaiter& w) {
    if (!running_) return false;
    State& s = *running_;
    s.kind = w.kind;
    s.issued = engine_.IssueNow();
    // Both are overwritten at each wait, so a time wait also drops the previous condition and
    // operation.
    s.until = w.until;
    s.op = w.op;
    // With gameTime 2000000 and micros 500000, resumeAt is 2500000: Run still waits at 2499999 and
    // resumes at 2500000 or later.
    if (w.kind == WaitKind::Seconds) s.resumeAt = engine_.gameTime() + w.micros;
    else if (w.kind == WaitKind::RealSeconds) s.resumeAt = engine_.realTime() + w.micros;
    return true;
}

// On true the scheduler owns the child frame; on false it stays with the caller, which has to
// destroy it.
bool RoutineScheduler::Nest(Routine::Handle child) {
    if (!running_) return false;
    running_->stack.push_back(child);
    return true;
}

// By index: destroying a frame may start or stop routines.
void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        State& r = *routines_[i];
        if (r.id == handle.id && !r.finished) End(r);
    }
}

void RoutineScheduler::StopOf(const Component* owner, const std::string* name, std::uint64_t startedUpTo) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        State& r = *routines_[i];
        // With a bound of 7, routines 1 to 7 of the owner end, while number 8, perhaps started by
        // a destructor during this loop, goes on.
        if (r.finished || r.ownerRaw != owner || (name && r.name != *name) || r.id > startedUpTo) continue;
        End(r);
    }
}

std::size_t RoutineScheduler::running() const {
    std::size_t n = 0;
    // A routine stopped during its own step still counts until Drive has ended it.
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

void RoutineScheduler::Run(bool endOfFrame) {
    const std::int64_t frame = engine_.frameCount();
    // The size is read anew each time because Drive may append routines, which would invalidate
    // iterators.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        State& s = *routines_[i];
        if (s.finished || s.running) continue;
        if (!s.owner) {
            End(s);
            continue;
        }
        // Every wait but the end-of-frame one resumes at the routine step, from the frame after its issue.
        if (s.kind == WaitKind::EndOfFrame) {
            if (endOfFrame && s.issued.DueAtEndOfFrame(frame)) Drive(s);
            continue;
        }
        if (endOfFrame || !s.issued.DueFrom(frame)) continue;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::Seconds: ready = engine_.gameTime() >= s.resumeAt; break;
            case WaitKind::RealSeconds: ready = engine_.realTime() >= s.resumeAt; break;
            // A missing operation counts as done, as an empty condition below counts as true, so
            // neither blocks the routine for good.
            case WaitKind::Async: ready = !s.op || s.op->isDone(); break;
            case WaitKind::Until:
                // A throwing condition is an exception escaping the routine: it ends it.
                try {
                    ready = !s.until || s.until();
                } catch (...) {
                    // ready stays false, so the ended routine is not driven below.
                    EndWithError(s, std::current_exception());
                }
                break;
            case WaitKind::NextFrame:
            case WaitKind::None: ready = true; break;
            case WaitKind::EndOfFrame: break;  // taken above
        }
        // A condition may have stopped its own routine; Drive then finds an empty stack and
        // resumes nothing.
        if (ready) Drive(s);
    }
}

void RoutineScheduler::StopAll() {
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (!routines_[i]->finished) End(*routines_[i]);
}

void RoutineScheduler::Prune() {
    // Erasing shifts the indexes, so this must not run from inside one of the index loops above.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<State>& r) { return r->finished && !r->running; }),
                    routines_.end());
}

void RoutineScheduler::Clear() {
    // Frames go first, while the States still exist: a local's destructor may stop a routine, and
    // that walks routines_.
    for (auto& r : routines_) r->DestroyFrames();
    routines_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Awaitables: the running routine takes the wait

void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !e->routines_.Nest(child)) {
        Log::Error("a nested routine was awaited outside a running routine");
        // operator co_await already released the child from its Routine, so nobody else would
        // destroy a frame that was not taken.
        if (child) child.destroy();
    }
}

// The handle is not needed: the wait goes to the State in running_, and Drive later resumes the
// top of its stack.
void WaitAwaiter::await_suspend(std::coroutine_handle<>) const {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !e->routines_.Suspend(*this)) Log::Error("a wait was awaited outside a running routine");
}

}  // namespace eng
