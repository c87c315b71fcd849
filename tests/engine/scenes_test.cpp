// The frame and scenes: the order of one frame's steps, deferred scene loads (teardown before the new
// build, last request wins, the scene clock, statics), templates and their dormant copies, text assets
// and the unused-asset hook.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using eng::Object;
using Events = std::vector<std::string>;

// Scene builders, Rec callbacks and PhaseRecorder all append to this one list, so comparing a
// single vector checks the order across all of them. Tests clear it once set-up is done, so that
// only the steps under test are compared.
Events g_ev;  // global: engine teardown may still call in
eng::Engine& E() { return eng::Engine::Current(); }

// What each test scene builds; set by the test.
std::function<void()> g_build[3];
// The entry is logged before the slot runs, so "build 1" comes ahead of the Awake entries of the
// objects that build makes. An empty slot still logs and gives an empty scene.
void BuildScene(int i) {
    g_ev.push_back("build " + std::to_string(i));
    if (g_build[i]) g_build[i]();
}
constexpr int kAlpha = 901, kBeta = 902, kGamma = 903;
// The registered lambdas only forward to a g_build slot. The registrations stay fixed for the
// whole process while each test swaps what a scene contains.
QM_REGISTER_SCENE("CoreTest.Alpha", kAlpha, [] { BuildScene(0); });
QM_REGISTER_SCENE("CoreTest.Beta", kBeta, [] { BuildScene(1); });
QM_REGISTER_SCENE("CoreTest.Gamma", kGamma, [] { BuildScene(2); });

// Process-wide state that scene loads keep.
struct AppState {
    int visits = 0;
    std::string from;
};
AppState g_state;
// The bool is there so that the registration runs during static initialization. The reset assigns
// a whole fresh AppState, and it runs from Statics::ResetAll, not from a scene load.
const bool g_stateReg = eng::Statics::Register([] { g_state = AppState{}; });

// Records its callbacks as "<object>.<callback>"; optional hooks.
class Rec : public eng::Component {
    QM_COMPONENT(Rec, eng::Component)
public:
    // Invoke and SendMessage name their target by string, so the two methods that the tests reach
    // that way are bound here under those strings.
    static void Bind(eng::ClassBinder<Rec>& b) { b.Method("Poke", &Rec::Poke).Method("Tick", &Rec::Tick); }
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Run("Start", onStart); }
    // Update and LateUpdate log nothing themselves, unlike the other callbacks. They would
    // otherwise add an entry in every frame and swamp the expected lists.
    void Update() override {
        if (onUpdate) onUpdate(this);
    }
    void LateUpdate() override {
        if (onLate) onLate(this);
    }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }
    void OnApplicationFocus(bool f) override { Note(std::string("focus ") + (f ? "true" : "false")); }
    void Poke() { Note("Poke"); }
    void Tick() { Note("timer"); }

    // Two suspensions give two marks in a frame: "routine" lands between Update and LateUpdate,
    // and "end-of-frame routine" lands after the render phase.
    eng::Routine Steps() {
        co_await eng::NextFrame();
        Note("routine");
        co_await eng::WaitForEndOfFrame();
        Note("end-of-frame routine");
    }
    // Waits long enough to be still pending when its scene is unloaded. If it ever logs, a routine
    // has outlived its scene.
    eng::Routine Later() {
        co_await eng::WaitForSeconds(1.f);
        Note("late routine");
    }

    // The callback's own entry goes in before the hook runs, so whatever the hook logs follows it:
    // "A.OnDestroy" comes before "peer exists: no".
    void Run(const std::string& what, const std::function<void(Rec*)>& hook) {
        Note(what);
        if (hook) hook(this);
    }
    void Note(const std::string& what) {
        if (!quiet) g_ev.push_back(name() + "." + what);
    }
    std::function<void(Rec*)> onAwake, onStart, onUpdate, onLate, onDisable, onDestroy;
    // Set where a test wants to compare only the "build N" entries. The hooks still run.
    bool quiet = false;
    // The object that a hook acts on: the one to destroy in the frame test, the message target in
    // the unload test.
    Object* peer = nullptr;
};

