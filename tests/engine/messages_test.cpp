// Named messages: how an argument meets a handler's parameter, which components receive a message, the
// handler table along the class hierarchy, and routine handlers started by name.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using eng::Value;

// Entries stand in order of delivery. Tests compare the whole list, so a surplus, missing or
// misplaced call fails.
std::vector<std::string> g_calls;  // global: engine teardown may still call in

eng::Engine& E() { return eng::Engine::Current(); }

// Recorded as its number, so Off, On and Auto show up as 0, 1 and 2.
enum class Mode { Off, On, Auto };

// Receiver with one handler for each parameter type under test. Each handler records the type it
// was called with and the value that arrived, so the list shows which conversion took place.
class Sink : public eng::Component {
    QM_COMPONENT(Sink, eng::Component)
public:
    // Ties the text names used by SendMessage and StartCoroutine to member functions. The name is
    // a separate string and needn't match the function, as DerivedSink shows.
    static void Bind(eng::ClassBinder<Sink>& b) {
        b.Method("NoArg", &Sink::NoArg)
            .Method("TakeBool", &Sink::TakeBool)
            .Method("TakeInt", &Sink::TakeInt)
            .Method("TakeFloat", &Sink::TakeFloat)
            .Method("TakeDouble", &Sink::TakeDouble)
            .Method("TakeString", &Sink::TakeString)
            .Method("TakeEnum", &Sink::TakeEnum)
            .Method("TakeObject", &Sink::TakeObject)
            .Method("TakeTransform", &Sink::TakeTransform)
            .Method("TakeTransformRef", &Sink::TakeTransformRef)
            .Method("TakeRect", &Sink::TakeRect)
            .Method("Run", &Sink::Run)
            .Method("Shared", &Sink::Shared)
            .Method("Throw", &Sink::Throw);
    }
    void NoArg() { Note("NoArg"); }
    void TakeBool(bool v) { Note(v ? "bool true" : "bool false"); }
    void TakeInt(int v) { Note("int " + std::to_string(v)); }
    // std::to_string prints six decimals, hence expected texts such as "float 2.500000".
    void TakeFloat(float v) { Note("float " + std::to_string(v)); }
    void TakeDouble(double v) { Note("double " + std::to_string(v)); }
    void TakeString(const std::string& v) { Note("string " + v); }
    void TakeEnum(Mode m) { Note("enum " + std::to_string(static_cast<int>(m))); }
    // Null is recorded as a word instead of being dereferenced, so a wrongly delivered null shows
    // as a failed comparison, not a crash.
    void TakeObject(Object* o) { Note("object " + (o ? o->name() : std::string("null"))); }
    void TakeTransform(eng::Transform* t) { Note("transform " + (t ? t->gameObject()->name() : std::string("null"))); }
    void TakeTransformRef(eng::Ref<eng::Transform> t) { Note("transform ref " + (t ? t->gameObject()->name() : std::string("null"))); }
    void TakeRect(eng::RectTransform* t) { Note("rect " + (t ? t->gameObject()->name() : std::string("null"))); }
    void Shared() { Note("Sink.Shared"); }
    void Throw() {
        // Noted before the throw, so the list proves that the handler was entered even though it
        // never returns normally.
        Note("Throw");
        throw std::runtime_error("handler boom");
    }

    // Two steps a frame apart; the first runs inside the call that starts it.
    eng::Routine Run(int n) {
        Note("Run " + std::to_string(n) + " first");
        // Control goes back to the starter here, and the rest runs in a later world step. n is
        // taken by value, so it lives in the coroutine and is still valid then.
        co_await eng::NextFrame();
        Note("Run " + std::to_string(n) + " second");
    }

    // The tag goes in front of the text and tells apart several receivers on one object. It is
    // empty unless a test sets it.
    void Note(const std::string& what) { g_calls.push_back(tag + what); }
    std::string tag;
};

// Inherits Sink's handlers, replaces one by name and adds its own.
class DerivedSink : public Sink {
    QM_COMPONENT(DerivedSink, Sink)
public:
    static void Bind(eng::ClassBinder<DerivedSink>& b) {
        // Lists just what differs from Sink. MyShared isn't a virtual override: it takes over
        // because it is bound under the same name, "Shared".
        b.Method("Shared", &DerivedSink::MyShared).Method("OnlyDerived", &DerivedSink::OnlyDerived);
    }
    void MyShared() { Note("DerivedSink.Shared"); }
    void OnlyDerived() { Note("OnlyDerived"); }
};

