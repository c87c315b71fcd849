// The component lifecycle: live state along the object tree, start, build and instantiate order, and
// destroy (at once for existence, at the sweep for the destroy callbacks and the child lists).
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using Events = std::vector<std::string>;

Events g_ev;  // global: engine teardown may still call in
// Looks the engine up at each call and never keeps the reference, since each test builds a world
// of its own.
eng::Engine& E() { return eng::Engine::Current(); }

// Turns the running engine step into a word, so an expected event can state where in the frame a
// callback ran. Steps that no test names come out as "other".
const char* StepName(eng::Engine::Step_ s) {
    using S = eng::Engine::Step_;
    switch (s) {
        case S::Idle: return "idle";
        case S::Starts: return "starts";
        case S::Updates: return "updates";
        case S::Sweep: return "sweep";
        case S::Timers: return "timers";
        default: return "other";
    }
}

// Records every callback as "<object>.<callback>".
class Rec : public eng::Component {
    QM_COMPONENT(Rec, eng::Component)
public:
    void Awake() override { Run("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override {
        if (lateToo) Note("LateUpdate");
    }
    void OnDisable() override { Run("OnDisable", onDisable); }
    void OnDestroy() override { Run("OnDestroy", onDestroy); }

    // The event is recorded before the hook runs, so whatever the hook causes appears after it,
    // and a hook that throws still leaves its event in the list.
    void Run(const std::string& what, const std::function<void(Rec*)>& hook) {
        Note(what);
        if (hook) hook(this);
    }

    // The quiet flag hides just the Update record. The onUpdate hook still runs, so a quiet
    // component can act during a frame without filling the list.
    void Note(const std::string& what) {
        if (quiet && what == "Update") return;
        g_ev.push_back(name() + "." + what);
    }

    std::function<void(Rec*)> onAwake, onStart, onUpdate, onDisable, onDestroy;
    bool quiet = true;  // Update is noisy; most tests leave it out
    bool lateToo = false;
    // Plain data with no effect of its own; tests set it to see which values a callback can
    // already read.
    int field = 0;
};

class EngineLifecycle : public ::testing::Test {
protected:
    // Clears what the previous test's world may have recorded while being torn down, and anything
    // this world recorded while it was constructed.
    void SetUp() override { g_ev.clear(); }
    // Builds one object with a Rec. Awake and OnEnable have run by the time Build returns and
    // their events are thrown away, while Start is still due at the next step. It empties the
    // whole list, so call it before the part under observation.
    Rec* Make(const std::string& name, Object* parent = nullptr) {
        Rec* r = nullptr;
        world.Build([&] { r = Object::Create(name, parent)->AddComponent<Rec>(); });
        g_ev.clear();
        return r;
    }
    qmtest::TestWorld world;
};

// ---- Live state ----

TEST_F(EngineLifecycle, EnableAndDisableFollowOwnFlagAndEveryAncestor) {
    Rec* p = Make("P");
    Rec* c = Make("C", p->gameObject());
    Object* P = p->gameObject();
    Object* C = c->gameObject();
    Object* other = Object::Create("Other");
    struct Move {
        const char* label;
        std::function<void()> act;
        Events expect;
    };
    // Each row starts from the state the one before it left, so their order matters. A callback is
    // due when the combined state changes: the component's flag, its object's flag and those of
    // all ancestors. Disabling C under an inactive P therefore records nothing, and turning P on
    // again wakes P alone.
    const Move moves[] = {
        {"parent off", [&] { P->SetActive(false); }, {"P.OnDisable", "C.OnDisable"}},
        {"child disabled while the parent is off", [&] { c->SetEnabled(false); }, {}},
        {"parent on: the disabled child stays off", [&] { P->SetActive(true); }, {"P.OnEnable"}},
        {"child enabled", [&] { c->SetEnabled(true); }, {"C.OnEnable"}},
        {"child object off", [&] { C->SetActive(false); }, {"C.OnDisable"}},
        {"parent off while the child object is off", [&] { P->SetActive(false); }, {"P.OnDisable"}},
        {"child object on under an inactive parent", [&] { C->SetActive(true); }, {}},
        {"parent on", [&] { P->SetActive(true); }, {"P.OnEnable", "C.OnEnable"}},
        {"same state again", [&] { P->SetActive(true); c->SetEnabled(true); }, {}},
        {"moved under an inactive object", [&] { other->SetActive(false); C->transform()->SetParent(other->transform()); }, {"C.OnDisable"}},
        {"moved back", [&] { C->transform()->SetParent(P->transform()); }, {"C.OnEnable"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.label);
        g_ev.clear();
        m.act();
        EXPECT_EQ(g_ev, m.expect);
    }
}

TEST_F(EngineLifecycle, BuildsCallBackInBuildOrderActivationInTreeOrder) {
    Object *P = nullptr;
    world.Build([&] {
        P = Object::Create("P");
        Object* C = Object::Create("C", P);
        Object* G = Object::Create("G", C);
        Object* S = Object::Create("S", P);
        // Components are added in an order unlike the tree's, so that build order (G, S, C, P) and
        // tree order (P, C, G, S) can be told apart.
        for (Object* o : {G, S, C, P}) o->AddComponent<Rec>();
    });
    // The build runs all Awakes before the first OnEnable, so an OnEnable may rely on its peers
    // being awake.
    EXPECT_EQ(g_ev, (Events{"G.Awake", "S.Awake", "C.Awake", "P.Awake", "G.OnEnable", "S.OnEnable", "C.OnEnable",
                            "P.OnEnable"}));
    g_ev.clear();
    P->SetActive(false);
    // Activation goes parent first and depth first: P, then C with its child G, then the sibling
    // S.
    EXPECT_EQ(g_ev, (Events{"P.OnDisable", "C.OnDisable", "G.OnDisable", "S.OnDisable"}));
    g_ev.clear();
    P->SetActive(true);
    EXPECT_EQ(g_ev, (Events{"P.OnEnable", "C.OnEnable", "G.OnEnable", "S.OnEnable"}));
}

TEST_F(EngineLifecycle, StartRunsOnceAtTheFirstStartStepWhereLive) {
    Rec* a = Make("A");
    Rec* off = nullptr;
    Rec* disabled = nullptr;
    Rec* doomed = nullptr;
    world.Build([&] {
        Object* o = Object::Create("Off");
        off = o->AddComponent<Rec>();
        // Switched off inside the build, the object never becomes active, so its component does
        // not even get Awake.
        o->SetActive(false);
        disabled = Object::Create("Disabled")->AddComponent<Rec>();
        // Here the object is active and just the component is off. It gets Awake with the build
        // but no OnEnable, which is why enabling it later records OnEnable alone.
        disabled->SetEnabled(false);
        doomed = Object::Create("Doomed")->AddComponent<Rec>();
    });
    eng::Destroy(doomed->gameObject());
    // Drops the OnDisable that Destroy has just caused, leaving the OnDestroy to be seen at the
    // sweep.
    g_ev.clear();
    EXPECT_FALSE(a->started());  // not inside the build, not before the first frame
    world.Step();
    EXPECT_EQ(g_ev, (Events{"A.Start", "Doomed.OnDestroy"}));  // destroyed before its first start step
    g_ev.clear();

    // Activated later: the object's first activation awakes it; start comes at the next start step.
    off->gameObject()->SetActive(true);
    disabled->SetEnabled(true);
    EXPECT_EQ(g_ev, (Events{"Off.Awake", "Off.OnEnable", "Disabled.OnEnable"}));
    g_ev.clear();
    world.Step();
    EXPECT_EQ(g_ev, (Events{"Off.Start", "Disabled.Start"}));

    // Off and on again: enable again, never a second start (nor a second awake).
    g_ev.clear();
    off->gameObject()->SetActive(false);
    off->gameObject()->SetActive(true);
    a->SetEnabled(false);
    a->SetEnabled(true);
    world.Step(2);
    // Four toggles give four events, and the two frames after them add no Start.
    EXPECT_EQ(g_ev, (Events{"Off.OnDisable", "Off.OnEnable", "A.OnDisable", "A.OnEnable"}));
}

TEST_F(EngineLifecycle, NotLiveAtTheStartStepWaitsForTheNextOne) {
    Rec* a = Make("A");
    a->SetEnabled(false);
    a->SetEnabled(true);  // off and on before the step: one start
    Rec* b = Make("B");
    b->SetEnabled(false);  // off at the step: no start yet
    world.Step();
    EXPECT_TRUE(a->started());
    EXPECT_FALSE(b->started());
    b->SetEnabled(true);
    world.Step();
    EXPECT_TRUE(b->started());
    // Both have started, so two more frames must record nothing; their updates are quiet.
    g_ev.clear();
    world.Step(2);
    EXPECT_TRUE(g_ev.empty());
}

TEST_F(EngineLifecycle, StartsOfComponentsMadeDuringTheStartStepRunInThatStep) {
    Rec* a = Make("A");
    a->quiet = false;
    // The start step goes on until no new component is waiting. A's Start makes B, B's Start makes
    // C, and all three have started before the first Update of the frame.
    a->onStart = [](Rec*) {
        Rec* b = Object::Create("B")->AddComponent<Rec>();
        b->quiet = false;
        b->onStart = [](Rec*) { Object::Create("C")->AddComponent<Rec>()->quiet = false; };
    };
    world.Step();
    // Made inside a start: awake and enable inside the AddComponent call, start in the same step, and
    // then the first update in this frame.
    EXPECT_EQ(g_ev, (Events{"A.Start", "B.Awake", "B.OnEnable", "B.Start", "C.Awake", "C.OnEnable", "C.Start",
                            "A.Update", "B.Update", "C.Update"}));
}

TEST_F(EngineLifecycle, BuildRunsAwakeThenEnableInBuildOrderAfterEveryField) {
    Rec* seen = nullptr;
    world.Build([&] {
        Object* a = Object::Create("A");
        Rec* a1 = a->AddComponent<Rec>();
        // The hook is attached after AddComponent and still runs, because Awake waits for the end
        // of the build.
        a1->onAwake = [&](Rec* self) {
            // Fields, names and parents set later in the build are already there.
            g_ev.push_back("A.Awake sees field " + std::to_string(self->field) + " parent " +
                           self->gameObject()->parent()->name() + " peer " +
                           (self->gameObject()->parent()->GetComponent<Rec>() ? "yes" : "no"));
        };
        Object* b = Object::Create("B");
        Rec* b1 = b->AddComponent<Rec>();
        seen = b1;
        Object* hidden = Object::Create("Hidden", b);
        hidden->AddComponent<Rec>();
        // An object inactive at the end of the build is passed over, so "Hidden" is missing from
        // the expected events.
        hidden->SetActive(false);
        // A becomes B's child but was built first, so it still awakes first: the order follows the
        // build, not the tree.
        a->transform()->SetParent(b->transform());
        // Set after the hook was attached, yet Awake reads 7 and not the default 0.
        a1->field = 7;
        b->SetName("Root");
        EXPECT_TRUE(g_ev.empty());  // nothing runs inside the build
    });
    EXPECT_EQ(g_ev, (Events{"A.Awake", "A.Awake sees field 7 parent Root peer yes", "Root.Awake", "A.OnEnable",
                            "Root.OnEnable"}));
    EXPECT_TRUE(seen->awoken());
}

TEST_F(EngineLifecycle, AddComponentOutsideABuildRunsAwakeAndEnableInsideTheCall) {
    Object* o = Object::Create("O");
    // Both callbacks have run when this call returns, so fields set on the result come too late
    // for Awake. Use a build when Awake depends on them.
    o->AddComponent<Rec>();
    EXPECT_EQ(g_ev, (Events{"O.Awake", "O.OnEnable"}));
    g_ev.clear();
    Object* off = Object::Create("Off");
    // The object has to be off before the component is added, otherwise Awake would run inside
    // AddComponent.
    off->SetActive(false);
    off->AddComponent<Rec>();
    EXPECT_TRUE(g_ev.empty());
}

TEST_F(EngineLifecycle, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    Rec* a = Make("A");
    Rec* b = Make("B");
    // Thrown in each of the two frames and logged twice, so a failing component is not switched
    // off. B updates after A in both frames. A's own Update is missing from the events because A
    // is quiet.
    a->onUpdate = [](Rec*) { throw std::runtime_error("update boom"); };
    b->quiet = false;
    b->lateToo = true;
    world.Step(2);
    EXPECT_EQ(world.log().Count("update boom"), 2);
    EXPECT_EQ(world.log().Count("A (Rec)"), 2);
    EXPECT_EQ(g_ev, (Events{"A.Start", "B.Start", "B.Update", "B.LateUpdate", "B.Update", "B.LateUpdate"}));
}

// ---- Instantiate ----

Object* BuildCell() {
    // This name does not survive instantiation: the instance is named after the last part of the
    // template path, with "(Clone)" added.
    Object* root = Object::Create("Cell");
    Rec* r = root->AddComponent<Rec>();
    r->field = 5;
    // Attached after AddComponent and still called, so the template function runs as part of a
    // build. The hook reports the name, parent and field as Awake finds them.
    r->onAwake = [](Rec* self) {
        Object* p = self->gameObject()->parent();
        g_ev.push_back("awake as " + self->gameObject()->name() + " under " + (p ? p->name() : "-") + " field " +
                       std::to_string(self->field));
    };
    Object::Create("Label", root)->AddComponent<Rec>();
    return root;
}
// Ties the function to the path that Resources::Load is given in the test below; the two strings
// must match.
QM_REGISTER_TEMPLATE("Prefabs/CoreTestCell", &BuildCell);

TEST_F(EngineLifecycle, InstantiateNamesAndParentsBeforeCallbacksAndStartsLater) {
    Object* holder = Object::Create("Holder");
    eng::TemplateRef ref = eng::Resources::Load("Prefabs/CoreTestCell");
    ASSERT_FALSE(ref.empty());
    Object* cell = eng::Resources::Instantiate(ref, holder->transform());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->name(), "CoreTestCell(Clone)");
    EXPECT_EQ(cell->parent(), holder);
    // The final name and the parent are already set when the first Awake runs, and all Awakes come
    // before the OnEnables.
    EXPECT_EQ(g_ev, (Events{"CoreTestCell(Clone).Awake", "awake as CoreTestCell(Clone) under Holder field 5",
                            "Label.Awake", "CoreTestCell(Clone).OnEnable", "Label.OnEnable"}));
    EXPECT_FALSE(cell->GetComponent<Rec>()->started());
    g_ev.clear();
    world.Step();
    EXPECT_EQ(g_ev, (Events{"CoreTestCell(Clone).Start", "Label.Start"}));

    // Each instance is its own object.
    Object* second = eng::Resources::Instantiate(ref);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, cell);
    // Without a parent argument the instance becomes a root object, so the holder still has just
    // the first cell.
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_EQ(holder->childCount(), 1);