// An engine service that shows where the frame's phases fall between the component callbacks, and
// when the services hear of a scene unload.
class PhaseRecorder : public eng::EngineService {
public:
    explicit PhaseRecorder(eng::Engine&) {}
    void OnPhase(eng::FramePhase p) override {
        static const char* names[] = {"input", "focus", "pointer", "devices", "triggers", "render"};
        // The phase's numeric value indexes the table, so the names must stay in the order of the
        // FramePhase enumerators, counted from 0. A phase added to the enum needs an entry here
        // too.
        g_ev.push_back(std::string("service ") + names[static_cast<int>(p)]);
    }
    void OnSceneUnload() override { g_ev.push_back("service scene unload"); }
};

// In a scene build, Awake runs only after the builder has returned. That is why tests can still
// set onAwake on the Rec this returns and have it called.
Rec* MakeRec(const std::string& name, Object* parent = nullptr) {
    return Object::Create(name, parent)->AddComponent<Rec>();
}

class EngineScenes : public ::testing::Test {
protected:
    // The log and the build slots are globals and outlive a test, so each test has to start by
    // emptying them.
    void SetUp() override {
        g_ev.clear();
        for (auto& b : g_build) b = nullptr;
    }
    // Builders often capture a test's locals by reference. Emptying the slots here keeps them from
    // holding on to locals that are gone.
    void TearDown() override {
        for (auto& b : g_build) b = nullptr;
    }
    qmtest::TestWorld world;
};

// ---- The frame ----

TEST_F(EngineScenes, OneFrameRunsItsStepsInOrder) {
    // The probe starts everything it can from its own callbacks, so that one frame shows timers,
    // starts, updates, routines, the destroy sweep and the scene load in their relative order.
    g_build[0] = [] {
        Rec* r = MakeRec("Probe");
        r->onAwake = [](Rec* self) {
            // Even with a delay of 0 the call does not run inside Awake. It comes due in the timer
            // step of the next frame, which is before Start.
            self->Invoke("Tick", 0.f);
            self->StartCoroutine(self->Steps());
        };
        // Both calls take effect in parts or later. Destroy disables the peer at once but leaves
        // OnDestroy to the sweep, and the load waits for the end of the frame. Update runs only
        // once here, because that load takes the probe away.
        r->onUpdate = [](Rec* self) {
            eng::Destroy(self->peer);
            E().RequestSceneLoad("CoreTest.Beta");
        };
        r->onLate = [](Rec* self) { self->Note("late update"); self->onLate = nullptr; };
        r->peer = MakeRec("Doomed")->gameObject();
    };
    // The service has to exist before the step, or its phases would be absent from the list.
    E().Service<PhaseRecorder>();
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    E().QueueApplicationFocus(false);
    // Drops the entries of the build, Awake and OnEnable, so that the list below holds exactly one
    // frame.
    g_ev.clear();
    world.Step();
    // Points to keep: focus reaches the components before the focus phase is announced and before
    // their Start; both Starts come before the probe's Update; the sweep finishes with Doomed
    // before the load begins to tear down Probe; the services hear of the unload after the
    // components' OnDestroy and before the new build.
    EXPECT_EQ(g_ev, (Events{"service input",   "Probe.focus false", "Doomed.focus false", "service focus",
                            "service pointer", "service devices",   "service triggers",
                            "Probe.timer",     "Probe.Start",       "Doomed.Start",
                            "Doomed.OnDisable",  // the destroy call in the update
                            "Probe.routine",   "Probe.late update", "service render", "Probe.end-of-frame routine",
                            "Doomed.OnDestroy",  // the sweep
                            "Probe.OnDisable", "Probe.OnDestroy",   "service scene unload", "build 1"}));
    EXPECT_EQ(E().sceneName(), "CoreTest.Beta");
    EXPECT_FALSE(E().applicationFocused());
}

