// Stepped routines: the synchronous first step, when each wait resumes, nesting (each frame destroyed
// exactly once), stopping (by handle, by name, with the component or the object's activation), refusal on
// inactive objects, and exceptions.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using Events = std::vector<std::string>;

Events g_ev;          // global: engine teardown may still destroy frames
int g_framesFreed = 0;  // coroutine frames destroyed (each frame holds one FrameProbe)

eng::Engine& E() { return eng::Engine::Current(); }

// The count goes up when a body that has started ends or is destroyed at a wait. A routine refused
// before its first step never constructs its probe and adds nothing.
struct FrameProbe {
    ~FrameProbe() { ++g_framesFreed; }
};

// A frame local whose clean-up stops its owner's routines (a guard that resets state on any exit).
struct StopAllOnExit {
    // Not owned; the component must still exist whenever the frame holding this guard is
    // destroyed, because the destructor calls into it.
    eng::Component* owner;
    ~StopAllOnExit() { owner->StopAllCoroutines(); }
};

// Gives the frame number and engine step as one string, such as "f3 routines", so a test checks
// both the frame and the position within it. Before the first step it reads "f0 idle".
std::string When() {
    using S = eng::Engine::Step_;
    const char* step = "other";
    switch (E().currentStep()) {
        case S::Idle: step = "idle"; break;
        case S::Updates: step = "update"; break;
        case S::Routines: step = "routines"; break;
        case S::EndOfFrame: step = "eof"; break;
        default: break;
    }
    return "f" + std::to_string(E().frameCount()) + " " + step;
}

// Unscoped on purpose of use: values convert to the int that Waits takes, which is also the type
// passed when the routine is started by name.
enum Wait { Seconds, Seconds0, RealSeconds, OneFrame, EndOfFrame, Until, While, Async, Nested };

class Runner : public eng::Component {
    QM_COMPONENT(Runner, eng::Component)
public:
    // The string form of StartCoroutine looks a routine up by the name registered here, so a
    // routine missing from this list can only be started by calling it directly.
    static void Bind(eng::ClassBinder<Runner>& b) { b.Method("Waits", &Runner::Waits).Method("Child", &Runner::Child); }

    void Update() override {
        // Frames are numbered from 1 once stepping begins, so the default actAt of 0 matches no
        // stepped Update.
        if (act && E().frameCount() == actAt) act(this);
    }
    // Runs the hook once.
    void OnDisable() override {
        // The hook is emptied before it is called, since it may reactivate the object or otherwise
        // lead to another disable. A later disable, such as the one at teardown, then finds
        // nothing to run.
        if (auto hook = std::exchange(onDisable, nullptr)) hook(this);
    }

    // Notes "begin", waits once, notes "resumed <when>".
    eng::Routine Waits(int kind) {
        FrameProbe probe;
        Note("begin");
        // A kind outside the enum would match no case and note "resumed" without having waited.
        switch (kind) {
            case Seconds: co_await eng::WaitForSeconds(0.05f); break;
            case Seconds0: co_await eng::WaitForSeconds(0.f); break;
            case RealSeconds: co_await eng::WaitForSecondsRealtime(0.05f); break;
            case OneFrame: co_await eng::NextFrame(); break;
            case EndOfFrame: co_await eng::WaitForEndOfFrame(); break;
            // The condition reads the member each time it is evaluated, so a flag set in Update is
            // seen by the routines step of that same frame.
            case Until: co_await eng::WaitUntil([this] { return flag; }); break;
            case While: co_await eng::WaitWhile([this] { return !flag; }); break;
            case Async: co_await eng::WaitFor(op); break;
            // Adds a second frame with its own probe, which is why the table expects two frames
            // freed for this kind and one for the others.
            case Nested: co_await Child(2); break;
        }
        Note("resumed " + When());
    }

    // Waits `frames` frames, then ends (or throws when asked).
    eng::Routine Child(int frames) {
        // With frames = 2 and a start before frame 1, the steps are noted in f1 and f2 and the
        // routine ends in f2, without a further wait.
        FrameProbe probe;
        Note("child begin");
        for (int i = 0; i < frames; ++i) {
            co_await eng::NextFrame();
            Note("child step " + When());
        }
        // Checked after the loop, so a test can set the flag while the child is already waiting
        // and still get the exception.
        if (throwInChild) throw std::runtime_error("child boom");
    }