    // Under an inactive parent: nothing runs until it is activated.
    g_ev.clear();
    holder->SetActive(false);
    Object* third = eng::Resources::Instantiate(ref, holder->transform());
    // These two events belong to the first cell, which was live under the holder. The third
    // records nothing.
    EXPECT_EQ(g_ev, (Events{"CoreTestCell(Clone).OnDisable", "Label.OnDisable"}));
    EXPECT_FALSE(third->GetComponent<Rec>()->awoken());
}

// ---- Destroy ----

class EngineDestroy : public EngineLifecycle {
protected:
    // P > C > G, each with a Rec.
    void SetUp() override {
        // The base SetUp has to be called by hand, because this override replaces it.
        EngineLifecycle::SetUp();
        p = Make("P");
        c = Make("C", p->gameObject());
        g = Make("G", c->gameObject());
        // Uses up frame 1, so the Start events are out of the way and the next step is frame 2, a
        // number one of the tests relies on.
        world.Step();
        g_ev.clear();
    }
    Rec *p = nullptr, *c = nullptr, *g = nullptr;
};

TEST_F(EngineDestroy, SubtreeIsGoneAtOnceButReadableUntilTheSweep) {
    Rec* bystander = Make("Bystander");
    world.Step();
    g_ev.clear();
    // Handles are taken before the destroy, because the raw pointers dangle after the sweep.
    eng::Ref<Object> P(p->gameObject()), C(c->gameObject()), G(g->gameObject());
    eng::Ref<Rec> gr(g);
    eng::Ref<eng::Transform> ct(c->transform());
    eng::Destroy(P);
    // Existence is false for every handle into the subtree, right away.
    EXPECT_FALSE(P);
    EXPECT_FALSE(C);
    EXPECT_FALSE(G);
    EXPECT_FALSE(gr);
    EXPECT_FALSE(ct);
    EXPECT_TRUE(G == nullptr);
    // A handle tests false at once, but get() still returns the pointer until the sweep. That is
    // how the checks below reach the data of a destroyed object.
    EXPECT_FALSE(G.get()->activeInHierarchy());
    EXPECT_FALSE(g->isActiveAndEnabled());
    EXPECT_TRUE(bystander->isActiveAndEnabled());
    // Searches skip them.
    EXPECT_EQ(Object::Find("C"), nullptr);
    EXPECT_EQ(Object::Find("P/C/G"), nullptr);
    EXPECT_NE(Object::Find("Bystander"), nullptr);
    // The data stays readable until the sweep.
    EXPECT_EQ(C.get()->name(), "C");
    EXPECT_EQ(C.get()->childCount(), 1);
    EXPECT_EQ(C.get()->parent(), P.get());
    EXPECT_EQ(P.get()->child(0), C.get());
    // The two components are the Transform, which each object has, and the Rec.
    EXPECT_EQ(C.get()->components().size(), 2u);
    // Disable at the call, destroy at the sweep.
    EXPECT_EQ(g_ev, (Events{"P.OnDisable", "C.OnDisable", "G.OnDisable"}));
    g_ev.clear();
    world.Step();
    EXPECT_EQ(g_ev, (Events{"P.OnDestroy", "C.OnDestroy", "G.OnDestroy"}));
    // After the sweep the memory is gone and get() returns null, so p, c and g must not be used
    // from here on.
    EXPECT_EQ(P.get(), nullptr);
    EXPECT_EQ(G.get(), nullptr);
    EXPECT_EQ(gr.get(), nullptr);
    // Following an emptied handle throws MissingReference instead of reading through a null
    // pointer.
    EXPECT_THROW(G->name(), eng::MissingReference);
    EXPECT_TRUE(bystander->isActiveAndEnabled());
}