// ---- Scene loads ----

TEST_F(EngineScenes, UnloadTearsDownTheOldSceneBeforeTheNewBuild) {
    // Ref turns empty once its object is destroyed, so these can be tested after the unload, when
    // plain pointers would dangle.
    eng::Ref<Object> a, b, never, asleep;
    g_build[0] = [&] {
        Rec* ra = MakeRec("A");
        Rec* rb = MakeRec("B");
        ra->peer = rb->gameObject();
        // Messages to old objects from the teardown callbacks are dropped.
        ra->onDisable = [](Rec* self) { self->peer->SendMessage("Poke"); };
        ra->onDestroy = [](Rec* self) {
            // Teardown ends the existence of all the scene's objects before the first OnDestroy
            // runs. B therefore already counts as gone here, although its own OnDestroy entry
            // comes later.
            g_ev.push_back(std::string("peer exists: ") + (eng::Ref<Object>(self->peer) ? "yes" : "no"));
            self->peer->SendMessage("Poke");
            // Made while the scene goes: it goes with it, without callbacks.
            Object* late = Object::Create("Late");
            Rec* r = late->AddComponent<Rec>();
            // Answers "yes" if either the object or its component still resolves, so "no" means
            // that both were dead from the start.
            g_ev.push_back(std::string("late exists: ") + (eng::Ref<Object>(late) || eng::Ref<Rec>(r) ? "yes" : "no"));
        };
        ra->onStart = [](Rec* self) {
            self->Invoke("Poke", 1.f);             // would come due after the load
            self->StartCoroutine(self->Later());  // would resume after the load
        };
        // Switched off while the build is still running, before Awake could be called. Asleep
        // differs: it is awoken first and switched off after a frame.
        Object* off = MakeRec("Never")->gameObject();
        off->SetActive(false);  // never active: never awoken, no callbacks
        a = ra->gameObject();
        b = rb->gameObject();
        never = off;
        asleep = MakeRec("Asleep")->gameObject();
    };
    g_build[1] = [] { MakeRec("New"); };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    // One frame lets Start run, which arms A's timer and routine. Both are then due about a second
    // later, well after the load.
    world.Step();
    asleep->SetActive(false);  // awoken once, not live now: destroy without disable
    // Removes the entries so far, including the OnDisable that Asleep has just logged, so that its
    // OnDestroy stands alone in the teardown list.
    g_ev.clear();
    world.log().Clear();
    eng::SceneManager::LoadScene("CoreTest.Beta");
    EXPECT_TRUE(g_ev.empty());  // deferred to the end of the frame
    world.Step();
    // Every live object is disabled before the first one is destroyed. Asleep gets OnDestroy only,
    // Never gets nothing, and A's two messages to B leave no "B.Poke". The new scene is built
    // after the last OnDestroy.
    EXPECT_EQ(g_ev, (Events{"A.OnDisable", "B.OnDisable", "A.OnDestroy", "peer exists: no", "late exists: no", "B.OnDestroy",
                            "Asleep.OnDestroy", "build 1", "New.Awake", "New.OnEnable"}));
    // The dropped messages are dropped silently too; the log was cleared before the load.
    EXPECT_TRUE(world.log().Lines().empty());
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(never.get(), nullptr);
    EXPECT_EQ(Object::Find("A"), nullptr);
    // A count of one also shows that "Late", made during the teardown, did not slip into the new
    // scene.
    ASSERT_EQ(E().RootObjects().size(), 1u);
    EXPECT_EQ(E().RootObjects()[0]->name(), "New");
    // Nothing of the old scene runs on: its timers and routines are gone.
    g_ev.clear();
    // Two seconds is past the one-second delays of the old timer and routine, so either would have
    // fired by now. Only the new object's Start appears.
    world.Run(2.0);
    EXPECT_EQ(g_ev, Events{"New.Start"});
    EXPECT_EQ(E().runningRoutines(), 0u);
}

