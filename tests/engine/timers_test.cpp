// Named timers: when a delayed or repeating call runs, catch-up over long frames, duplicates and cancels,
// what happens within one timer pass, and how timers live and die with their component.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;

// Looked up anew on every call, because the table tests build a fresh world for each case and a
// cached reference would outlive its engine.
eng::Engine& E() { return eng::Engine::Current(); }

// One call of a timer handler: which handler, in which frame, at which game time (µs).
struct Call {
    std::string what;
    std::int64_t frame;
    std::int64_t gameTime;
};

// Records its own timer calls: the handlers go through Note, and the tests then read the log back
// with Count, Frames and Order. Some handlers also cancel, arm, destroy or throw, to disturb the
// timer pass that is calling them.
class Ticker : public eng::Component {
    QM_COMPONENT(Ticker, eng::Component)
public:
    // The strings given here are the names that the tests pass to Invoke, InvokeRepeating and
    // CancelInvoke, so they must match exactly.
    static void Bind(eng::ClassBinder<Ticker>& b) {
        b.Method("Tick", &Ticker::Tick)
            .Method("Tock", &Ticker::Tock)
            .Method("WithArg", &Ticker::WithArg)
            .Method("CancelPeer", &Ticker::CancelPeer)
            .Method("ArmMore", &Ticker::ArmMore)
            .Method("StopAfterTwo", &Ticker::StopAfterTwo)
            .Method("KillPeer", &Ticker::KillPeer)
            .Method("Throw", &Ticker::Throw);
    }

    void Tick() { Note("Tick"); }
    void Tock() { Note("Tock"); }
    void WithArg(int n) { Note("WithArg " + std::to_string(n)); }
    // Cancels every pending "Tock" of the peer.
    void CancelPeer() {
        Note("CancelPeer");
        peer->CancelInvoke("Tock");
    }
    // Arms timers from inside the pass; none of them may run in this pass.
    void ArmMore() {
        Note("ArmMore");
        // Zero and negative delays give two separate one-shots, both already due when the next
        // pass starts.
        Invoke("Tick", 0.f);
        Invoke("Tick", -1.f);
        // The first delay is small but not 0, since 0 would call Tock inside this handler. At 1 ms
        // it is due well within the next frame of about 15.6 ms, and the 1 s period keeps a second
        // run out of the test.
        InvokeRepeating("Tock", 0.001f, 1.f);
    }
    void StopAfterTwo() {
        Note("StopAfterTwo");
        // Cancels its own repeating timer from inside the second run, while further catch-up runs
        // may still be due in the same pass.
        if (++stops == 2) CancelInvoke("StopAfterTwo");
    }
    void KillPeer() {
        Note("KillPeer");
        eng::Destroy(peer);
    }
    void Throw() {
        // Noted before throwing, so that Count still sees calls that end in an exception.
        Note("Throw");
        throw std::runtime_error("timer boom");
    }

    void Note(const std::string& what) {
        calls.push_back({what, E().frameCount(), E().gameTime()});
        // The object name is put in front so that several components can share one sink, giving
        // entries such as "A.KillPeer".
        if (sink) sink->push_back(name() + "." + what);
    }
    // Matches the whole text, so a WithArg call, noted together with its number, is not found
    // under "WithArg".
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c.what == what;
        return n;
    }
    // Keeps call order and repeats: two calls in frame 2 give {2, 2}, so comparing the whole
    // vector also catches extra calls.
    std::vector<std::int64_t> Frames(const std::string& what) const {
        std::vector<std::int64_t> out;
        for (auto& c : calls)
            if (c.what == what) out.push_back(c.frame);
        return out;
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }

    std::vector<Call> calls;
    // Not owned. It must be set before CancelPeer runs, which dereferences it.
    Ticker* peer = nullptr;
    int stops = 0;
    std::vector<std::string>* sink = nullptr;  // outlives the component, for calls after a destroy
};

// Arms a timer from its Update, once, in a chosen frame.
class UpdateArmer : public Ticker {
    QM_COMPONENT(UpdateArmer, Ticker)
public:
    void Update() override {
        // Tests for equality, so it arms in that one frame and not in later ones. "Tick" is bound
        // by the base class; this class adds no Bind of its own.
        if (E().frameCount() == armInFrame) Invoke("Tick", 0.f);
    }
    std::int64_t armInFrame = 1;
};