TEST_F(EngineDestroy, DyingObjectsOwnCallbacksReadItsData) {
    // Returns a hook that writes what a dying component can still read into one line. The label
    // sets the disable call apart from the destroy call.
    auto read = [](const char* when) {
        return [when](Rec* self) {
            g_ev.push_back(std::string(when) + " " + self->gameObject()->name() + " tag " + self->gameObject()->tag() +
                           " parent " + self->gameObject()->parent()->name() + " children " +
                           std::to_string(self->gameObject()->childCount()) + " field " + std::to_string(self->field) +
                           " own " + (self->gameObject()->GetComponent<Rec>() == self ? "found" : "lost") + " comps " +
                           std::to_string(self->gameObject()->GetComponents<eng::Component>().size()) +
                           " alive " + (self->IsAlive() ? "yes" : "no") + " in " + StepName(E().currentStep()));
        };
    };
    c->field = 9;
    c->gameObject()->SetTag("Cell");
    c->onDisable = read("disable");
    c->onDestroy = read("destroy");
    p->onUpdate = [this](Rec*) {
        // SetUp used frame 1, so this fires in the next step, in the middle of the updates.
        if (E().frameCount() == 2) eng::Destroy(c->gameObject());
    };
    world.Step();
    // OnDisable runs within the Destroy call, during the updates, and OnDestroy waits for the
    // sweep. Both read the same parent, child and component counts although the object no longer
    // counts as alive.
    EXPECT_EQ(g_ev, (Events{"C.OnDisable", "disable C tag Cell parent P children 1 field 9 own found comps 2 alive no in updates",
                            "G.OnDisable", "C.OnDestroy",
                            "destroy C tag Cell parent P children 1 field 9 own found comps 2 alive no in sweep", "G.OnDestroy"}));
}

