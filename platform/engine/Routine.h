// Stepped routines as C++20 coroutines.
//
//   eng::Routine Fade(float seconds) {          // parameters by value: the caller's data may be gone
//       co_await eng::WaitForSeconds(seconds);  // each co_await its own statement
//       co_await eng::NextFrame();
//       co_await Child();                       // nested routine: runs now, resumes us when it ends
//   }
//   StartCoroutine(Fade(0.5f));
//
// A routine belongs to the component that started it. The first step runs inside StartCoroutine. It
// stops when stopped by handle, when its component is destroyed, and when its object stops being active
// in the hierarchy. The scheduler owns the coroutine frames; an awaited nested routine hands its frame
// over, so each frame is destroyed exactly once. An exception escaping a routine is logged and ends it.
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

// Something a routine can wait for: a web request, localisation start-up, XR start-up...
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.f : progress_; }
    void SetProgress(float p) { progress_ = p; }
    void Complete() { done_ = true; }

private:
    bool done_ = false;
    float progress_ = 0.f;
};

class Routine {
public:
    struct promise_type {
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    // Gives the frame to the scheduler.
    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine nests it: it starts at once and the awaiting routine goes on when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        void await_suspend(std::coroutine_handle<>) noexcept;
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{Release()}; }

private:
    Handle h_;
};

// Identifies one started routine; StopCoroutine takes it. Empty when the start was refused.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Async };

// The awaitables. Each suspends the running routine until the scheduler's matching step.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    std::int64_t micros = 0;
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> op;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of game time (scaled); resumes at the first routine step at or after then.
WaitAwaiter WaitForSeconds(float seconds);
// Waits this many seconds of real time.
WaitAwaiter WaitForSecondsRealtime(float seconds);
// Resumes at the next frame's routine step, wherever it was issued.
WaitAwaiter NextFrame();
// Resumes at this frame's end-of-frame step (the next frame's when issued during that step).
WaitAwaiter WaitForEndOfFrame();
// Resumes at the first routine step from the next one on at which the condition holds.
// A condition that captures anything with a destructor (a handle, a shared pointer) must not be a
// lambda written inside the co_await expression: g++ 12 destroys such a temporary twice. Name the
// awaiter first:  auto done = WaitUntil([ref] { return !ref; });  co_await done;
WaitAwaiter WaitUntil(std::function<bool()> condition);
WaitAwaiter WaitWhile(std::function<bool()> condition);
// Resumes at the first routine step from the next one on at which the operation is done.
WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op);

}  // namespace eng