class EngineTimers : public qmtest::WorldTest {
protected:
    // The world owns the returned component; the pointer is good until the component is destroyed
    // and swept. May be called between steps, and the new timers then count from the current game
    // time.
    Ticker* Make(const std::string& name = "T") {
        Ticker* t = nullptr;
        world.Build([&] { t = Object::Create(name)->AddComponent<Ticker>(); });
        return t;
    }
};

// A power of two, so the float holds it exactly, as it does small multiples such as 3 * kF. Due
// times can therefore land precisely on a frame boundary, which the "exactly" cases rely on.
constexpr float kF = 1.f / 64.f;  // one test frame

// ---- Delayed call ----

struct DelayCase {
    const char* label;
    float delay;
    std::int64_t fireFrame;  // first frame whose game time is at or after the due time
};

TEST(EngineTimerTables, InvokeFiresAtFirstTimerStepAtOrAfterDue) {
    // A delay is rounded up to whole frames, with frame 1 as the earliest: 0.02 s is 1.28 frames
    // and fires in frame 2, 0.05 s is 3.2 frames and fires in frame 4, and 1 s is exactly 64
    // frames.
    const DelayCase cases[] = {
        {"zero: next frame", 0.f, 1},
        {"negative: as zero", -1.f, 1},
        {"exactly one frame", kF, 1},
        {"a bit over one frame", 0.02f, 2},
        {"exactly three frames", 3 * kF, 3},
        {"0.05 s", 0.05f, 4},
        {"one second", 1.f, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        w.Build([&] { t = Object::Create("T")->AddComponent<Ticker>(); });
        t->Invoke("Tick", c.delay);
        EXPECT_TRUE(t->IsInvoking("Tick"));
        // Runs past the latest expected frame, 64, so a one-shot that wrongly fired again soon
        // after would show up in Frames.
        w.Step(70);
        EXPECT_EQ(t->Frames("Tick"), std::vector<std::int64_t>{c.fireFrame});
        EXPECT_FALSE(t->IsInvoking("Tick"));
    }
}

TEST_F(EngineTimers, ZeroDelayArmedDuringAFrameFiresAtTheNextFramesTimerStep) {
    UpdateArmer* u = nullptr;
    world.Build([&] { u = Object::Create("U")->AddComponent<UpdateArmer>(); });
    // Must be set before the first step, as the default would arm the timer in frame 1.
    u->armInFrame = 2;
    world.Step(2);
    EXPECT_EQ(u->Count("Tick"), 0);  // armed in frame 2's Update, after its timer step
    world.Step();
    EXPECT_EQ(u->Frames("Tick"), std::vector<std::int64_t>{3});
}

// Arms a delay-0 timer on a component from one phase of the service steps, in a chosen frame.
class PhaseArmer : public eng::EngineService {
public:
    explicit PhaseArmer(eng::Engine&) {}
    void OnPhase(eng::FramePhase p) override {
        // Three conditions pick a single step of a single frame. The null check matters because
        // the service exists before the test has given it a target.
        if (target && p == phase && E().frameCount() == frame) target->Invoke("Tick", 0.f);
    }
    Ticker* target = nullptr;
    eng::FramePhase phase = eng::FramePhase::Input;
    std::int64_t frame = 0;
};

// Arms a delay-0 timer from its focus callback (the focus step runs the components' callbacks).
class FocusArmer : public Ticker {
    QM_COMPONENT(FocusArmer, Ticker)
public:
    void OnApplicationFocus(bool) override { Invoke("Tick", 0.f); }
};

struct ArmStepCase {
    const char* label;
    eng::FramePhase phase;
};

// Issued in frame N, due from frame N+1: the step of frame N that arms it does not matter.
TEST(EngineTimerTables, ZeroDelayArmedInAServiceStepFiresAtTheNextFramesTimerStep) {
    // If a step ran ahead of the timer step, a timer armed there with delay 0 could fire in the
    // same frame; the table demands frame 3 for every one of these steps.
    const ArmStepCase cases[] = {
        {"input step", eng::FramePhase::Input},
        {"focus step", eng::FramePhase::Focus},
        {"pointer step", eng::FramePhase::Pointer},
        {"devices step", eng::FramePhase::Devices},
        {"triggers step", eng::FramePhase::Triggers},
        {"render step", eng::FramePhase::Render},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        w.Build([&] { t = Object::Create("T")->AddComponent<Ticker>(); });
        auto& armer = w.engine().Service<PhaseArmer>();
        armer.target = t;
        armer.phase = c.phase;
        armer.frame = 2;
        w.Step(2);
        EXPECT_EQ(t->Count("Tick"), 0);
        // Steps one frame further than needed, so that the comparison with {3} also shows there is
        // no second call in frame 4.
        w.Step(2);
        EXPECT_EQ(t->Frames("Tick"), std::vector<std::int64_t>{3});
    }
}

TEST_F(EngineTimers, ZeroDelayArmedByAFocusCallbackFiresAtTheNextFramesTimerStep) {
    FocusArmer* f = nullptr;
    world.Build([&] { f = Object::Create("F")->AddComponent<FocusArmer>(); });
    // An ordinary first frame, so that the queued focus change is handled in frame 2 and the
    // expected frame matches the service test above.
    world.Step();
    E().QueueApplicationFocus(false);
    world.Step();  // frame 2: the callback arms it in the focus step
    EXPECT_EQ(f->Count("Tick"), 0);
    world.Step();
    EXPECT_EQ(f->Frames("Tick"), std::vector<std::int64_t>{3});
}

// ---- Repeating call ----

struct RepeatCase {
    const char* label;
    float first, period;
    std::vector<std::int64_t> frames;  // frames of the calls within 8 frames; 0 = inside the arming call
};

TEST(EngineTimerTables, InvokeRepeatingFirstDelayThenPeriod) {
    // Call n falls in frame first + n * period. With first 5 and period 2 that gives 5 and 7; the
    // next would be 9, beyond the eight frames stepped.
    const RepeatCase cases[] = {
        {"first delay 0: first call inside the arming call", 0.f, 2 * kF, {0, 2, 4, 6, 8}},
        {"first delay one frame, period two", kF, 2 * kF, {1, 3, 5, 7}},
        {"first delay three, period one", 3 * kF, kF, {3, 4, 5, 6, 7, 8}},
        {"first delay above the period", 5 * kF, 2 * kF, {5, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        w.Build([&] { t = Object::Create("T")->AddComponent<Ticker>(); });
        t->InvokeRepeating("Tick", c.first, c.period);
        w.Step(8);
        EXPECT_EQ(t->Frames("Tick"), c.frames);
        EXPECT_TRUE(t->IsInvoking("Tick"));
    }
}

TEST_F(EngineTimers, RepeatingCatchesUpOverALongFrame) {
    Ticker* t = Make();
    t->InvokeRepeating("Tick", 0.1f, 0.1f);
    // One single frame of half a second. Runs are due at 0.1, 0.2, 0.3, 0.4 and 0.5 s, and the
    // last coincides with the end of the frame, so a due time equal to the game time has to count
    // as reached. 0.1f is slightly more than 0.1, so rounding must not push that fifth run out.
    E().Step(0.5);
    ASSERT_EQ(t->Count("Tick"), 5);
    for (auto& c : t->calls) EXPECT_EQ(c.frame, 1);

    Ticker* u = Make("U");
    u->InvokeRepeating("Tick", 0.f, 0.1f);  // one call now, then one per period
    EXPECT_EQ(u->Count("Tick"), 1);
    // Game time goes from 0.5 to 1.0 s, which makes five runs due from 0.6 s on; with the
    // immediate call that is six.
    E().Step(0.5);
    EXPECT_EQ(u->Count("Tick"), 6);
}

TEST_F(EngineTimers, CatchUpRunsInDueOrderAcrossTimers) {
    Ticker* t = Make();
    t->InvokeRepeating("Tick", 0.1f, 0.1f);
    // Due between the second and third Tick (0.2 and 0.3 s). The pass has to merge timers by due
    // time; finishing one timer's catch-up before the next would put Tock last or first.
    t->Invoke("Tock", 0.25f);
    E().Step(0.5);
    EXPECT_EQ(t->Order(), (std::vector<std::string>{"Tick", "Tick", "Tock", "Tick", "Tick", "Tick"}));
}

// ---- Duplicates, cancel, is-pending ----

TEST_F(EngineTimers, ArmingAPendingNameAddsASecondInstance) {
    Ticker* t = Make();
    t->Invoke("Tick", kF);
    t->Invoke("Tick", 2 * kF);
    world.Step(2);
    EXPECT_EQ(t->Frames("Tick"), (std::vector<std::int64_t>{1, 2}));

    // Armed at frame 2, so both instances are due in frame 3 and one step yields two calls.
    t->InvokeRepeating("Tock", kF, kF);
    t->InvokeRepeating("Tock", kF, kF);
    world.Step();
    EXPECT_EQ(t->Count("Tock"), 2);
}

TEST_F(EngineTimers, CancelInvokeByNameCancelsEveryInstanceOfThatNameOnly) {
    Ticker* t = Make();
    Ticker* other = Make("Other");
    t->Invoke("Tick", kF);
    t->InvokeRepeating("Tick", kF, kF);
    t->Invoke("Tock", kF);
    other->Invoke("Tick", kF);
    // Has to remove both the one-shot and the repeating instance, while leaving the other name on
    // this component and the same name on another component alone.
    t->CancelInvoke("Tick");
    EXPECT_FALSE(t->IsInvoking("Tick"));
    EXPECT_TRUE(t->IsInvoking("Tock"));
    world.Step(3);
    EXPECT_EQ(t->Count("Tick"), 0);
    EXPECT_EQ(t->Count("Tock"), 1);
    EXPECT_EQ(other->Count("Tick"), 1);  // another component's timer of that name is its own
}

TEST_F(EngineTimers, IsInvokingFollowsPendingCalls) {
    Ticker* t = Make();
    EXPECT_FALSE(t->IsInvoking());
    EXPECT_FALSE(t->IsInvoking("Tick"));
    t->Invoke("Tick", 2 * kF);
    t->InvokeRepeating("Tock", kF, kF);
    EXPECT_TRUE(t->IsInvoking());
    EXPECT_TRUE(t->IsInvoking("Tick"));
    // Asking about a name that was never armed is allowed and answers false.
    EXPECT_FALSE(t->IsInvoking("Other"));
    world.Step(2);
    EXPECT_FALSE(t->IsInvoking("Tick"));  // the one-shot ran
    EXPECT_TRUE(t->IsInvoking("Tock"));   // repeating stays pending
    // Without a name it drops whatever is pending on this component. Tock ran in frames 1 and 2,
    // so its count must still be 2 after two more frames.
    t->CancelInvoke();
    EXPECT_FALSE(t->IsInvoking());
    world.Step(2);
    EXPECT_EQ(t->Count("Tock"), 2);
}

// ---- Within one timer pass ----

TEST_F(EngineTimers, CancelByAnEarlierCallStopsTheRestOfThePass) {
    Ticker* a = Make("A");
    Ticker* b = Make("B");
    a->peer = b;
    // Equal due times run in the order of arming, which makes the expected count exact: of the two
    // Tocks, one comes before the cancel and one after.
    b->Invoke("Tock", kF);  // same due time, armed first: runs first
    a->Invoke("CancelPeer", kF);
    b->Invoke("Tock", kF);  // armed after the canceller: must not run
    world.Step();
    EXPECT_EQ(b->Count("Tock"), 1);
    EXPECT_EQ(a->Count("CancelPeer"), 1);
}

TEST_F(EngineTimers, CancelStopsRemainingCatchUpRuns) {
    Ticker* t = Make();
    t->InvokeRepeating("StopAfterTwo", 0.1f, 0.1f);
    E().Step(0.5);
    // Five runs were due in this frame; the cancel during the second drops the other three.
    EXPECT_EQ(t->Count("StopAfterTwo"), 2);

    Ticker* a = Make("A");
    Ticker* b = Make("B");
    a->peer = b;
    b->InvokeRepeating("Tock", 0.1f, 0.1f);
    // Armed at game time 0.5 s, so the cancel comes at 0.75 s, after the peer's runs at 0.6 and
    // 0.7 s and before those at 0.8, 0.9 and 1.0 s.
    a->Invoke("CancelPeer", 0.25f);  // between the second and third catch-up run of the peer
    E().Step(0.5);
    EXPECT_EQ(b->Count("Tock"), 2);
    EXPECT_FALSE(b->IsInvoking("Tock"));
}

TEST_F(EngineTimers, ArmedDuringThePassWaitForTheNextPass) {
    Ticker* t = Make();
    t->Invoke("ArmMore", kF);
    world.Step();
    EXPECT_EQ(t->Order(), std::vector<std::string>{"ArmMore"});
    world.Step();
    EXPECT_EQ(t->Frames("Tick"), (std::vector<std::int64_t>{2, 2}));
    EXPECT_EQ(t->Frames("Tock"), std::vector<std::int64_t>{2});
}

TEST_F(EngineTimers, DestroyByAnEarlierCallStopsTheVictimsCalls) {
    std::vector<std::string> sink;
    Ticker* a = Make("A");
    Ticker* b = Make("B");
    a->peer = b;
    // The calls are checked through this shared list, because b is destroyed during the first step
    // and its own log must not be read afterwards.
    a->sink = b->sink = &sink;
    // Armed ahead of b's timers with the same due time, so b dies while its calls are already due
    // in the running pass.
    a->Invoke("KillPeer", kF);
    b->InvokeRepeating("Tock", kF, kF);
    b->Invoke("Tick", kF);
    world.Step(3);
    EXPECT_EQ(sink, std::vector<std::string>{"A.KillPeer"});
    // Dropping the timers of a destroyed component is normal and must not be logged.
    EXPECT_TRUE(world.log().Lines().empty());
}

// ---- Life of timers ----

struct LiveCase {
    const char* label;
    void (*makeNotLive)(Ticker*);
};

// Timers depend on the component's existence, not on its being enabled or active. This differs
// from Update, so code that switches a component off has to cancel its timers itself if they
// should stop.
TEST(EngineTimerTables, KeepRunningWhileNotLive) {
    const LiveCase cases[] = {
        {"component disabled", [](Ticker* t) { t->SetEnabled(false); }},
        {"object inactive", [](Ticker* t) { t->gameObject()->SetActive(false); }},
        {"parent inactive", [](Ticker* t) { t->gameObject()->parent()->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        w.Build([&] { t = Object::Create("T", Object::Create("Parent"))->AddComponent<Ticker>(); });
        t->Invoke("Tick", kF);
        t->InvokeRepeating("Tock", kF, kF);
        c.makeNotLive(t);
        // Guards the case itself: if the switch had no effect, the counts below would pass without
        // proving anything.
        ASSERT_FALSE(t->isActiveAndEnabled());
        w.Step(3);
        EXPECT_EQ(t->Count("Tick"), 1);
        EXPECT_EQ(t->Count("Tock"), 3);
        EXPECT_TRUE(t->IsInvoking("Tock"));
    }
}

struct DeathCase {
    const char* label;
    void (*kill)(Ticker*);
};

TEST(EngineTimerTables, DieWithTheirComponent) {
    const DeathCase cases[] = {
        {"component destroyed", [](Ticker* t) { eng::Destroy(t); }},
        {"object destroyed", [](Ticker* t) { eng::Destroy(t->gameObject()); }},
        {"parent destroyed", [](Ticker* t) { eng::Destroy(t->gameObject()->parent()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        Ticker* witness = nullptr;
        w.Build([&] {
            t = Object::Create("T", Object::Create("Parent"))->AddComponent<Ticker>();
            // Sits on an object of its own, outside the parent that one case destroys, and shows
            // that the pass goes on serving other components.
            witness = Object::Create("W")->AddComponent<Ticker>();
        });
        std::vector<std::string> sink;
        t->sink = &sink;
        t->Invoke("Tick", 2 * kF);
        t->InvokeRepeating("Tock", kF, kF);
        witness->InvokeRepeating("Tock", kF, kF);
        // After frame 1 Tock has run once and Tick, due in frame 2, is still waiting, so the kill
        // meets both a pending one-shot and a pending repeating timer.
        w.Step();
        ASSERT_EQ(sink, std::vector<std::string>{"T.Tock"});
        c.kill(t);
        EXPECT_FALSE(t->IsInvoking());  // still readable until the sweep
        // Taken while the component still exists. After the steps below t dangles, and this
        // reference is the way to see that it is gone.
        eng::Ref<Ticker> ref(t);
        w.Step(3);  // t is freed at the first sweep; no call may reach it before or after
        EXPECT_FALSE(ref);
        EXPECT_EQ(sink, std::vector<std::string>{"T.Tock"});
        EXPECT_EQ(witness->Count("Tock"), 4);
        EXPECT_TRUE(w.log().Lines().empty());
    }
}

TEST_F(EngineTimers, DestroyedComponentCanNotArmTimers) {
    Ticker* t = Make();
    eng::Destroy(t);
    // No step has run since Destroy, so the object can still be called, but arming must do
    // nothing. The one-shot would show up in IsInvoking, the repeating call with first delay 0 in
    // Count as well.
    t->Invoke("Tick", 0.f);
    t->InvokeRepeating("Tick", 0.f, kF);  // a first delay of 0 would call at once
    EXPECT_EQ(t->Count("Tick"), 0);
    EXPECT_FALSE(t->IsInvoking());
}

TEST_F(EngineTimers, HandlerWithAParameterLogsAndIsNotCalled) {
    Ticker* t = Make();
    t->Invoke("WithArg", kF);
    world.Step(2);
    // Looks at the raw log, since a wrong call would have been noted as "WithArg" plus some
    // number. The single log line after two frames shows that the failed one-shot is not tried
    // again.
    EXPECT_EQ(t->calls.size(), 0u);
    EXPECT_EQ(world.log().Count("WithArg"), 1);
}

TEST_F(EngineTimers, ExceptionInAHandlerIsLoggedAndTimersGoOn) {
    Ticker* t = Make();
    // Armed first, so it throws ahead of Tick in every frame. Three Ticks show that the rest of
    // the pass survives, three Throws that the throwing timer itself stays armed.
    t->InvokeRepeating("Throw", kF, kF);
    t->InvokeRepeating("Tick", kF, kF);
    world.Step(3);
    EXPECT_EQ(t->Count("Throw"), 3);
    EXPECT_EQ(t->Count("Tick"), 3);
    EXPECT_EQ(world.log().Count("timer boom"), 3);
}

// ---- Time scale ----

struct ScaleCase {
    const char* label;
    float scale;
    int frames;
    int ticks;  // of Invoke("Tick", 0.5) and InvokeRepeating("Tock", 0.125, 0.125)
    int tocks;
};

TEST(EngineTimerTables, RunOnScaledGameTime) {
    // Game time is frames / 64 * scale. At scale 2, 16 frames make 0.5 s: Tick is reached once,
    // and Tock runs at 0.125, 0.25, 0.375 and 0.5 s. At scale 0 frames still pass, but no due time
    // is ever reached.
    const ScaleCase cases[] = {
        {"scale 1, 0.25 s", 1.f, 16, 0, 2},
        {"scale 1, 0.5 s", 1.f, 32, 1, 4},
        {"scale 2, 0.25 s of frames is 0.5 s of game time", 2.f, 16, 1, 4},
        {"scale 0: game time stands still", 0.f, 64, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        qmtest::TestWorld w;
        Ticker* t = nullptr;
        w.Build([&] { t = Object::Create("T")->AddComponent<Ticker>(); });
        w.engine().SetTimeScale(c.scale);
        t->Invoke("Tick", 0.5f);
        t->InvokeRepeating("Tock", 0.125f, 0.125f);
        w.Step(c.frames);
        EXPECT_EQ(t->Count("Tick"), c.ticks);
        EXPECT_EQ(t->Count("Tock"), c.tocks);
        // The one-shot is pending exactly as long as it has not run, also when game time is
        // halted.
        EXPECT_EQ(t->IsInvoking("Tick"), c.ticks == 0);
    }
}

}  // namespace