TEST_F(EngineDestroy, ChildListsChangeAtTheSweep) {
    Object* holder = p->gameObject();
    Object* cells[3];
    for (int i = 0; i < 3; ++i) cells[i] = Object::Create("Cell" + std::to_string(i), holder);
    // C from SetUp holds index 0, so Cell0, Cell1 and Cell2 are at 1, 2 and 3.
    ASSERT_EQ(holder->childCount(), 4);
    eng::Destroy(cells[1]);
    EXPECT_EQ(holder->childCount(), 4);
    EXPECT_EQ(holder->child(2), cells[1]);
    EXPECT_EQ(holder->transform()->Find("Cell1"), nullptr);  // searches skip it already
    world.Step();
    // Destroy a cell, wait one frame, then index the children.
    ASSERT_EQ(holder->childCount(), 3);
    EXPECT_EQ(holder->child(1)->name(), "Cell0");
    EXPECT_EQ(holder->child(2)->name(), "Cell2");
    // Cell2 moves down from index 3 to 2 when the sweep takes Cell1 out. An index kept across a
    // sweep may point at another child.
    EXPECT_EQ(cells[2]->transform()->GetSiblingIndex(), 2);
}

TEST_F(EngineDestroy, DyingObjectsGetNoUpdateLaterInTheFrame) {
    Rec* a = Make("A");
    Rec* b = Make("B");
    world.Step();
    g_ev.clear();
    b->quiet = false;
    b->lateToo = true;
    // A was made first and updates first, so B is destroyed before its own turn. B records Update
    // and LateUpdate, so a late call would show up in the list.
    a->onUpdate = [b](Rec*) { eng::Destroy(b->gameObject()); };
    world.Step();
    EXPECT_EQ(g_ev, (Events{"B.OnDisable", "B.OnDestroy"}));
}