TEST_F(EngineScenes, LastRequestOfAFrameWins) {
    std::string seenInLate;
    g_build[0] = [&] {
        Rec* r = MakeRec("Probe");
        // Leaves only the "build N" entries to compare.
        r->quiet = true;
        r->onUpdate = [](Rec*) {
            // Beta is pending first, then Gamma replaces it. The two refused requests must not
            // clear what is pending, so Gamma is the scene that gets loaded.
            EXPECT_TRUE(E().RequestSceneLoad("CoreTest.Beta"));
            EXPECT_TRUE(E().RequestSceneLoad(kGamma));
            EXPECT_FALSE(E().RequestSceneLoad("CoreTest.Nowhere"));  // refused; the pending one stands
            EXPECT_FALSE(E().RequestSceneLoad(999));
        };
        // LateUpdate comes after the requests in the same frame and must still see the old scene.
        r->onLate = [&](Rec*) { seenInLate = E().sceneName(); };
    };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    g_ev.clear();
    world.Step();
    EXPECT_EQ(seenInLate, "CoreTest.Alpha");
    // Beta was never built, not even for a moment: a replaced request leaves no trace.
    EXPECT_EQ(g_ev, Events{"build 2"});
    EXPECT_EQ(E().sceneName(), "CoreTest.Gamma");
    EXPECT_EQ(E().sceneBuildIndex(), kGamma);
    // Each refused request leaves one log line that names its target, whether given by name or by
    // index.
    EXPECT_EQ(world.log().Count("CoreTest.Nowhere"), 1);
    EXPECT_EQ(world.log().Count("999"), 1);
    world.Step(3);
    EXPECT_EQ(g_ev, Events{"build 2"});  // a load happens once
}

TEST_F(EngineScenes, LoadRequestedWhileASceneIsBuiltWaitsForTheNextFrame) {
    // A start-up scene that moves on at once, as the first scene of the app does.
    g_build[0] = [] { MakeRec("Boot")->onAwake = [](Rec*) { eng::SceneManager::LoadScene("CoreTest.Beta"); }; };
    // This Awake runs inside the load step at the end of a frame. Its request has to wait for the
    // end of the next frame and must not be taken up by the load step that is running.
    g_build[1] = [] { MakeRec("Menu")->onAwake = [](Rec*) { eng::SceneManager::LoadScene(kGamma); }; };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    // The request made from Boot's Awake does not change what LoadSceneNow does: it finishes with
    // Alpha as the active scene.
    EXPECT_EQ(E().sceneName(), "CoreTest.Alpha");
    world.Step();
    EXPECT_EQ(E().sceneName(), "CoreTest.Beta");  // requested inside frame 1's load step
    world.Step();
    EXPECT_EQ(E().sceneName(), "CoreTest.Gamma");
    // Each scene asks to leave in its Awake and still lives through a frame, which is why
    // Boot.Start and Menu.Start both appear.
    EXPECT_EQ(g_ev, (Events{"build 0", "Boot.Awake", "Boot.OnEnable", "Boot.Start", "Boot.OnDisable", "Boot.OnDestroy",
                            "build 1", "Menu.Awake", "Menu.OnEnable", "Menu.Start", "Menu.OnDisable", "Menu.OnDestroy",
                            "build 2"}));
}

// One place in a frame from which a load is tried. The case decides only where the callable is
// hooked in; the test supplies what it does.
struct NowInFrameCase {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture. The load action is
    // passed as an argument for that reason.
    void (*arm)(Rec* probe, std::function<void(Rec*)> load);
};