// No handlers at all.
class Mute : public eng::Component {
    // Serves as a component of an unrelated class for the argument rules, and leaves its object
    // without a receiver.
    QM_COMPONENT(Mute, eng::Component)
};

// Destroys another receiver of the same message.
class Killer : public eng::Component {
    QM_COMPONENT(Killer, eng::Component)
public:
    static void Bind(eng::ClassBinder<Killer>& b) { b.Method("NoArg", &Killer::NoArg); }
    // Runs in the middle of a delivery, so the victim dies while the same message is still on its
    // way to it. Set victim before sending.
    void NoArg() { eng::Destroy(victim); }
    Sink* victim = nullptr;
};

// Gives each test a fresh world with a Sink on Target, a UI object for its RectTransform, and an
// object whose added component has no handlers.
class EngineMessages : public qmtest::WorldTest {
protected:
    void SetUp() override {
        // The list is global and outlives the fixture, so calls from the previous test, teardown
        // included, have to be dropped first.
        g_calls.clear();
        world.Build([&] {
            target = Object::Create("Target");
            sink = target->AddComponent<Sink>();
            ui = Object::CreateUI("Panel");
            plain = Object::Create("Plain");
            mute = plain->AddComponent<Mute>();
        });
        // Cleared last, so that the line counts in the tests cover just what they cause
        // themselves.
        world.log().Clear();
    }

public:
    // Public because the argument lambdas reach these through an EngineMessages reference; the
    // class TEST_F derives couldn't use protected members that way.
    Object* target = nullptr;
    Sink* sink = nullptr;
    Object* ui = nullptr;
    Object* plain = nullptr;
    Mute* mute = nullptr;
};

struct ArgCase {
    const char* method;
    // A function instead of a ready value, because some arguments are handles to objects of the
    // running fixture.
    std::function<Value(EngineMessages&)> arg;
    const char* expect;  // the recorded call; null = not called, one log line
};

TEST_F(EngineMessages, ArgumentRules) {
    // Wraps a constant in the function form that ArgCase needs; the value is captured by copy.
    auto v = [](Value x) { return [x](EngineMessages&) { return x; }; };
    auto uiRect = [](EngineMessages& f) { return eng::MakeValue(f.ui->rectTransform()); };
    auto plainTransform = [](EngineMessages& f) { return eng::MakeValue(f.plain->transform()); };
    auto muteComp = [](EngineMessages& f) { return eng::MakeValue(f.mute); };
    auto plainObject = [](EngineMessages& f) { return eng::MakeValue(f.plain); };
    // The match is by exact kind with few exceptions: int widens to float and to an enum, and a
    // component handle fits a parameter of its base class. What C++ itself would convert, such as
    // float to double, int to double or bool to int, is refused.
    const ArgCase cases[] = {
        // A handler without a parameter accepts and ignores any argument.
        {"NoArg", v(Value{}), "NoArg"},
        {"NoArg", v(7), "NoArg"},
        {"NoArg", v(std::string("x")), "NoArg"},
        {"NoArg", plainObject, "NoArg"},
        // Exact matches.
        {"TakeBool", v(true), "bool true"},
        {"TakeInt", v(3), "int 3"},
        {"TakeFloat", v(2.5f), "float 2.500000"},
        {"TakeDouble", v(0.25), "double 0.250000"},
        {"TakeString", v(std::string("hi")), "string hi"},
        {"TakeObject", plainObject, "object Plain"},
        // The widenings the rules allow.
        {"TakeFloat", v(2), "float 2.000000"},
        {"TakeEnum", v(2), "enum 2"},
        {"TakeEnum", [](EngineMessages&) { return eng::MakeValue(Mode::On); }, "enum 1"},
        // A component handle whose class is the parameter's or derives from it.
        {"TakeTransform", uiRect, "transform Panel"},
        {"TakeTransform", plainTransform, "transform Plain"},
        {"TakeTransformRef", uiRect, "transform ref Panel"},
        {"TakeRect", uiRect, "rect Panel"},
        // Every other mismatch logs and does not call.
        {"TakeInt", v(Value{}), nullptr},
        {"TakeInt", v(3.5f), nullptr},
        {"TakeInt", v(true), nullptr},
        {"TakeInt", v(std::string("3")), nullptr},
        {"TakeBool", v(1), nullptr},
        {"TakeDouble", v(2), nullptr},
        {"TakeDouble", v(2.5f), nullptr},
        {"TakeFloat", v(0.5), nullptr},
        {"TakeEnum", v(1.f), nullptr},
        {"TakeString", v(5), nullptr},
        {"TakeRect", plainTransform, nullptr},  // a base class where the derived one is asked
        {"TakeTransform", muteComp, nullptr},
        {"TakeTransform", plainObject, nullptr},
        {"TakeObject", plainTransform, nullptr},
    };
    for (const auto& c : cases) {
        Value arg = c.arg(*this);
        SCOPED_TRACE(std::string(c.method) + " with " + eng::ValueKindName(arg));
        // Both records are emptied for each row, since one fixture serves the whole table.
        g_calls.clear();
        world.log().Clear();
        target->SendMessage(c.method, arg);
        if (c.expect) {
            // Target holds one Sink, so an accepted argument gives exactly one call and a silent
            // log.
            EXPECT_EQ(g_calls, std::vector<std::string>{c.expect});
            EXPECT_TRUE(world.log().Lines().empty());
        } else {
            EXPECT_TRUE(g_calls.empty());
            // An ASSERT, because the next line reads the first entry and must not run on an empty
            // log.
            ASSERT_EQ(world.log().Lines().size(), 1u);
            // The line has to name the class and the handler, for instance "Sink.TakeInt", so that
            // a mismatch can be traced to its receiver.
            EXPECT_NE(world.log().Lines()[0].find(std::string("Sink.") + c.method), std::string::npos)
                << world.log().Lines()[0];
        }
    }
}