    // Outermost of three nested frames: this one awaits Parent, which awaits Child. A "done" note
    // appears only if the inner routine ended normally.
    eng::Routine Grandparent() {
        FrameProbe probe;
        co_await Parent();
        Note("grandparent done " + When());
    }
    eng::Routine Parent() {
        FrameProbe probe;
        co_await Child(2);
        Note("parent done " + When());
    }

    // Several waits in a row, each noted.
    eng::Routine EndOfFrames() {
        FrameProbe probe;
        co_await eng::WaitForEndOfFrame();
        Note("eof 1 " + When());
        co_await eng::WaitForEndOfFrame();  // issued during the end-of-frame step: the next frame's
        Note("eof 2 " + When());
        // Issued at the end of f2, so it resumes in the routines step of f3. The end of f3 is
        // still ahead at that point, so the last wait finishes in that same frame.
        co_await eng::NextFrame();
        Note("next " + When());
        co_await eng::WaitForEndOfFrame();
        Note("eof 3 " + When());
    }

    // Notes before it waits: the start itself gives one tick, and each stepped frame one more. It
    // ends only by being stopped or torn down.
    eng::Routine Forever() {
        FrameProbe probe;
        for (;;) {
            Note("tick " + When());
            co_await eng::NextFrame();
        }
    }

    eng::Routine Guarded() {
        FrameProbe probe;
        // Declared after the probe and so destroyed before it: StopAllCoroutines runs while this
        // frame is still being destroyed, and must not destroy it a second time.
        StopAllOnExit guard{this};
        co_await Child(5);
        Note("guarded done");
    }

    eng::Routine NoWait() {
        FrameProbe probe;
        Note("all at once");
        // With no wait in the body, this statement is what makes the function a coroutine.
        co_return;
    }

    eng::Routine ThrowAfterAFrame() {
        FrameProbe probe;
        co_await eng::NextFrame();
        throw std::runtime_error("routine boom");
    }

    eng::Routine StopSelf() {
        FrameProbe probe;
        // This wait lets StartCoroutine return, so the test can store the handle in self before it
        // is used below.
        co_await eng::NextFrame();
        Note("before");
        // The frame is executing here and cannot be destroyed under itself. Control carries on to
        // the next wait, where the routine ends, so "after" is never noted.
        StopCoroutine(self);
        co_await eng::NextFrame();
        Note("after");
    }

    // Waits on another component's flag through a handle (which throws once that one is freed).
    eng::Routine WaitOnPeer(eng::Ref<Runner> peer) {
        FrameProbe probe;
        // The lambda holds its own copy of the reference, so each evaluation goes through the
        // handle and not through a raw pointer that could dangle.
        auto peerReady = eng::WaitUntil([peer] { return peer->flag; });
        co_await peerReady;
        Note("peer ready");
    }

    // The object's name comes first, so events of several runners can share one list and still
    // show their relative order.
    void Note(const std::string& what) { g_ev.push_back(name() + ": " + what); }

    bool flag = false;
    // Present from construction, so a test can complete it either before the wait begins or while
    // the routine is waiting on it.
    std::shared_ptr<eng::AsyncOperation> op = std::make_shared<eng::AsyncOperation>();
    std::function<void(Runner*)> act;
    std::function<void(Runner*)> onDisable;
    std::int64_t actAt = 0;
    bool throwInChild = false;
    // Filled in by the test from the result of StartCoroutine; the routine cannot know its own
    // handle during its first step.
    eng::RoutineHandle self;
};

class EngineRoutines : public ::testing::Test {
protected:
    // Both globals outlive a test, and tearing down the previous world may have added to the
    // count. The table tests do not use this fixture, so they reset them for each case.
    void SetUp() override {
        g_ev.clear();
        g_framesFreed = 0;
    }
    // The returned pointer is not owned by the caller: the object belongs to the engine and the
    // pointer ends with it.
    Runner* Make(const std::string& name = "R", Object* parent = nullptr) {
        Runner* r = nullptr;
        world.Build([&] { r = Object::Create(name, parent)->AddComponent<Runner>(); });
        return r;
    }
    qmtest::TestWorld world;
};

// ---- When each wait resumes ----

struct WaitCase {
    const char* label;
    Wait kind;
    std::function<void(Runner*)> setup;  // before the routine starts, between frames
    std::function<void(Runner*)> act;    // in the Update of frame `actAt`
    std::int64_t actAt;
    // The expected When() text, or nullptr when the wait must still be pending after all the
    // steps.
    const char* resumed;
};