// Inside a frame the step walks the world that a load would free: refused, and a request is the way.
TEST(EngineSceneTables, LoadSceneNowInsideAFrameIsRefused) {
    const NowInFrameCase cases[] = {
        {"from an update", [](Rec* p, std::function<void(Rec*)> load) { p->onUpdate = load; }},
        {"from a late update", [](Rec* p, std::function<void(Rec*)> load) { p->onLate = load; }},
        {"from a destroy callback at the sweep", [](Rec* p, std::function<void(Rec*)> load) {
             // Destroy, called between frames, only marks the object. OnDestroy then runs at the
             // sweep of the next step, which puts the load attempt inside a frame.
             p->onDestroy = load;
             eng::Destroy(p->gameObject());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_ev.clear();
        // This is a plain TEST without the fixture, so each case makes its own world and has to
        // clear the log and the build slot by hand.
        qmtest::TestWorld w;
        g_build[0] = [] { MakeRec("Probe")->quiet = true; MakeRec("Bystander")->quiet = true; };
        ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
        int calls = 0;
        // Starts as true so that a false afterwards can only come from the call itself.
        bool result = true;
        c.arm(Object::Find("Probe")->GetComponent<Rec>(), [&](Rec*) {
            // Update and LateUpdate run in both steps. Only the first call tries the load, which
            // is why the refusal is expected in the log exactly once.
            if (calls++ == 0) result = E().LoadSceneNow("CoreTest.Beta");
        });
        w.Step(2);
        EXPECT_GE(calls, 1);
        EXPECT_FALSE(result);
        EXPECT_EQ(w.log().Count("LoadSceneNow('CoreTest.Beta') refused inside a frame"), 1);
        EXPECT_EQ(E().sceneName(), "CoreTest.Alpha");
        // Bystander is checked rather than Probe, because the destroy case removes Probe itself.
        EXPECT_NE(Object::Find("Bystander"), nullptr);
        EXPECT_EQ(g_ev, Events{"build 0"});
        g_build[0] = nullptr;
    }
    g_ev.clear();
}

TEST_F(EngineScenes, LoadSceneNowInsideABuildIsRefused) {
    bool result = true;
    // Boot's Awake is called while the outer LoadSceneNow is still building, so this call is
    // nested in it.
    g_build[0] = [&] { MakeRec("Boot")->onAwake = [&](Rec*) { result = E().LoadSceneNow("CoreTest.Beta"); }; };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    EXPECT_FALSE(result);
    EXPECT_EQ(world.log().Count("LoadSceneNow('CoreTest.Beta') refused inside a build"), 1);
    EXPECT_EQ(E().sceneName(), "CoreTest.Alpha");
    // The refused inner call does not disturb the outer build, which goes on to OnEnable.
    EXPECT_EQ(g_ev, (Events{"build 0", "Boot.Awake", "Boot.OnEnable"}));
    // A refusal is not turned into a request either: after a full frame Boot is still there.
    world.Step();
    EXPECT_NE(Object::Find("Boot"), nullptr);
}

TEST_F(EngineScenes, LoadByNameAndIndex) {
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "CoreTest.Alpha");
    EXPECT_EQ(eng::SceneManager::ActiveSceneBuildIndex(), kAlpha);
    eng::SceneManager::LoadScene(kBeta);
    world.Step();
    EXPECT_EQ(eng::SceneManager::ActiveSceneName(), "CoreTest.Beta");
    EXPECT_EQ(eng::SceneManager::ActiveSceneBuildIndex(), kBeta);
    EXPECT_EQ(g_ev, (Events{"build 0", "build 1"}));
    // A name that is not registered is refused before anything is torn down, so Beta stays active.
    EXPECT_FALSE(E().LoadSceneNow("CoreTest.Nowhere"));
    EXPECT_EQ(E().sceneName(), "CoreTest.Beta");
    ASSERT_NE(eng::Scenes::Find(kGamma), nullptr);
    EXPECT_EQ(eng::Scenes::Find(kGamma)->name, "CoreTest.Gamma");
    // Name and index must both be unique. The first call offers a new index with a taken name, the
    // second a new name with a taken index, and either clash is enough to refuse.
    EXPECT_FALSE(eng::Scenes::Register("CoreTest.Alpha", 950, [] {}));  // a name twice
    EXPECT_FALSE(eng::Scenes::Register("CoreTest.Other", kBeta, [] {}));  // an index twice
    // The refused registration left no half entry behind under its unused index.
    EXPECT_EQ(eng::Scenes::Find(950), nullptr);
}

TEST_F(EngineScenes, SceneClockRestartsAndGameTimeGoesOn) {
    // A negative start value shows whether Start has run at all.
    float atStart = -1.f;
    g_build[1] = [&] { MakeRec("B")->onStart = [&](Rec*) { atStart = eng::Time::timeSinceLevelLoad(); }; };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    world.Step(3);
    // A step advances the time by 1/64 second, a power of two that floats hold exactly. Three
    // steps give 3/64.
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 3.f / 64.f);
    E().RequestSceneLoad("CoreTest.Beta");
    world.Step();
    // The fourth frame runs in Alpha and loads Beta at its end, so the scene clock is back at 0
    // while the game time has reached 4/64.
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 0.f);
    EXPECT_FLOAT_EQ(eng::Time::time(), 4.f / 64.f);
    world.Step();
    // The clock has already moved on when Start runs: in Beta's first full frame it reads 1/64,
    // not 0.
    EXPECT_FLOAT_EQ(atStart, 1.f / 64.f);
    EXPECT_FLOAT_EQ(eng::Time::timeSinceLevelLoad(), 1.f / 64.f);
}