TEST_F(EngineMessages, TypedSendBuildsTheValue) {
    // The typed form builds the Value from the argument. A string literal must arrive as a string,
    // which wouldn't hold if the pointer were taken for a bool.
    target->SendMessage("TakeString", "literal");
    target->SendMessage("TakeEnum", Mode::Auto);
    target->SendMessage("TakeTransform", ui->rectTransform());
    // A Ref to the derived class is accepted by a handler that takes a Ref to the base.
    target->SendMessage("TakeTransformRef", eng::Ref<eng::RectTransform>(ui->rectTransform()));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"string literal", "enum 2", "transform Panel", "transform ref Panel"}));
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(EngineMessages, DerivedClassInheritsAndReplacesHandlersByName) {
    // Added after the fixture's Sink, so it comes second in each pair of calls below.
    DerivedSink* d = target->AddComponent<DerivedSink>();
    d->tag = "d:";
    sink->tag = "s:";
    target->SendMessage("Shared");
    target->SendMessage("TakeInt", 4);  // inherited
    target->SendMessage("OnlyDerived");
    // "Shared" reaches d once, through its replacement, and Sink's handler isn't run for it as
    // well. "OnlyDerived" finds no handler on the plain Sink, yet logs nothing, since another
    // component on the object took it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s:Sink.Shared", "d:DerivedSink.Shared", "s:int 4", "d:int 4",
                                                 "d:OnlyDerived"}));
    EXPECT_TRUE(d->HasHandler("NoArg"));
    EXPECT_FALSE(sink->HasHandler("OnlyDerived"));
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(EngineMessages, ReachesDisabledComponentsAndInactiveObjectsButNotDeadOnes) {
    Sink* disabled = nullptr;
    Sink* dead = nullptr;
    Object* inactive = nullptr;
    Sink* deep = nullptr;
    world.Build([&] {
        disabled = target->AddComponent<Sink>();
        dead = target->AddComponent<Sink>();
        inactive = Object::Create("Inactive");
        // Deep itself is left active; it becomes inactive through its parent.
        deep = Object::Create("Deep", inactive)->AddComponent<Sink>();
    });
    sink->tag = "live:";
    disabled->tag = "disabled:";
    dead->tag = "dead:";
    deep->tag = "deep:";
    disabled->SetEnabled(false);
    inactive->SetActive(false);
    // Destroyed, but the world hasn't stepped yet, so delivery has to skip it by its state and not
    // by its absence.
    eng::Destroy(dead);
    // Guards the premise that the object really is inactive when the message is sent.
    ASSERT_FALSE(deep->gameObject()->activeInHierarchy());

    target->SendMessage("NoArg");
    deep->gameObject()->SendMessage("NoArg");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"live:NoArg", "disabled:NoArg", "deep:NoArg"}));

    // A destroyed object gets nothing, not even the no-receiver line, before and after the sweep.
    g_calls.clear();
    world.log().Clear();
    // Holds on to the object without keeping it alive: after the step below, get() returns null.
    eng::Ref<Object> gone(target);
    eng::Destroy(target);
    // Before the step the handle still gives the object, so the member function can be called on
    // it.
    gone.get()->SendMessage("NoArg");
    sink->SendMessage("NoArg");
    // The free function takes the handle itself, so it also works once there is no object to call
    // a member on, and for a handle that was empty from the start.
    eng::SendMessage(gone, "NoArg");
    world.Step();
    ASSERT_EQ(gone.get(), nullptr);
    eng::SendMessage(gone, "NoArg");
    eng::SendMessage(eng::Ref<Object>(), "NoArg", 3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(EngineMessages, DestroyedComponentsOwnSendDoesNothing) {
    Sink* other = target->AddComponent<Sink>();
    other->tag = "other:";
    eng::Destroy(sink);
    // A component sends to its whole object, so without a check on the sender the message would
    // reach other.
    sink->SendMessage("NoArg");  // the object lives on, but the sender is gone
    EXPECT_TRUE(g_calls.empty());
    other->SendMessage("NoArg");
    EXPECT_EQ(g_calls, std::vector<std::string>{"other:NoArg"});
}

TEST_F(EngineMessages, NoReceiverIsOneLogLine) {
    // Plain has a component, but none of its handlers has this name. The log line must give both
    // the message and the object, so the sender can be found.
    plain->SendMessage("Nobody", 3);
    ASSERT_EQ(world.log().Lines().size(), 1u);
    EXPECT_NE(world.log().Lines()[0].find("Nobody"), std::string::npos);
    EXPECT_NE(world.log().Lines()[0].find("Plain"), std::string::npos);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EngineMessages, HandlerThatDestroysAPeerStopsDeliveryToIt) {
    Object* o = Object::Create("O");
    Killer* k = o->AddComponent<Killer>();
    // Added after the Killer, so it is later in the delivery order. The other way round it would
    // get the message before being destroyed.
    k->victim = o->AddComponent<Sink>();
    o->SendMessage("NoArg");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(EngineMessages, ExceptionInAHandlerIsLoggedAndTheNextReceiverStillGetsIt) {
    Sink* second = target->AddComponent<Sink>();
    sink->tag = "1:";
    second->tag = "2:";
    target->SendMessage("Throw");
    // The first exception must not end the delivery or reach the caller: both receivers are
    // entered.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"1:Throw", "2:Throw"}));
    EXPECT_EQ(world.log().Count("handler boom"), 2);
    // Each log entry names the object and the component class next to the exception's text.
    EXPECT_EQ(world.log().Count("Target (Sink)"), 2);
}

TEST_F(EngineMessages, RoutineHandlerStartsByName) {
    // A message to a routine handler starts the routine, and its first part runs before
    // SendMessage returns.
    target->SendMessage("Run", 1);
    EXPECT_EQ(g_calls, std::vector<std::string>{"Run 1 first"});
    eng::RoutineHandle h = sink->StartCoroutine("Run", Value{2});
    EXPECT_TRUE(h);
    // One was started by the message and one directly; both wait for the next frame.
    EXPECT_EQ(E().runningRoutines(), 2u);
    world.Step();
    // One step resumes both, in the order in which they were started.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Run 1 first", "Run 2 first", "Run 1 second", "Run 2 second"}));
    EXPECT_EQ(E().runningRoutines(), 0u);

    // By name with a bad argument or an unknown name: a log line, nothing started.
    g_calls.clear();
    world.log().Clear();
    // Three ways to fail: the wrong kind of argument, a handler that isn't a routine, and an
    // unknown name. NoArg isn't run either, as the empty list shows, and each attempt logs one
    // line.
    EXPECT_FALSE(sink->StartCoroutine("Run", Value{std::string("x")}));
    EXPECT_FALSE(sink->StartCoroutine("NoArg"));
    EXPECT_FALSE(sink->StartCoroutine("Missing"));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(world.log().Lines().size(), 3u);

    // Stopping by name stops every routine started under it.
    sink->StartCoroutine("Run", Value{3});
    // Started by message while the routine above was started directly. The stop by name must catch
    // both, so neither "second" entry appears after the step.
    target->SendMessage("Run", 4);
    sink->StopCoroutine("Run");
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Run 3 first", "Run 4 first"}));
}

}  // namespace
