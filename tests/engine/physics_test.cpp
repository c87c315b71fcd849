// Physics for the world-space UI: box overlap and ray maths, raycasts (nearest, length, layer mask, what
// is skipped), and trigger enter/exit (order within a frame, silent ends, re-entering, changes made by
// the callbacks themselves, scene unload).
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "support/TestWorld.h"

namespace {

using eng::BoxCollider;
using eng::Collider;
using eng::Object;
using eng::OrientedBox;
using eng::Physics;
using eng::PhysicsService;
using eng::Quaternion;
using eng::Ray;
using eng::RaycastHit;
using eng::Vector3;
using Calls = std::vector<std::string>;

Calls g_calls;

// Writes "<label> enter|exit <other object>" for every trigger call it gets.
class Recorder : public eng::Component {
    QM_COMPONENT(Recorder, eng::Component)
public:
    std::string label;  // empty: the object's name
    std::function<void(Collider*)> onEnter, onExit;

    void OnTriggerEnter(Collider* other) override {
        Note("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override {
        Note("exit", other);
        if (onExit) onExit(other);
    }

private:
    void Note(const char* what, Collider* other) {
        g_calls.push_back((label.empty() ? name() : label) + " " + what + " " + other->name());
    }
};

// An object with a recorder and a box collider at a world position.
BoxCollider* MakeBox(const std::string& name, Vector3 position, Vector3 size = Vector3(1, 1, 1),
                     bool trigger = false, Object* parent = nullptr) {
    Object* o = Object::Create(name, parent);
    o->transform()->SetPosition(position);
    o->AddComponent<Recorder>();
    auto* box = o->AddComponent<BoxCollider>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
}

std::string HitName(const RaycastHit& h) { return h.gameObject ? h.gameObject->name() : std::string("none"); }

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

OrientedBox Cube(Vector3 center, Vector3 half) {
    OrientedBox b;
    b.center = center;
    b.halfExtents = half;
    return b;
}

class PhysicsTest : public qmtest::WorldTest {
protected:
    PhysicsTest() { g_calls.clear(); }
    PhysicsService& Service() { return world.engine().Service<PhysicsService>(); }
    // The calls of one frame.
    Calls StepCalls() {
        g_calls.clear();
        world.Step();
        return g_calls;
    }
};
class PhysicsRaycast : public PhysicsTest {};
class PhysicsTriggers : public PhysicsTest {};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Box maths

TEST(PhysicsBox, OverlapCases) {
    const float r = std::sqrt(0.5f);
    // A thin rod along (1,-1,0), turned 30 degrees about its own axis, beside the cube's edge at x=y=1:
    // only the edge-edge axis tells the two apart.
    auto rod = [r](float c) {
        OrientedBox b;
        b.center = {c, c, 0};
        const Vector3 u{r, -r, 0}, n{r, r, 0}, z{0, 0, 1};
        const float cs = std::cos(eng::Mathf::PI / 6), sn = std::sin(eng::Mathf::PI / 6);
        b.axis[0] = u;
        b.axis[1] = n * cs + z * sn;
        b.axis[2] = n * -sn + z * cs;
        b.halfExtents = {5, 0.1f, 0.1f};
        return b;
    };
    OrientedBox turned = Cube({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    turned.axis[0] = {r, 0, -r};
    turned.axis[2] = {r, 0, r};
    struct Case {
        const char* what;
        OrientedBox a, b;
        bool overlap;
    } cases[] = {
        {"apart", Cube({0, 0, 0}, {0.5f, 0.5f, 0.5f}), Cube({1.01f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"faces touch", Cube({0, 0, 0}, {0.5f, 0.5f, 0.5f}), Cube({1, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"touch far out", Cube({1000, 0, 0}, {0.5f, 0.5f, 0.5f}), Cube({1001, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"apart far out", Cube({1000, 0, 0}, {0.5f, 0.5f, 0.5f}), Cube({1001.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"one inside the other", Cube({0, 0, 0}, {2, 2, 2}), Cube({0.3f, 0, 0}, {0.1f, 0.1f, 0.1f}), true},
        // The turned cube reaches 0.707 along x; its corner is what touches.
        {"turned corner in", turned, Cube({1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        {"turned corner short", turned, Cube({1.25f, 0, 0}, {0.5f, 0.5f, 0.5f}), false},
        {"edges cross", Cube({0, 0, 0}, {1, 1, 1}), rod(1.05f), true},
        {"edges pass by", Cube({0, 0, 0}, {1, 1, 1}), rod(1.2f), false},
        {"flat on flat, same plane", Cube({0, 0, 0}, {0.5f, 0.5f, 0}), Cube({0.9f, 0, 0}, {0.5f, 0.5f, 0}), true},
        {"flat on flat, parallel planes", Cube({0, 0, 0}, {0.5f, 0.5f, 0}), Cube({0, 0, 0.01f}, {0.5f, 0.5f, 0}), false},
        {"flat through flat", Cube({0, 0, 0}, {0.5f, 0.5f, 0}), Cube({0, 0, 0}, {0, 0.5f, 0.5f}), true},
        {"flat against a box face", Cube({0, 0, 0.5f}, {0.5f, 0.5f, 0}), Cube({0, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlap) << c.what;
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlap) << c.what << " (swapped)";
    }
}

// ---------------------------------------------------------------------------------------------------
// Raycasts

TEST_F(PhysicsRaycast, NearestWithinLengthAndLayerMask) {
    MakeBox("near", {0, 0, 5});
    MakeBox("mid", {0, 0, 10})->gameObject()->SetLayer(3);
    MakeBox("far", {0, 0, 15})->gameObject()->SetLayer(31);
    MakeBox("odd layer", {0, 0, 2})->gameObject()->SetLayer(40);  // outside 0..31: in no mask
    const Ray ray({0, 0, 0}, {0, 0, 1});
    struct Case {
        float length;
        int mask;
        const char* want;
        float distance;
    } cases[] = {
        {eng::Mathf::Infinity, ~0, "near", 4.5f},
        {4.5f, ~0, "near", 4.5f},  // just reaching the face counts
        {4.49f, ~0, "none", 0},
        {100, ~1, "mid", 9.5f},
        {100, static_cast<int>(1u << 31), "far", 14.5f},
        {100, 0, "none", 0},
        {-1, ~0, "none", 0},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        hit.distance = 99;  // a miss resets it
        bool got = Physics::Raycast(ray, hit, c.length, c.mask);
        EXPECT_EQ(got, std::string(c.want) != "none") << c.want << " " << c.length << " " << c.mask;
        EXPECT_EQ(HitName(hit), c.want) << c.length << " " << c.mask;
        EXPECT_FLOAT_EQ(hit.distance, c.distance) << c.want;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    ExpectNear(hit.point, {0, 0, 4.5f});
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_TRUE(hit.collider == eng::Ref<eng::Component>(hit.gameObject->GetComponent<BoxCollider>()));

    std::vector<RaycastHit> all = Physics::RaycastAll(ray, 100, ~(1 << 3));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(HitName(all[0]), "near");
    EXPECT_EQ(HitName(all[1]), "far");
}

TEST_F(PhysicsRaycast, TiesGoToTheOlderCollider) {
    MakeBox("older", {0, 0, 5});
    MakeBox("younger", {0, 0, 5});
    const Ray ray({0, 0, 0}, {0, 0, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(HitName(hit), "older");
    std::vector<RaycastHit> all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(HitName(all[0]), "older");
    EXPECT_EQ(HitName(all[1]), "younger");
}

TEST_F(PhysicsRaycast, SkipsCollidersThatAreNotLive) {
    struct Case {
        const char* what;
        std::function<void(BoxCollider*)> off;
        std::function<void(BoxCollider*)> on;  // null: gone for good
    } cases[] = {
        {"collider disabled", [](BoxCollider* b) { b->SetEnabled(false); }, [](BoxCollider* b) { b->SetEnabled(true); }},
        {"object inactive", [](BoxCollider* b) { b->gameObject()->SetActive(false); },
         [](BoxCollider* b) { b->gameObject()->SetActive(true); }},
        {"parent inactive", [](BoxCollider* b) { b->gameObject()->parent()->SetActive(false); },
         [](BoxCollider* b) { b->gameObject()->parent()->SetActive(true); }},
        {"object destroyed", [](BoxCollider* b) { eng::Destroy(b->gameObject()); }, nullptr},
        {"collider destroyed", [](BoxCollider* b) { eng::Destroy(b); }, nullptr},
    };
    const Ray ray({0, 0, 0}, {0, 0, 1});
    for (const Case& c : cases) {
        Object* parent = Object::Create("parent");
        BoxCollider* front = MakeBox("front", {0, 0, 5}, {1, 1, 1}, false, parent);
        BoxCollider* back = MakeBox("back", {0, 0, 8});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(ray, hit));
        EXPECT_EQ(HitName(hit), "front") << c.what;
        c.off(front);
        Physics::Raycast(ray, hit);
        EXPECT_EQ(HitName(hit), "back") << c.what << ", same frame";
        world.Step();
        Physics::Raycast(ray, hit);
        EXPECT_EQ(HitName(hit), "back") << c.what << ", next frame";
        if (c.on) {
            c.on(front);
            Physics::Raycast(ray, hit);
            EXPECT_EQ(HitName(hit), "front") << c.what << ", live again";
        }
        eng::Destroy(parent);
        eng::Destroy(back->gameObject());
        world.Step();
    }

    // A loaded template's colliders never take part.
    eng::Resources::RegisterTemplate("Physics/TestBlock", [] { return MakeBox("template", {0, 0, 1})->gameObject(); });
    ASSERT_NE(eng::Resources::Asset(eng::Resources::Load("Physics/TestBlock")), nullptr);
    MakeBox("real", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(HitName(hit), "real");
}

TEST_F(PhysicsRaycast, HitsTriggersAndRaysStartingInside) {
    MakeBox("button", {0, 0, 5}, {2, 2, 2}, /*trigger=*/true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(HitName(hit), "button");
    EXPECT_FLOAT_EQ(hit.distance, 4);

    const Ray inside({0.5f, 0, 5}, {0, 1, 0});
    ASSERT_TRUE(Physics::Raycast(inside, hit));
    EXPECT_EQ(hit.distance, 0.f);
    ExpectNear(hit.point, inside.origin);
    ExpectNear(hit.normal, {0, -1, 0});
    // On the face counts as inside.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 4}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.distance, 0.f);
}

TEST_F(PhysicsRaycast, FollowsRotationScaleAndCentre) {
    const float r = std::sqrt(0.5f);
    struct Case {
        const char* what;
        Vector3 euler, scale, center;
        bool parentScale;  // scaled through the parent (lossy scale) or on the object itself
        Ray ray;
        bool hits;
        float distance;
        Vector3 normal;
    } cases[] = {
        // Turned 45 degrees about y and stretched along its own x: the ray along x enters the z face.
        {"turned and stretched", {0, 45, 0}, {2, 1, 1}, {0, 0, 0}, false, Ray({-5, 0, 0}, {1, 0, 0}), true,
         5 - 0.5f / r, {-r, 0, -r}},
        {"stretched reaches", {0, 0, 0}, {2, 1, 1}, {0, 0, 0}, true, Ray({0.9f, 0, -5}, {0, 0, 1}), true, 4.5f, {0, 0, -1}},
        {"mirrored reaches", {0, 0, 0}, {-2, 1, 1}, {0, 0, 0}, false, Ray({0.9f, 0, -5}, {0, 0, 1}), true, 4.5f, {0, 0, -1}},
        {"squashed misses", {0, 0, 0}, {1, 0.5f, 1}, {0, 0, 0}, true, Ray({0, 0.3f, -5}, {0, 0, 1}), false, 0, {}},
        // The centre is in local space: scaled with the object.
        {"scaled centre", {0, 0, 0}, {2, 1, 1}, {1, 0, 0}, true, Ray({2.9f, 0, -5}, {0, 0, 1}), true, 4.5f, {0, 0, -1}},
        {"turned centre", {0, 90, 0}, {1, 1, 1}, {0, 0, 3}, false, Ray({3, 0, -5}, {0, 0, 1}), true, 4.5f, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        Object* parent = Object::Create("parent");
        BoxCollider* box = MakeBox("box", {0, 0, 0}, {1, 1, 1}, false, parent);
        (c.parentScale ? parent : box->gameObject())->transform()->SetLocalScale(c.scale);
        box->transform()->SetLocalEulerAngles(c.euler);
        box->center = c.center;
        RaycastHit hit;
        ASSERT_EQ(Physics::Raycast(c.ray, hit), c.hits) << c.what;
        if (c.hits) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
            ExpectNear(hit.normal, c.normal);
            ExpectNear(hit.point, c.ray.GetPoint(c.distance));
        }
        eng::Destroy(parent);
        world.Step();
    }
}

TEST_F(PhysicsRaycast, FlatBoxesStopRays) {
    MakeBox("panel", {0, 0, 5}, {1, 1, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.4f, -0.4f, 0}, {0, 0, 1}), hit));
    EXPECT_FLOAT_EQ(hit.distance, 5);
    ExpectNear(hit.normal, {0, 0, -1});
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, -1}), hit));  // from behind
    ExpectNear(hit.normal, {0, 0, 1});
    ASSERT_TRUE(Physics::Raycast(Ray({-3, 0, 5}, {1, 0, 0}), hit));  // along its plane
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_FALSE(Physics::Raycast(Ray({-3, 0, 5.01f}, {1, 0, 0}), hit));
    EXPECT_FALSE(Physics::Raycast(Ray({0.6f, 0, 0}, {0, 0, 1}), hit));
}

TEST_F(PhysicsRaycast, UnusableRaysLogAndMiss) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), hit));  // no colliders yet
    EXPECT_EQ(world.log().Count("the ray has no direction"), 1);

    MakeBox("box", {0, 0, 5});
    const float nan = std::nanf("");
    Ray zero({0, 0, 0}, {0, 0, 0}), notFinite;
    notFinite.origin = {nan, 0, 0};
    EXPECT_FALSE(Physics::Raycast(zero, hit));
    EXPECT_FALSE(Physics::Raycast(notFinite, hit));
    EXPECT_TRUE(Physics::RaycastAll(zero).empty());
    EXPECT_EQ(world.log().Count("the ray has no direction"), 3);
    EXPECT_EQ(world.log().Count("the ray is not finite"), 1);
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, nan));

    // A direction set by hand need not be unit: distances stay in world units.
    Ray longer;
    longer.direction = {0, 0, 2};
    ASSERT_TRUE(Physics::Raycast(longer, hit, 4.5f));
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
}

// ---------------------------------------------------------------------------------------------------
// Triggers

TEST_F(PhysicsTriggers, MovingToTheNextButtonExitsBeforeItEnters) {
    // Buttons are triggers; the pointer is a plain box made after them.
    BoxCollider* a = MakeBox("A", {0, 0, 0}, {1, 1, 0}, true);
    a->gameObject()->AddComponent<Recorder>()->label = "A2";
    auto* off = a->gameObject()->AddComponent<Recorder>();
    off->label = "A3";
    off->SetEnabled(false);  // disabled components get no calls
    BoxCollider* b = MakeBox("B", {1.2f, 0, 0}, {1, 1, 0}, true);
    BoxCollider* p = MakeBox("P", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    MakeBox("plain", {0, 0, 0.09f}, {0.1f, 0.1f, 0.1f});  // on the pointer, off A: plain pairs never report

    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "A2 enter P", "P enter A"}));
    EXPECT_TRUE(Service().Touching(a, p));
    EXPECT_TRUE(StepCalls().empty());

    p->transform()->SetPosition({1.2f, 0, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A exit P", "A2 exit P", "P exit A", "B enter P", "P enter B"}));
    EXPECT_FALSE(Service().Touching(a, p));
    EXPECT_TRUE(Service().Touching(p, b));

    // Wide enough to straddle both: only the new pair enters; then both exit, in creation order.
    p->size = {0.5f, 0.1f, 0.1f};
    p->transform()->SetPosition({0.6f, 0, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "A2 enter P", "P enter A"}));
    p->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A exit P", "A2 exit P", "P exit A", "B exit P", "P exit B"}));
}

TEST_F(PhysicsTriggers, NotLiveEndsSilentlyAndLiveAgainEnters) {
    const Calls enterAP{"A enter P", "P enter A"};
    // A collider made after the pointer: the pointer's object is called first.
    const Calls enterPA{"P enter A", "A enter P"};
    auto box = [](Object* o) { return o->GetComponent<BoxCollider>(); };
    struct Case {
        const char* what;
        std::function<void(Object* button, BoxCollider* p)> off, on;
        Calls again;  // the calls at the step after `on`
    } cases[] = {
        {"button disabled", [&](Object* a, BoxCollider*) { box(a)->SetEnabled(false); },
         [&](Object* a, BoxCollider*) { box(a)->SetEnabled(true); }, enterAP},
        {"pointer disabled", [](Object*, BoxCollider* p) { p->SetEnabled(false); },
         [](Object*, BoxCollider* p) { p->SetEnabled(true); }, enterAP},
        {"pointer inactive", [](Object*, BoxCollider* p) { p->gameObject()->SetActive(false); },
         [](Object*, BoxCollider* p) { p->gameObject()->SetActive(true); }, enterAP},
        {"button's parent inactive", [](Object* a, BoxCollider*) { a->parent()->SetActive(false); },
         [](Object* a, BoxCollider*) { a->parent()->SetActive(true); }, enterAP},
        {"button moved away while off",
         [](Object* a, BoxCollider*) {
             a->SetActive(false);
             a->transform()->SetPosition({9, 0, 0});
         },
         [](Object* a, BoxCollider*) { a->SetActive(true); }, {}},
        {"button destroyed", [](Object* a, BoxCollider*) { eng::Destroy(a); },
         [](Object*, BoxCollider*) { MakeBox("A", {0, 0, 0}, {1, 1, 0}, true); }, enterPA},
        {"button's collider destroyed", [&](Object* a, BoxCollider*) { eng::Destroy(box(a)); },
         [](Object* a, BoxCollider*) { a->AddComponent<BoxCollider>()->isTrigger = true; }, enterPA},
    };
    for (const Case& c : cases) {
        Object* parent = Object::Create("parent");
        BoxCollider* a = MakeBox("A", {0, 0, 0}, {1, 1, 0}, true, parent);
        BoxCollider* p = MakeBox("P", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
        eng::Ref<Object> button(a->gameObject());
        EXPECT_EQ(StepCalls(), enterAP) << c.what;
        c.off(button.get(), p);
        EXPECT_FALSE(Service().Touching(a, p)) << c.what;
        EXPECT_TRUE(StepCalls().empty()) << c.what << ": no exit";
        EXPECT_TRUE(StepCalls().empty()) << c.what;
        c.on(button.live(), p);
        EXPECT_EQ(StepCalls(), c.again) << c.what;
        // Off and on again between two steps still ends the pair: it enters anew.
        if (Object* now = Object::Find("A"); now && !c.again.empty()) {
            box(now)->SetEnabled(false);
            box(now)->SetEnabled(true);
            EXPECT_EQ(StepCalls(), c.again) << c.what << ", toggled";
        }
        if (Object* rest = Object::Find("A")) eng::Destroy(rest);
        eng::Destroy(parent);
        eng::Destroy(p->gameObject());
        EXPECT_TRUE(StepCalls().empty()) << c.what;
    }
}

TEST_F(PhysicsTriggers, CallbacksThatEndPairsStopTheirRemainingCalls) {
    BoxCollider* a = MakeBox("A", {0, 0, 0}, {1, 1, 0}, true);
    BoxCollider* b = MakeBox("B", {1, 0, 0}, {1, 1, 0}, true);  // touches A
    BoxCollider* p = MakeBox("P", {0.5f, 0, 0}, {0.1f, 0.1f, 0.1f});
    a->gameObject()->AddComponent<Recorder>()->label = "A2";
    Recorder* ra = a->gameObject()->GetComponent<Recorder>();
    Recorder* rp = p->gameObject()->GetComponent<Recorder>();
    // A's first call about the pointer turns the pointer off: the rest of (A, P), A2's call included,
    // and all of (B, P) go.
    ra->onEnter = [&](Collider* other) {
        if (other == p) p->SetEnabled(false);
    };
    EXPECT_EQ(StepCalls(), (Calls{"A enter B", "A2 enter B", "B enter A", "A enter P"}));
    EXPECT_FALSE(Service().Touching(a, p));
    EXPECT_FALSE(Service().Touching(b, p));
    // Back on: both pairs enter at the next step.
    ra->onEnter = nullptr;
    p->SetEnabled(true);
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "A2 enter P", "P enter A", "B enter P", "P enter B"}));

    // Moving off both: A's exit callback destroys B, so B's exit is silent.
    ra->onExit = [&](Collider* other) {
        if (other == p) eng::Destroy(b->gameObject());
    };
    p->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A exit P", "A2 exit P", "P exit A"}));
    ra->onExit = nullptr;

    // Off and on inside the step ends the pointer's pairs, the one with C still to come included;
    // live again, it enters both at the next step.
    MakeBox("C", {0, 0, 0.05f}, {1, 1, 0}, true);  // on the pointer's front face, apart from A
    bool toggle = true;
    rp->onEnter = [&](Collider*) {
        if (!std::exchange(toggle, false)) return;
        p->gameObject()->SetActive(false);
        p->gameObject()->SetActive(true);
    };
    p->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "A2 enter P", "P enter A"}));
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "A2 enter P", "P enter A", "P enter C", "C enter P"}));
    EXPECT_TRUE(StepCalls().empty());
}