TEST_F(EngineDestroy, DestroysRequestedDuringTheSweepHappenInThatSweep) {
    Rec* other = Make("Other");
    Rec* third = Make("Third");
    world.Step();
    g_ev.clear();
    eng::Ref<Object> otherRef(other->gameObject()), thirdRef(third->gameObject());
    // Builds a chain: G's OnDestroy destroys Other, whose OnDestroy destroys Third. The sweep must
    // go on until nothing new is waiting, so a single step finishes all of them.
    g->onDestroy = [other](Rec*) { eng::Destroy(other->gameObject()); };
    other->onDestroy = [third](Rec*) { eng::Destroy(third->gameObject()); };
    eng::Destroy(c->gameObject());
    world.Step();
    EXPECT_EQ(g_ev, (Events{"C.OnDisable", "G.OnDisable", "C.OnDestroy", "G.OnDestroy", "Other.OnDisable",
                            "Other.OnDestroy", "Third.OnDisable", "Third.OnDestroy"}));
    EXPECT_EQ(otherRef.get(), nullptr);
    EXPECT_EQ(thirdRef.get(), nullptr);
}

struct TwiceCase {
    const char* label;
    // Gets the parent and its child and destroys them in the order under test. A plain function
    // pointer is enough because the lambdas capture nothing.
    void (*kill)(Rec* p, Rec* c);
};