TEST_F(EngineScenes, StaticsSurviveSceneLoads) {
    g_build[0] = [] {
        MakeRec("A")->onStart = [](Rec*) {
            ++g_state.visits;
            g_state.from = "Alpha";
            E().RequestSceneLoad("CoreTest.Beta");
        };
    };
    // Runs after Alpha has been torn down, so what it prints can only have come through g_state.
    g_build[1] = [] { g_ev.push_back("Beta sees " + std::to_string(g_state.visits) + " from " + g_state.from); };
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    world.Step();
    EXPECT_EQ(g_ev.back(), "Beta sees 1 from Alpha");
    eng::Statics::ResetAll();  // what a fresh process (and a fresh test) starts from
    EXPECT_EQ(g_state.visits, 0);
    EXPECT_EQ(g_state.from, "");
}

// ---- Templates ----

int g_panelAwakes = 0;

// Carries a value set by the template's builder, to show that the data arrives, and counts its
// updates, to show whether a copy is live.
class Holder : public eng::Component {
    QM_COMPONENT(Holder, eng::Component)
public:
    void Awake() override { ++g_panelAwakes; }
    void Update() override { ++updates; }
    int value = 0;
    int updates = 0;
};

// The Holder sits on the child, so the template test also covers objects below the root.
Object* BuildPanel() {
    Object* root = Object::Create("Panel");
    Object* title = Object::Create("Title", root);
    title->AddComponent<Holder>()->value = 3;
    return root;
}
QM_REGISTER_TEMPLATE("Prefabs/CoreTestPanel", &BuildPanel);
QM_REGISTER_TEMPLATE("Localizations/CoreTestPre", [] {
    Object* o = Object::Create("Pre");
    o->AddComponent<Holder>()->value = 11;
    return o;
});