TEST(EngineRoutineTables, EachWaitResumesAtItsStep) {
    auto none = [](Runner*) {};
    // At half time scale each frame adds 1/128 s of game time: 6/128 is about 0.047 and 7/128
    // about 0.055, so a wait of 0.05 s ends in f7.
    const WaitCase cases[] = {
        {"seconds of game time", Seconds, none, none, 0, "f4 routines"},  // 3/64 < 0.05 <= 4/64
        {"seconds, half time scale", Seconds, [](Runner*) { E().SetTimeScale(0.5f); }, none, 0, "f7 routines"},
        {"seconds, time stopped: never", Seconds, [](Runner*) { E().SetTimeScale(0.f); }, none, 0, nullptr},
        {"zero seconds: next frame", Seconds0, none, none, 0, "f1 routines"},
        {"real seconds ignore the time scale", RealSeconds, [](Runner*) { E().SetTimeScale(0.f); }, none, 0, "f4 routines"},
        {"real seconds count background time", RealSeconds, [](Runner*) { E().SetTimeScale(0.f); },
         [](Runner*) { E().AdvanceRealTime(1000000); }, 1, "f1 routines"},
        {"one frame", OneFrame, none, none, 0, "f1 routines"},
        {"end of frame", EndOfFrame, none, none, 0, "f1 eof"},
        {"until, set in an update", Until, none, [](Runner* r) { r->flag = true; }, 3, "f3 routines"},
        {"until, already true: from the next step", Until, [](Runner* r) { r->flag = true; }, none, 0, "f1 routines"},
        {"while, cleared in an update", While, none, [](Runner* r) { r->flag = true; }, 3, "f3 routines"},
        {"async, completed in an update", Async, none, [](Runner* r) { r->op->Complete(); }, 2, "f2 routines"},
        {"async, already done", Async, [](Runner* r) { r->op->Complete(); }, none, 0, "f1 routines"},
        {"async, never done", Async, none, none, 0, nullptr},
        {"nested routine of two frames", Nested, none, none, 0, "f2 routines"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_ev.clear();
        g_framesFreed = 0;
        {
            // Scoped to the inner block so that its teardown comes before the last check below,
            // which also counts frames of waits that never finished.
            qmtest::TestWorld w;
            Runner* r = nullptr;
            w.Build([&] { r = Object::Create("R")->AddComponent<Runner>(); });
            r->act = c.act;
            r->actAt = c.actAt;
            c.setup(r);
            r->StartCoroutine(r->Waits(c.kind));
            ASSERT_FALSE(g_ev.empty());
            EXPECT_EQ(g_ev.front(), "R: begin");  // the first step runs inside the start call
            // One frame more than the slowest finishing case needs (f7), so a nullptr case really
            // is still waiting and not merely late.
            w.Step(8);
            std::string resumed;
            // Matches are appended, not overwritten, so a routine that resumed twice gives a
            // doubled string and fails. The prefix "R: resumed " is 11 characters long, hence the
            // offset.
            for (auto& e : g_ev)
                if (e.rfind("R: resumed ", 0) == 0) resumed += e.substr(11);
            EXPECT_EQ(resumed, c.resumed ? c.resumed : "");
            EXPECT_EQ(E().runningRoutines(), c.resumed ? 0u : 1u);
            EXPECT_TRUE(w.log().Lines().empty());
        }
        EXPECT_EQ(g_framesFreed, c.kind == Nested ? 2 : 1);  // finished or torn down, once each
    }
}

TEST_F(EngineRoutines, FirstStepRunsInsideTheStartCall) {
    Runner* r = Make();
    eng::RoutineHandle h = r->StartCoroutine(r->NoWait());
    // The handle is non-empty although the routine has already finished: an empty one means
    // refused, not ended.
    EXPECT_TRUE(h);
    EXPECT_EQ(g_ev, Events{"R: all at once"});
    EXPECT_EQ(g_framesFreed, 1);
    EXPECT_EQ(E().runningRoutines(), 0u);
    r->StopCoroutine(h);  // stopping a finished routine is harmless
    EXPECT_EQ(g_framesFreed, 1);
}

TEST_F(EngineRoutines, EndOfFrameIssuedDuringEndOfFrameWaitsForTheNextFrame) {
    Runner* r = Make();
    r->StartCoroutine(r->EndOfFrames());
    world.Step(4);
    EXPECT_EQ(g_ev, (Events{"R: eof 1 f1 eof", "R: eof 2 f2 eof", "R: next f3 routines", "R: eof 3 f3 eof"}));
}

// The routines step of f2 comes after this Update, yet a one-frame or zero-second wait issued here
// skips it and resumes in f3. Only the end-of-frame wait can finish in f2.
TEST_F(EngineRoutines, WaitsIssuedFromAnUpdate) {
    Runner* r = Make();
    r->actAt = 2;
    r->act = [](Runner* self) {
        self->StartCoroutine(self->Waits(EndOfFrame));
        self->StartCoroutine(self->Waits(OneFrame));
        self->StartCoroutine(self->Waits(Seconds0));
    };
    world.Step(3);
    EXPECT_EQ(g_ev, (Events{"R: begin", "R: begin", "R: begin", "R: resumed f2 eof", "R: resumed f3 routines",
                            "R: resumed f3 routines"}));
}

// ---- Nesting ----

TEST_F(EngineRoutines, NestedRoutinesResumeTheirCallerInTheSameStep) {
    Runner* r = Make();
    r->StartCoroutine(r->Grandparent());
    EXPECT_EQ(g_ev, Events{"R: child begin"});  // the nested start runs inside the call too
    world.Step(3);
    EXPECT_EQ(g_ev, (Events{"R: child begin", "R: child step f1 routines", "R: child step f2 routines",
                            "R: parent done f2 routines", "R: grandparent done f2 routines"}));
    EXPECT_EQ(g_framesFreed, 3);
    EXPECT_EQ(E().runningRoutines(), 0u);
}

struct NestedEndCase {
    const char* label;
    // A plain function pointer, so the cases must be lambdas without captures; what they need
    // arrives as arguments.
    void (*end)(Runner* r, eng::RoutineHandle h);
    int logLines;
};

TEST(EngineRoutineTables, NestedFramesAreDestroyedExactlyOnce) {
    const NestedEndCase cases[] = {
        {"stopped by handle", [](Runner* r, eng::RoutineHandle h) { r->StopCoroutine(h); }, 0},
        {"all stopped", [](Runner* r, eng::RoutineHandle) { r->StopAllCoroutines(); }, 0},
        {"component destroyed", [](Runner* r, eng::RoutineHandle) { eng::Destroy(r); }, 0},
        {"object destroyed", [](Runner* r, eng::RoutineHandle) { eng::Destroy(r->gameObject()); }, 0},
        {"object deactivated", [](Runner* r, eng::RoutineHandle) { r->gameObject()->SetActive(false); }, 0},
        {"exception in the child", [](Runner* r, eng::RoutineHandle) { r->throwInChild = true; }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_ev.clear();
        g_framesFreed = 0;
        {
            qmtest::TestWorld w;
            Runner* r = nullptr;
            w.Build([&] { r = Object::Create("R")->AddComponent<Runner>(); });
            // The handle names the outermost routine only. Stopping it has to free the two nested
            // frames as well.
            eng::RoutineHandle h = r->StartCoroutine(r->Grandparent());
            // After one frame the child is suspended at its second wait, with all three frames
            // alive, when the case ends them.
            w.Step();
            c.end(r, h);
            w.Step(4);
            EXPECT_EQ(g_framesFreed, 3);
            EXPECT_EQ(E().runningRoutines(), 0u);
            // "done" is noted after an inner await returns. Its absence shows that no caller was
            // resumed, and in the exception case that the throw went through Parent and
            // Grandparent.
            for (auto& e : g_ev) EXPECT_EQ(e.find("done"), std::string::npos) << e;
            EXPECT_EQ(static_cast<int>(w.log().Lines().size()), c.logLines);
        }
        EXPECT_EQ(g_framesFreed, 3);  // and not again at teardown
    }
}

TEST_F(EngineRoutines, FrameCleanUpMayStopRoutinesAgain) {
    Runner* r = Make();
    eng::RoutineHandle h = r->StartCoroutine(r->Guarded());
    r->StartCoroutine(r->Forever());
    world.Step();
    r->StopCoroutine(h);  // the guard's clean-up stops every routine of the owner, this one included
    // Three frames: Guarded, the child it awaits, and Forever, which is stopped by the guard and
    // not by the handle.
    EXPECT_EQ(g_framesFreed, 3);
    EXPECT_EQ(E().runningRoutines(), 0u);
    world.Step(2);
    EXPECT_EQ(g_framesFreed, 3);

    // The same through the owner's destroy.
    g_framesFreed = 0;
    Runner* q = Make("Q");
    q->StartCoroutine(q->Guarded());
    eng::Destroy(q->gameObject());
    // Checked before any step: destroying the object ends its routines within the call, not at a
    // later sweep. The two frames are Guarded and its child.
    EXPECT_EQ(g_framesFreed, 2);
    world.Step();
    EXPECT_EQ(g_framesFreed, 2);
}

// ---- Stopping ----

TEST_F(EngineRoutines, StopByHandleStopsOnlyThatOne) {
    Runner* a = Make("A");
    Runner* b = Make("B");
    eng::RoutineHandle ha = a->StartCoroutine(a->Forever());
    eng::RoutineHandle hb = b->StartCoroutine(b->Forever());
    EXPECT_NE(ha, hb);
    world.Step();
    // Both have ticked in f1 by now; from here on only B may add events, which is why f2 appears
    // once in the list.
    a->StopCoroutine(ha);
    EXPECT_EQ(g_framesFreed, 1);
    world.Step();
    EXPECT_EQ(g_ev, (Events{"A: tick f0 idle", "B: tick f0 idle", "A: tick f1 routines", "B: tick f1 routines",
                            "B: tick f2 routines"}));
    a->StopCoroutine(eng::RoutineHandle{});  // an empty handle stops nothing
    EXPECT_EQ(E().runningRoutines(), 1u);
}

TEST_F(EngineRoutines, StopFromInsideEndsAtTheNextWait) {
    Runner* r = Make();
    // The call returns at the routine's first wait, so self is set in f0 and read in f1.
    r->self = r->StartCoroutine(r->StopSelf());
    world.Step(3);
    EXPECT_EQ(g_ev, Events{"R: before"});
    EXPECT_EQ(g_framesFreed, 1);
    EXPECT_EQ(E().runningRoutines(), 0u);
}

struct StopCase {
    const char* label;
    void (*act)(Runner*);
    // True only where the routine must survive the action.
    bool keepsRunning;
};

TEST(EngineRoutineTables, StopWithTheComponentOrTheObjectsActivation) {
    const StopCase cases[] = {
        {"component destroyed", [](Runner* r) { eng::Destroy(r); }, false},
        {"object destroyed", [](Runner* r) { eng::Destroy(r->gameObject()); }, false},
        {"parent destroyed", [](Runner* r) { eng::Destroy(r->gameObject()->parent()); }, false},
        {"object deactivated", [](Runner* r) { r->gameObject()->SetActive(false); }, false},
        {"parent deactivated", [](Runner* r) { r->gameObject()->parent()->SetActive(false); }, false},
        {"deactivated and at once reactivated", [](Runner* r) {
             // Ending the routine is tied to the moment of deactivation. If it were checked only
             // at the next step, the object would look active again and the routine would wrongly
             // go on.
             r->gameObject()->SetActive(false);
             r->gameObject()->SetActive(true);
         }, false},
        {"deactivated, reactivated by its own disable callback", [](Runner* r) {
             // Reactivation happens inside SetActive(false), so the object may be active before
             // that call has finished, and the running routine must still end.
             r->onDisable = [](Runner* self) { self->gameObject()->SetActive(true); };
             r->gameObject()->SetActive(false);
         }, false},
        {"parent deactivated, reactivated by the disable callback", [](Runner* r) {
             // The same, one level up: the child's callback reactivates the parent while the
             // parent's own deactivation is still under way.
             r->onDisable = [](Runner* self) { self->gameObject()->parent()->SetActive(true); };
             r->gameObject()->parent()->SetActive(false);
         }, false},
        {"moved under an inactive object", [](Runner* r) {
             Object* off = Object::Create("Off");
             off->SetActive(false);
             // No call deactivates the runner's own object here; it becomes inactive through its
             // new parent, and that has to end its routines too.
             r->transform()->SetParent(off->transform());
         }, false},
        {"component disabled: goes on", [](Runner* r) { r->SetEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_ev.clear();
        g_framesFreed = 0;
        qmtest::TestWorld w;
        Runner* r = nullptr;
        w.Build([&] { r = Object::Create("R", Object::Create("Parent"))->AddComponent<Runner>(); });
        r->StartCoroutine(r->Forever());
        c.act(r);
        // Read before any step, so the routine must have ended during the action itself.
        EXPECT_EQ(g_framesFreed, c.keepsRunning ? 0 : 1);
        w.Step(2);
        // Forever notes one tick at the start, then one per frame: 1 + 2 = 3 if it survives,
        // otherwise just the first.
        EXPECT_EQ(g_ev.size(), c.keepsRunning ? 3u : 1u);
        EXPECT_TRUE(w.log().Lines().empty());
    }
}

TEST_F(EngineRoutines, ADisableCallbackThatReactivatesKeepsTheRoutinesItStarts) {
    Runner* r = Make();
    r->StartCoroutine(r->Forever());
    r->onDisable = [](Runner* self) {
        // Must come before the start below, since an inactive object refuses new routines.
        self->gameObject()->SetActive(true);
        self->StartCoroutine(self->Waits(OneFrame));
    };
    r->gameObject()->SetActive(false);
    EXPECT_EQ(g_framesFreed, 1);  // the one that ran when the object went inactive
    // This is the routine started by the callback. Only those already running when the object went
    // inactive are ended, so the outer deactivation must leave it alone.
    EXPECT_EQ(E().runningRoutines(), 1u);
    world.Step();
    EXPECT_EQ(g_ev, (Events{"R: tick f0 idle", "R: begin", "R: resumed f1 routines"}));
}

TEST_F(EngineRoutines, RefusedOnAnInactiveObject) {
    Runner* r = Make("Sleeper", nullptr);
    r->gameObject()->SetActive(false);
    eng::RoutineHandle h = r->StartCoroutine(r->Forever());
    EXPECT_FALSE(h);
    // Calling Forever() creates the routine without running its body. The first tick would come
    // from the start, which was refused.
    EXPECT_TRUE(g_ev.empty());
    EXPECT_EQ(world.log().Lines(),
              std::vector<std::string>{"Coroutine couldn't be started because the game object 'Sleeper' is inactive!"});

    // By name, and through an inactive parent: the same.
    Runner* child = Make("Child", r->gameObject());
    EXPECT_FALSE(child->StartCoroutine("Waits", eng::Value{static_cast<int>(OneFrame)}));
    // The message names the object whose start was refused, not the inactive parent that caused
    // it.
    EXPECT_EQ(world.log().Count("game object 'Child' is inactive"), 1);
    r->gameObject()->SetActive(true);  // activation does not bring them back
    world.Step(2);
    EXPECT_TRUE(g_ev.empty());
    EXPECT_EQ(E().runningRoutines(), 0u);
}

TEST_F(EngineRoutines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    Runner* a = Make("A");
    Runner* b = Make("B");
    a->StartCoroutine(a->ThrowAfterAFrame());
    b->StartCoroutine(b->Forever());
    world.Step(2);
    EXPECT_EQ(world.log().Count("routine boom"), 1);
    // The log also identifies the component by object name and type.
    EXPECT_EQ(world.log().Count("A (Runner)"), 1);
    // Only A's frame is gone; B's routine, stepped in the same frames, keeps running.
    EXPECT_EQ(g_framesFreed, 1);
    EXPECT_EQ(E().runningRoutines(), 1u);
    EXPECT_EQ(g_ev.back(), "B: tick f2 routines");
    // The component itself is unharmed and can run routines again.
    a->StartCoroutine(a->Waits(OneFrame));
    world.Step();
    EXPECT_EQ(g_ev.back(), "A: resumed f3 routines");
}

TEST_F(EngineRoutines, AThrowingConditionIsLoggedOnceAndEndsThatRoutine) {
    Runner* a = Make("A");
    Runner* peer = Make("Peer");
    Runner* b = Make("B");
    // In f1 the peer is alive with its flag unset, so the condition is evaluated once without
    // throwing and the routine stays waiting.
    a->StartCoroutine(a->WaitOnPeer(eng::Ref<Runner>(peer)));
    b->StartCoroutine(b->Forever());
    world.Step();
    eng::Destroy(peer->gameObject());
    world.Step(4);  // freed at the first sweep: the condition throws from the next frame on
    // Several more frames ran after the throw, so a count of one shows the condition is not
    // evaluated again once it has failed.
    EXPECT_EQ(world.log().Count("reference to an object that no longer exists"), 1);
    EXPECT_EQ(world.log().Count("A (Runner)"), 1);
    EXPECT_EQ(g_framesFreed, 1);
    EXPECT_EQ(E().runningRoutines(), 1u);
    EXPECT_EQ(g_ev.back(), "B: tick f5 routines");
}

}  // namespace