TEST(EngineDestroyTables, DestroyCallbacksRunExactlyOnce) {
    const TwiceCase cases[] = {
        {"same object twice", [](Rec*, Rec* c) { eng::Destroy(c->gameObject()); eng::Destroy(c->gameObject()); }},
        {"child, then parent", [](Rec* p, Rec* c) { eng::Destroy(c->gameObject()); eng::Destroy(p->gameObject()); }},
        {"parent, then child", [](Rec* p, Rec* c) { eng::Destroy(p->gameObject()); eng::Destroy(c->gameObject()); }},
        {"component, then object", [](Rec*, Rec* c) { eng::Destroy(c); eng::Destroy(c->gameObject()); }},
        {"object, then component", [](Rec*, Rec* c) { eng::Destroy(c->gameObject()); eng::Destroy(c); }},
        {"delayed and at once", [](Rec*, Rec* c) { eng::Destroy(c->gameObject(), 0.01f); eng::Destroy(c->gameObject()); }},
        {"twice delayed", [](Rec*, Rec* c) { eng::Destroy(c->gameObject(), 0.01f); eng::Destroy(c->gameObject(), 0.02f); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        g_ev.clear();
        // Each case needs a new world, since the one before it has lost its objects.
        qmtest::TestWorld w;
        Rec *p = nullptr, *c = nullptr;
        w.Build([&] {
            p = Object::Create("P")->AddComponent<Rec>();
            c = Object::Create("C", p->gameObject())->AddComponent<Rec>();
        });
        w.Step();
        g_ev.clear();
        k.kill(p, c);
        // The longest delay, 0.02 s, is 1.28 frames at 64 frames a second and falls due in the
        // second frame, so four frames cover all cases.
        w.Step(4);
        int disables = 0, destroys = 0;
        for (auto& e : g_ev) {
            // A comparison adds 0 or 1. Just C's events are counted, because P has its own in the
            // cases that destroy it too.
            disables += e == "C.OnDisable";
            destroys += e == "C.OnDestroy";
        }
        EXPECT_EQ(disables, 1);
        EXPECT_EQ(destroys, 1);
        // A repeated destroy is ignored without a log line.
        EXPECT_TRUE(w.log().Lines().empty());
    }
    // The last world was torn down at the end of the loop and may have recorded events, which must
    // not reach the next test.
    g_ev.clear();
}

TEST_F(EngineDestroy, DelayedDestroyIsScheduled) {
    eng::Ref<Object> C(c->gameObject());
    eng::Destroy(C, 0.1f);  // 6.4 frames: due in the 7th frame from now
    world.Step(6);
    EXPECT_TRUE(C);
    EXPECT_TRUE(g_ev.empty());
    // Attached once the six waiting frames are over, to show which step carries out the destroy.
    c->onDisable = [](Rec*) { g_ev.push_back(std::string("disable in ") + StepName(E().currentStep())); };
    world.Step();
    EXPECT_EQ(C.get(), nullptr);
    // The delay runs out in the timer step, and the sweep of that same frame frees the object.
    EXPECT_EQ(g_ev, (Events{"C.OnDisable", "disable in timers", "G.OnDisable", "C.OnDestroy", "G.OnDestroy"}));

    // A scale of 0 holds a delayed destroy: the delay is game time.
    eng::Ref<Rec> d(Make("D"));
    // 0.05 s is 3.2 frames, so it falls due in the fourth counted frame. The ten frames at scale 0
    // do not count: D is alive three frames after the scale returns and gone in the fourth.
    eng::Destroy(d, 0.05f);
    E().SetTimeScale(0.f);
    world.Step(10);
    EXPECT_TRUE(d);
    E().SetTimeScale(1.f);
    world.Step(3);
    EXPECT_TRUE(d);
    world.Step();
    EXPECT_FALSE(d);
}

TEST_F(EngineDestroy, OneComponentGoesAndTheObjectStays) {
    Object* o = c->gameObject();
    // Both Recs sit on one object and record under the name C. The second is not quiet, so a
    // "C.Update" can only come from it.
    Rec* second = o->AddComponent<Rec>();
    second->quiet = false;
    world.Step();
    g_ev.clear();
    eng::Destroy(c);
    EXPECT_EQ(g_ev, Events{"C.OnDisable"});
    EXPECT_EQ(o->GetComponent<Rec>(), second);  // skipped at once
    EXPECT_EQ(o->GetComponents<Rec>().size(), 1u);
    // Transform, the dying Rec and the second one. GetComponents leaves the dying one out, while
    // components() lists what is still held.
    EXPECT_EQ(o->components().size(), 3u);       // still held until the sweep
    EXPECT_TRUE(eng::Ref<Object>(o));
    world.Step();
    // The second Rec updates before the sweep, so its event falls between the first one's
    // OnDisable and OnDestroy.
    EXPECT_EQ(g_ev, (Events{"C.OnDisable", "C.Update", "C.OnDestroy"}));
    EXPECT_EQ(o->components().size(), 2u);
    EXPECT_EQ(o->childCount(), 1);

    // With a delay; and the transform can not go alone.
    eng::Ref<Rec> secondRef(second);
    // Two and a half frames: still there after two, gone in the third.
    eng::Destroy(secondRef, 2.5f / 64.f);
    world.Step(2);
    EXPECT_TRUE(secondRef);
    world.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(o->components().size(), 1u);
    world.log().Clear();
    // The request is refused with one log line and the Transform stays, as the object can not do
    // without it.
    eng::Destroy(o->transform());
    EXPECT_TRUE(eng::Ref<eng::Transform>(o->transform()));
    EXPECT_EQ(world.log().Lines().size(), 1u);
}

TEST_F(EngineDestroy, WhatIsAddedToADyingObjectGoesWithIt) {
    eng::Ref<Object> C(c->gameObject());
    eng::Destroy(C);
    // Drops the OnDisable events of C and G, so what follows shows just the effects of the late
    // additions.
    g_ev.clear();
    // Adding to a dying object still returns a usable pointer, but its handle is false from the
    // start and Awake never runs.
    eng::Ref<Rec> added(C.get()->AddComponent<Rec>());
    eng::Ref<Object> child(Object::Create("Late", C.get()));
    eng::Ref<Rec> childRec(child.get()->AddComponent<Rec>());
    EXPECT_FALSE(added);
    EXPECT_FALSE(child.get()->activeInHierarchy());
    EXPECT_FALSE(childRec.get()->isActiveAndEnabled());
    world.Step();
    EXPECT_EQ(g_ev, (Events{"C.OnDestroy", "G.OnDestroy"}));  // nothing for what never woke
    EXPECT_EQ(added.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);
    EXPECT_EQ(p->gameObject()->childCount(), 0);
}

struct MoveOutCase {
    const char* label;
    void (*move)(Object* child, Object* bystander);
};

// Destroy marks the whole subtree at the call; a disable callback that moves a child out does not save
// it, and the sweep frees it where it is.
TEST(EngineDestroyTables, AChildMovedOutOfADyingParentIsSweptWhereItIs) {
    const MoveOutCase cases[] = {
        {"under a living object", [](Object* child, Object* bystander) { child->transform()->SetParent(bystander->transform()); }},
        {"to the root", [](Object* child, Object*) { child->transform()->SetParent(nullptr); }},
    };
    for (const auto& m : cases) {
        SCOPED_TRACE(m.label);
        g_ev.clear();
        qmtest::TestWorld w;
        Rec *c = nullptr, *g = nullptr;
        Object* bystander = nullptr;
        w.Build([&] {
            c = Object::Create("C")->AddComponent<Rec>();
            g = Object::Create("G", c->gameObject())->AddComponent<Rec>();
            bystander = Object::Create("B");
        });
        w.Step();
        g_ev.clear();
        eng::Ref<Object> G(g->gameObject());
        // Runs inside the Destroy call, when C is already disabled and G, its first child, is not
        // yet. The function pointer is copied into the hook, so the hook does not depend on the
        // loop variable.
        c->onDisable = [mv = m.move, bystander](Rec* self) { mv(self->gameObject()->child(0), bystander); };
        eng::Destroy(c->gameObject());
        EXPECT_FALSE(G);
        w.Step();
        // G still gets its OnDisable right after C's, although it has left C by then: the set of
        // dying objects was fixed at the call.
        EXPECT_EQ(g_ev, (Events{"C.OnDisable", "G.OnDisable", "C.OnDestroy", "G.OnDestroy"}));
        EXPECT_EQ(G.get(), nullptr);
        // The sweep takes G out of the list it has moved to. The root list below shows the same
        // for the other case.
        EXPECT_EQ(bystander->childCount(), 0);
        EXPECT_EQ(E().RootObjects(), std::vector<Object*>{bystander});
    }
    g_ev.clear();
}

TEST_F(EngineDestroy, NeverAwokenComponentsGetNoDestroyCallback) {
    Object* off = nullptr;
    world.Build([&] {
        off = Object::Create("Off");
        off->AddComponent<Rec>();
        // Off before the build ends, so Awake never runs. OnDestroy is the counterpart of Awake,
        // and without the one the other is left out as well.
        off->SetActive(false);
    });
    eng::Destroy(off);
    world.Step();
    EXPECT_TRUE(g_ev.empty());
}

}  // namespace