TEST_F(PhysicsTriggers, FlatButtonsOnACanvasTrigger) {
    // Buttons on a canvas are flat; so is a pointer drawn on it.
    Object* canvas = Object::Create("canvas");
    canvas->transform()->SetPosition({0, 0, 3});
    canvas->transform()->SetEulerAngles({0, 30, 0});
    canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    BoxCollider* a = MakeBox("A", {0, 0, 0}, {100, 40, 0}, true, canvas);
    a->transform()->SetLocalPosition({-60, 0, 0});
    BoxCollider* p = MakeBox("P", {0, 0, 0}, {4, 4, 0}, false, canvas);
    p->transform()->SetLocalPosition({-30, 10, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "P enter A"}));
    p->transform()->SetLocalPosition({30, 10, 0});
    EXPECT_EQ(StepCalls(), (Calls{"A exit P", "P exit A"}));

    // And a ray from the camera stops at the button.
    RaycastHit hit;
    Vector3 target = a->transform()->position();
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, target), hit));
    EXPECT_EQ(HitName(hit), "A");
    EXPECT_NEAR(hit.distance, target.Magnitude(), 1e-4f);
}

TEST_F(PhysicsTriggers, SceneUnloadForgetsPairsWithoutExits) {
    static const bool registered = eng::Scenes::Register("PhysicsTestScene", 9601, [] {
        MakeBox("A", {0, 0, 0}, {1, 1, 0}, true);
        MakeBox("P", {0, 0, 0}, {0.1f, 0.1f, 0.1f});
    });
    ASSERT_TRUE(registered);
    ASSERT_TRUE(world.engine().LoadSceneNow("PhysicsTestScene"));
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "P enter A"}));
    world.engine().RequestSceneLoad("PhysicsTestScene");
    EXPECT_TRUE(StepCalls().empty());  // the old pair ends at the load, with no exit
    // The new scene's boxes are new pairs.
    EXPECT_EQ(StepCalls(), (Calls{"A enter P", "P enter A"}));
}
