/*
 * Builds a one-component world, steps it three frames and sends messages by name, checking that
 * Update ran once per frame and that the handlers bound in Bind receive calls both with an
 * argument and without (5 + 1 = 6 hits).
 */
#include "support/TestWorld.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace {
class Counter : public eng::Component {
    QM_COMPONENT(Counter, eng::Component)
public:
    static void Bind(eng::ClassBinder<Counter>& b) { b.Method("Hit", &Counter::Hit).Method("Add", &Counter::Add); }
    void Hit() { ++hits; }
    void Add(int n) { hits += n; }
    void Update() override { ++updates; }
    int hits = 0, updates = 0;
};
}  // namespace

TEST(EngineSmoke, BuildsStepsAndDelivers) {
    qmtest::TestWorld w;
    Counter* c = nullptr;
    w.Build([&] { c = eng::Object::Create("A")->AddComponent<Counter>(); });
    w.Step(3);
    EXPECT_EQ(c->updates, 3);
    c->gameObject()->SendMessage("Add", 5);
    c->gameObject()->SendMessage("Hit");
    EXPECT_EQ(c->hits, 6);
}