TEST_F(EngineScenes, TemplatesLoadWithoutInstantiating) {
    g_panelAwakes = 0;
    EXPECT_TRUE(eng::Resources::HasTemplate("Prefabs/CoreTestPanel"));
    eng::TemplateRef ref = eng::Resources::Load("Prefabs/CoreTestPanel");
    ASSERT_FALSE(ref.empty());
    Object* asset = eng::Resources::Asset(ref);
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->isAsset());
    // The copy is named after the last part of its path, not "Panel" as the builder called it.
    EXPECT_EQ(asset->name(), "CoreTestPanel");
    // A search from the copy's own transform does reach its children, while Object::Find below
    // does not.
    eng::Transform* title = asset->transform()->Find("Title");
    ASSERT_NE(title, nullptr);
    Holder* h = title->gameObject()->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value, 3);
    EXPECT_EQ(eng::Resources::Asset(ref), asset);  // built once
    // Dormant: no callbacks, in no scene, never found.
    world.Step(3);
    EXPECT_EQ(g_panelAwakes, 0);
    EXPECT_EQ(h->updates, 0);
    EXPECT_EQ(Object::Find("CoreTestPanel"), nullptr);
    EXPECT_EQ(Object::Find("Title"), nullptr);
    // No scene has been loaded in this test, so a dormant copy that leaked into the world would be
    // the only root.
    EXPECT_TRUE(E().RootObjects().empty());

    // An instance is live and separate from the dormant copy.
    Object* live = eng::Resources::Instantiate(ref);
    ASSERT_NE(live, nullptr);
    EXPECT_FALSE(live->isAsset());
    // The panel holds one Holder, so a single instance raises the count from 0 to 1.
    EXPECT_EQ(g_panelAwakes, 1);
    // An instance gets "(Clone)" after its name, and Find accepts a path with slashes to reach a
    // child.
    EXPECT_EQ(Object::Find("CoreTestPanel(Clone)/Title"), live->child(0));
    EXPECT_EQ(h->updates, 0);

    // The dormant copy outlives the scene.
    ASSERT_TRUE(E().LoadSceneNow("CoreTest.Alpha"));
    EXPECT_EQ(eng::Resources::Asset(ref), asset);
    EXPECT_TRUE(eng::Ref<Object>(asset));

    // Object resources outside "Prefabs/" work the same way.
    Object* pre = eng::Resources::Asset(eng::Resources::Load("Localizations/CoreTestPre"));
    ASSERT_NE(pre, nullptr);
    EXPECT_EQ(pre->GetComponent<Holder>()->value, 11);
}

TEST_F(EngineScenes, UnknownOrEmptyTemplatesLogAndGiveNothing) {
    EXPECT_FALSE(eng::Resources::HasTemplate("Prefabs/Nope"));
    EXPECT_TRUE(eng::Resources::Load("Prefabs/Nope").empty());
    EXPECT_EQ(eng::Resources::Asset(eng::TemplateRef{}), nullptr);
    EXPECT_EQ(eng::Resources::Asset(eng::TemplateRef{"Prefabs/Nope"}), nullptr);
    EXPECT_EQ(eng::Resources::Instantiate(eng::TemplateRef{}), nullptr);
    EXPECT_EQ(eng::Resources::Instantiate(eng::TemplateRef{"Prefabs/Nope"}), nullptr);
    // The six calls above leave three lines together, so a change in what is logged for an empty
    // or an unknown reference shows up here.
    EXPECT_EQ(world.log().Lines().size(), 3u);
    // A path can be registered only once. The call stands after the count, so nothing it may log
    // is included there.
    EXPECT_FALSE(eng::Resources::RegisterTemplate("Prefabs/CoreTestPanel", &BuildPanel));  // twice
    EXPECT_TRUE(E().RootObjects().empty());
}

// ---- Text assets ----

struct TextCase {
    const char* path;
    std::optional<std::string> text;
    bool refused;
};

TEST_F(EngineScenes, TextAssetsReadInsideTheRootOnly) {
    // The root is a subfolder of the test's folder, which leaves room for a real file just outside
    // it.
    fs::path root = fs::path(world.folder()) / "res";
    fs::create_directories(root / "Localizations" / "InstructionTxts");
    auto write = [](const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; };
    write(root / "Localizations" / "InstructionTxts" / "en.txt", "\xEF\xBB\xBFHello");
    write(root / "Localizations" / "data.json", "{\"a\":1}");
    write(root / "Localizations" / "plain", "bare");
    // This file lies where "../secret" would lead, so an empty result for that path cannot be
    // explained by the file being absent.
    write(fs::path(world.folder()) / "secret.txt", "secret");
    eng::Resources::SetRoot(root.string());
    // Kept in a named string because the table stores only its character pointer.
    const std::string absolute = (fs::path(world.folder()) / "secret").string();

    // The rule is about how a path is written, not where it ends up:
    // "Localizations/../Localizations/plain" stays inside the root and is refused all the same, as
    // are empty parts, "." parts, backslashes and a trailing slash.
    const TextCase cases[] = {
        {"Localizations/InstructionTxts/en", "Hello", false},  // the byte-order mark is dropped
        {"Localizations/data", "{\"a\":1}", false},
        {"Localizations/plain", "bare", false},
        {"Localizations/missing", std::nullopt, false},
        {"Localizations/InstructionTxts", std::nullopt, false},  // a folder is no text
        {"../secret", std::nullopt, true},
        {"Localizations/../../secret", std::nullopt, true},
        {"Localizations/../Localizations/plain", std::nullopt, true},
        {absolute.c_str(), std::nullopt, true},
        {"Localizations\\plain", std::nullopt, true},
        {"", std::nullopt, true},
        {"Localizations//plain", std::nullopt, true},
        {"./Localizations/plain", std::nullopt, true},
        {"Localizations/", std::nullopt, true},
        {"C:/secret", std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        world.log().Clear();
        EXPECT_EQ(eng::Resources::LoadText(c.path), c.text);
        EXPECT_EQ(eng::Resources::IsSafeRelativePath(c.path), !c.refused);
        // The log is cleared for each case and both calls above count towards the total, so one
        // refused path must give one line and not two.
        EXPECT_EQ(world.log().Count("refused"), c.refused ? 1 : 0);
    }
}

// ---- Unused assets ----

class Unloader : public eng::Component {
    QM_COMPONENT(Unloader, eng::Component)
public:
    eng::Routine Run() {
        // Starts the unload and waits on the operation it returns, as a routine in the app can.
        co_await eng::WaitFor(eng::Resources::UnloadUnusedAssets());
        resumedIn = E().frameCount();
    }
    // Stays at -1 if the routine never gets past its wait.
    std::int64_t resumedIn = -1;
};

TEST(EngineResources, UnloadUnusedAssetsRunsItsHooksAndCounts) {
    {
        // The first world lives in a scope of its own, so its engine is gone before the second one
        // is made.
        qmtest::TestWorld w;
        int hooked = 0;
        eng::Resources::AddUnloadHook([&] { ++hooked; });
        EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), 0);
        auto op = eng::Resources::UnloadUnusedAssets();
        ASSERT_NE(op, nullptr);
        // The operation is finished when the call returns, and the hook has run by then, without a
        // frame.
        EXPECT_TRUE(op->isDone());
        EXPECT_EQ(hooked, 1);
        EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), 1);
        Unloader* u = nullptr;
        w.Build([&] { u = Object::Create("U")->AddComponent<Unloader>(); });
        u->StartCoroutine(u->Run());
        // StartCoroutine runs the body at once up to its first wait, so the second unload happens
        // before any step.
        EXPECT_EQ(hooked, 2);
        w.Step();
        EXPECT_EQ(u->resumedIn, 1);
        eng::Resources::CollectGarbage();
        // Collections have a counter of their own, separate from the unloads.
        EXPECT_EQ(eng::Resources::collectGarbageCount(), 1);
    }
    // A fresh engine starts with no hooks and zero counts.
    qmtest::TestWorld w;
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), 0);
    EXPECT_EQ(eng::Resources::collectGarbageCount(), 0);
    eng::Resources::UnloadUnusedAssets();  // the old hook (and its dead counter) is gone
    EXPECT_EQ(eng::Resources::unloadUnusedAssetsCount(), 1);
}

}  // namespace
