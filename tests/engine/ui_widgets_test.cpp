// The interactive UI widgets worked through the event system as a person would (UiDriver, device
// touches): button bindings and listeners, when a click does not happen, slider, toggle, input field,
// event trigger order, and what a tap on overlapping elements hits.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiImage.h"
#include "support/TestWorld.h"

namespace {

using eng::Object;
using eng::Value;
using eng::Vector2;

// Records what its handlers got.
class Receiver : public eng::Component {
    QM_COMPONENT(Receiver, eng::Component)
public:
    // Persistent listeners find a handler by its name string, and this table is what connects the
    // names to the methods. A handler added to the class can't be bound until it is listed here as
    // well.
    static void Bind(eng::ClassBinder<Receiver>& b) {
        b.Method("None", &Receiver::None)
            .Method("Bool", &Receiver::Bool)
            .Method("Int", &Receiver::Int)
            .Method("Float", &Receiver::Float)
            .Method("Str", &Receiver::Str)
            .Method("Obj", &Receiver::Obj)
            .Method("Xform", &Receiver::Xform)
            .Method("Field", &Receiver::Field)
            .Method("Tmpl", &Receiver::Tmpl);
    }
    void None() { calls.push_back("None"); }
    void Bool(bool v) { calls.push_back(std::string("Bool ") + (v ? "true" : "false")); }
    void Int(int v) { calls.push_back("Int " + std::to_string(v)); }
    // std::to_string writes six decimals, which is why the expected text for 2 is "2.000000".
    void Float(float v) { calls.push_back("Float " + std::to_string(v)); }
    void Str(std::string v) { calls.push_back("Str " + v); }
    void Obj(Object* o) { calls.push_back("Obj " + (o ? o->name() : std::string("null"))); }
    void Xform(eng::Transform* t) { calls.push_back("Xform " + (t ? t->gameObject()->name() : std::string("null"))); }
    // Records the field's name together with its text at the time of the call, so a test can see
    // both that the right field arrived and that its text was already up to date.
    void Field(eng::InputField* f) { calls.push_back("Field " + (f ? f->name() + "=" + f->text() : std::string("null"))); }
    void Tmpl(eng::TemplateRef t) { calls.push_back("Tmpl " + t.path); }
    // One entry per handler call, in order of arrival. Tests that reuse a receiver clear it
    // between parts.
    std::vector<std::string> calls;
};

// Takes drags for its subtree, as a scroll view would.
class DragSink : public eng::Component, public eng::IDragHandler {
    // Its presence on an ancestor is what lets a drag begin on a button below it. Once a drag has
    // begun, the release no longer counts as a click.
    QM_COMPONENT(DragSink, eng::Component)
public:
    void OnDrag(eng::PointerEventData&) override { ++drags; }
    int drags = 0;
};

// Destroys its own object when pressed.
class DieOnDown : public eng::Component, public eng::IPointerDownHandler {
    QM_COMPONENT(DieOnDown, eng::Component)
public:
    // The object goes away while its own press is being delivered, so the event system has to cope
    // with a target that is dead by the time of the release.
    void OnPointerDown(eng::PointerEventData&) override { eng::Destroy(gameObject()); }
};

// A screen-space canvas over the 1920 x 1080 screen; widgets are placed by their centre in pixels.
class UiWidgets : public qmtest::WorldTest {
protected:
    // Runs before each test, so Box and the tests can rely on a live canvas.
    void SetUp() override {
        world.Build([&] {
            canvas = Object::CreateUI("Canvas");
            canvas->AddComponent<eng::Canvas>();
        });
    }
    // A hit-able UI element centred at `at` (screen pixels), `size` big.
    Object* Box(const std::string& name, Vector2 at, Vector2 size = {100, 40}, Object* parent = nullptr) {
        Object* o = Object::CreateUI(name, parent ? parent : canvas);
        // The image is what a pointer can hit; an element without any graphic would let the press
        // through.
        o->AddComponent<eng::UiImage>();
        Place(o, at, size);
        return o;
    }
    static void Place(Object* o, Vector2 at, Vector2 size) {
        eng::RectTransform* rt = o->rectTransform();
        // The size delta equals the real size as long as the anchors lie in one point. The
        // position is set in world space, which for this canvas is screen pixels, so a nested box
        // lands at the same place as one directly on the canvas.
        rt->SetSizeDelta(size);
        rt->SetPosition(eng::Vector3(at.x, at.y, 0));
    }
    eng::Button* MakeButton(const std::string& name, Vector2 at, int* clicks) {
        auto* b = Box(name, at)->AddComponent<eng::Button>();
        // A null counter makes a button without a listener. The counter is kept as a pointer, so
        // it has to live as long as the button can be clicked.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Device input enters below the event system, so touches and keys sent here take the same
    // route as real ones, unlike those of the UiDriver.
    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }

    Object* canvas = nullptr;
    eng::UiDriver ui;
};

// ---- Button bindings and listeners ----

TEST_F(UiWidgets, ButtonBindingPassesEachArgumentKindOrLogsAMismatch) {
    Object* target = Object::CreateUI("Target", canvas);
    auto* r = target->AddComponent<Receiver>();
    // Its name and text come back as "Field Name=Ann", which shows that the bound argument is the
    // field itself and not a copy of its text.
    auto* field = Box("Name", {100, 100})->AddComponent<eng::InputField>();
    field->SetText("Ann");
    // Of call and log one is filled and the other empty: a binding either reaches its handler
    // silently or is refused with a message.
    struct Case {
        const char* method;
        Value arg;
        const char* call;  // "" = not called
        const char* log;   // expected log fragment, "" = none
    };
    // Some conversions are made, such as int to float and rect to transform. Others are refused: a
    // string is not parsed into an int, and an object is not searched for its transform.
    const std::vector<Case> cases = {
        {"None", Value{}, "None", ""},
        {"None", Value{7}, "None", ""},  // a handler without a parameter ignores the argument
        {"Bool", Value{true}, "Bool true", ""},
        {"Int", Value{3}, "Int 3", ""},
        {"Float", Value{2}, "Float 2.000000", ""},  // int where a float is asked
        {"Float", Value{0.25f}, "Float 0.250000", ""},
        {"Str", Value{std::string("hi")}, "Str hi", ""},
        {"Obj", Value{eng::Ref<Object>(target)}, "Obj Target", ""},
        {"Xform", eng::MakeValue(target->rectTransform()), "Xform Target", ""},  // a rect where a transform is asked
        {"Field", eng::MakeValue(field), "Field Name=Ann", ""},
        {"Tmpl", Value{eng::TemplateRef{"Prefabs/Toast"}}, "Tmpl Prefabs/Toast", ""},
        {"Int", Value{std::string("3")}, "", "it takes int, not string"},
        {"Xform", Value{eng::Ref<Object>(target)}, "", "it takes component, not object"},
        {"Nope", Value{}, "", "Nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " <- " + eng::ValueKindName(c.arg));
        // A fresh button for each case keeps the earlier bindings from firing again; it is
        // destroyed at the end of the round.
        eng::Button* b = target->AddComponent<eng::Button>();
        b->onClick.AddPersistentListener(r, c.method, c.arg);
        r->calls.clear();
        // Cleared after binding and before the call, so what is checked below is what Invoke
        // itself logged.
        world.log().Clear();
        b->onClick.Invoke();
        EXPECT_EQ(r->calls, c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{});
        // The streamed front() is evaluated only if the check fails, and then there is at least
        // one line to show.
        if (c.log[0]) EXPECT_TRUE(world.log().Contains(c.log));
        else EXPECT_TRUE(world.log().Lines().empty()) << world.log().Lines().front();
        eng::Destroy(b);
    }
}

TEST_F(UiWidgets, ObjectBindingReachesEveryComponentAndSetActive) {
    Object* panel = Object::CreateUI("Panel", canvas);
    auto* a = panel->AddComponent<Receiver>();
    auto* b = panel->AddComponent<Receiver>();
    Object* empty = Object::CreateUI("Empty", canvas);
    eng::Event<> ev;
    // Bound to an object and not to a component, the call goes out like a message: both receivers
    // on the panel get it, and an object with no receiver logs that. SetActive acts on the object
    // itself.
    ev.AddPersistentListener(panel, "Int", 5);
    ev.AddPersistentListener(empty, "Int", 5);
    ev.AddPersistentListener(panel, "SetActive", false);
    ev.Invoke();
    EXPECT_EQ(a->calls, std::vector<std::string>{"Int 5"});
    EXPECT_EQ(b->calls, std::vector<std::string>{"Int 5"});
    EXPECT_TRUE(world.log().Contains("SendMessage Int has no receiver! (Empty)"));
    EXPECT_FALSE(panel->activeSelf());

    // Dead targets: nothing, not even a log line.
    eng::Destroy(panel);
    eng::Destroy(empty);
    // The first Invoke logged the missing receiver, and that line must not count against the
    // silence expected now.
    world.log().Clear();
    ev.Invoke();
    // The destroyed panel is dead but not yet freed, as no step has run since, so a can still be
    // read. A step placed before this line would leave it dangling.
    EXPECT_EQ(a->calls.size(), 1u);
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(UiWidgets, ListenerIsDroppedWithItsOwner) {
    Object* owner = Object::CreateUI("Owner", canvas);
    eng::Event<float> ev;
    std::vector<std::string> got;
    // This listener belongs to owner, the next to nobody. The order of the entries in got shows
    // both the order of registration and the moment from which the owned one stays silent.
    ev.AddListener(owner, [&](float v) { got.push_back("owned " + std::to_string(static_cast<int>(v))); });
    ev.AddListener([&](float v) { got.push_back("free " + std::to_string(static_cast<int>(v))); });
    ev.Invoke(1);
    eng::Destroy(owner);  // dead at once, freed only at the sweep
    ev.Invoke(2);
    world.Step();
    ev.Invoke(3);
    EXPECT_EQ(got, (std::vector<std::string>{"owned 1", "free 1", "free 2", "free 3"}));
    // The dead listener is taken off the list, not just skipped.
    EXPECT_EQ(ev.listenerCount(), 1);
}

// ---- When a click happens ----

TEST_F(UiWidgets, ClickOnlyWhenPressedAndReleasedOnALiveInteractableButton) {
    // setup changes the freshly made button or its parent and may be empty; gesture is what the
    // pointer then does; clicks is how often onClick must fire.
    struct Case {
        const char* name;
        std::function<void(Object* button, Object* parent)> setup;
        std::function<void(eng::UiDriver&)> gesture;
        int clicks;
    };
    const Vector2 at{400, 300};
    // With a drag handler above the button the distance decides: 6 px stays below the threshold
    // and still clicks, 20 px starts a drag and doesn't. Without one no drag can begin, so the
    // release at (900, 900) fails for being off the button.
    const std::vector<Case> cases = {
        {"tap", {}, [&](eng::UiDriver& d) { d.Tap(at); }, 1},
        {"small move stays a tap", [](Object*, Object* p) { p->AddComponent<DragSink>(); },
         [&](eng::UiDriver& d) { d.Drag(at, at + Vector2(6, 0), 2); }, 1},
        {"drag began", [](Object*, Object* p) { p->AddComponent<DragSink>(); },
         [&](eng::UiDriver& d) { d.Drag(at, at + Vector2(20, 0), 2); }, 0},
        {"released elsewhere", {}, [&](eng::UiDriver& d) { d.Drag(at, {900, 900}, 1); }, 0},
        {"not interactable", [](Object* b, Object*) { b->GetComponent<eng::Button>()->interactable = false; },
         [&](eng::UiDriver& d) { d.Tap(at); }, 0},
        {"group not interactable", [](Object*, Object* p) { p->AddComponent<eng::CanvasGroup>()->interactable = false; },
         [&](eng::UiDriver& d) { d.Tap(at); }, 0},
        {"button disabled", [](Object* b, Object*) { b->GetComponent<eng::Button>()->SetEnabled(false); },
         [&](eng::UiDriver& d) { d.Tap(at); }, 0},
        {"destroyed during down", [](Object* b, Object*) { b->AddComponent<DieOnDown>(); },
         [&](eng::UiDriver& d) { d.Tap(at); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        // The row is larger than the button and lies behind it, so it can carry the drag sink or
        // the canvas group without covering the button.
        Object* parent = Box("Row", at, {300, 100});
        Object* button = Box("Button", at, {100, 40}, parent);
        auto* b = button->AddComponent<eng::Button>();
        b->onClick.AddListener(button, [&clicks] { ++clicks; });
        // Calling an empty std::function would throw, hence the test.
        if (c.setup) c.setup(button, parent);
        c.gesture(ui);
        EXPECT_EQ(clicks, c.clicks);
        // Destroying the row takes the button with it, and the step frees them, so the next case's
        // button is the one on the spot. This also holds where the button has already destroyed
        // itself.
        eng::Destroy(parent);
        world.Step();
    }
}

TEST_F(UiWidgets, DeviceTouchesMouseAndHandWrittenPointersClickOnce) {
    int clicks = 0;
    MakeButton("Ok", {500, 500}, &clicks);
    eng::InputService& in = input();
    // Two entrances are tried: the input service, which the event system reads, and this pointer
    // source, which is written directly.
    eng::PointerSource& source = eng::EventSystem::current()->pointerSource();
    struct Case {
        const char* name;
        std::function<void()> script;  // before the first of a few frames
        int clicks;
    };
    const std::vector<Case> cases = {
        // As the runner's "tap X Y": down and up scripted between the same two frames.
        {"touch tap", [&] { in.BeginTouch(0, {500, 500}); in.EndTouch(0); }, 1},
        {"touch lifted elsewhere", [&] { in.BeginTouch(1, {500, 500}); in.MoveTouch(1, {50, 50}); in.EndTouch(1); }, 0},
        {"touch cancelled", [&] { in.BeginTouch(2, {500, 500}); in.CancelTouch(2); }, 0},
        {"mouse click",
         [&] {
             in.SetMousePosition({500, 500});
             in.TapKey(eng::KeyCode::Mouse0);
         },
         1},
        // Written straight into the source: a touch that goes away is a release where it was.
        {"hand-written touch",
         [&] {
             // Written straight into the source, the touch must be there for a frame before it is
             // released, or no press would be seen. The input service cases script down and up
             // with no step between them.
             source.SetTouch(5, {500, 500});
             world.Step();
             source.ReleaseTouch(5);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The button stays for the whole test, so its counter starts again for each case.
        clicks = 0;
        c.script();
        // The press and the release may be handed out over several frames; four are enough for
        // both and for the click.
        world.Step(4);
        EXPECT_EQ(clicks, c.clicks);
    }
}

// ---- UiDriver ----

TEST_F(UiWidgets, TapOnOverlappingSiblingsHitsTheTopOne) {
    int under = 0, over = 0;
    // Boxes are 100 wide, so Under covers x 550 to 650 and Over 590 to 690. They share 590 to 650,
    // which holds Under's centre at 600, while 560 belongs to Under alone.
    eng::Button* a = MakeButton("Under", {600, 400}, &under);
    eng::Button* b = MakeButton("Over", {640, 400}, &over);  // drawn later, so on top where they overlap

    // Click aims at the centre of the object but returns what was really hit, so a covered target
    // shows up as a different result.
    EXPECT_EQ(ui.Click(a->gameObject()), b->gameObject());  // Under's centre lies below Over
    EXPECT_EQ(ui.Tap({560, 400}), a->gameObject());         // only Under there
    EXPECT_EQ(std::make_pair(under, over), std::make_pair(1, 1));

    // First among its siblings means drawn first, so Over now lies beneath Under and the same
    // click reaches Under.
    b->transform()->SetAsFirstSibling();
    ui.Click("Canvas/Under");
    EXPECT_EQ(std::make_pair(under, over), std::make_pair(2, 1));

    EXPECT_EQ(ui.Click("Canvas/Missing"), nullptr);
    EXPECT_TRUE(world.log().Contains("no active object at \"Canvas/Missing\""));
}

// ---- Slider ----

TEST_F(UiWidgets, SliderNotifiesOnlyRealChanges) {
    auto* s = Box("Volume", {960, 200}, {200, 20})->AddComponent<eng::Slider>();
    std::vector<float> got;
    s->onValueChanged.AddListener([&](float v) { got.push_back(v); });
    // The value is 0 here, which is still valid under the new maximum. Nothing changes, so got
    // starts with 4.
    s->SetMaxValue(10);
    s->SetValue(4);
    s->SetValue(4);                // unchanged: silent
    s->SetValue(12);               // clamped to 10
    s->SetValueWithoutNotify(1);   // silent
    s->SetWholeNumbers(true);      // 1 stays 1: silent
    s->SetValue(2.6f);             // rounds to 3
    s->SetMinValue(5);             // re-clamps to 5, notifying
    s->SetValue(std::nanf(""));    // refused
    // Four of the calls changed the value aloud: 4, 12 cut to 10, 2.6 rounded to 3, and 3 raised
    // to the new minimum 5. The refused value leaves 5 in place.
    EXPECT_EQ(got, (std::vector<float>{4, 10, 3, 5}));
    EXPECT_EQ(s->value(), 5);
    EXPECT_TRUE(world.log().Contains("not a number"));
}

TEST_F(UiWidgets, SliderFollowsThePointer) {
    struct Case {
        eng::Slider::Direction direction;
        float tapAt;  // fraction of the width from the left
        float value;
    };
    for (const Case& c : {Case{eng::Slider::Direction::LeftToRight, 0.25f, 2.5f},
                          Case{eng::Slider::Direction::RightToLeft, 0.25f, 7.5f}}) {
        // The bar is 400 wide around x 960, so it starts at 760. A tap at a quarter, x 860, gives
        // 2.5 of 10 from the left and 7.5 when the direction is reversed.
        auto* s = Box("Bar", {960, 600}, {400, 20})->AddComponent<eng::Slider>();
        s->SetMaxValue(10);
        s->SetDirection(c.direction);
        ui.Tap({760 + 400 * c.tapAt, 600});
        EXPECT_FLOAT_EQ(s->value(), c.value);
        eng::Destroy(s->gameObject());
    }

    // A slider with a track and a handle: dragged by its handle, it lands on whole values.
    Object* bar = Box("Seek", {960, 300}, {400, 20});
    auto* s = bar->AddComponent<eng::Slider>();
    Object* area = Object::CreateUI("Area", bar);
    area->rectTransform()->SetAnchors({0, 0}, {1, 1});
    area->rectTransform()->SetSizeDelta({0, 0});
    Object* handle = Box("Handle", {0, 0}, {20, 30}, area);
    // Box placed the handle by screen position, which left an offset from its anchors. The slider
    // moves the anchors, so the offset must be 0 for the handle to sit at the value.
    handle->rectTransform()->SetAnchoredPosition({0, 0});
    Object* fill = Object::CreateUI("Fill", bar);
    s->SetHandleRect(handle->rectTransform());
    s->SetFillRect(fill->rectTransform());
    s->SetMaxValue(10);
    // Set before the listener is added, so it isn't recorded. 2 of 10 puts the handle's centre at
    // 760 + 80 = 840, and its 20 px reach from 830 to 850.
    s->SetValue(2);
    std::vector<float> got;
    s->onValueChanged.AddListener([&](float v) { got.push_back(v); });

    ui.Tap({846, 300});  // on the handle, off its centre (x 840): the handle does not jump
    EXPECT_TRUE(got.empty());

    s->SetWholeNumbers(true);
    // The pointer aims for 7.2 over five steps, and whole numbers turn that into 7. Handle and
    // fill then stand at 7 / 10 of the track.
    EXPECT_TRUE(ui.MoveSlider(s, 7.2f, 5));
    EXPECT_EQ(s->value(), 7);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), 7);
    EXPECT_FLOAT_EQ(handle->rectTransform()->anchorMin().x, 0.7f);
    EXPECT_FLOAT_EQ(fill->rectTransform()->anchorMax().x, 0.7f);

    s->interactable = false;
    EXPECT_FALSE(ui.MoveSlider(s, 1));
    EXPECT_EQ(s->value(), 7);
}

// ---- Toggle ----

TEST_F(UiWidgets, ToggleFlipsAndKeepsItsGroupToOne) {
    auto* group = canvas->AddComponent<eng::ToggleGroup>();
    auto make = [&](const char* name, Vector2 at) {
        auto* t = Box(name, at)->AddComponent<eng::Toggle>();
        // The mark lies over the middle of its toggle, exactly where Click aims. It is a child, so
        // a press on it is passed up to the toggle.
        Object* mark = Box(std::string(name) + "Mark", at, {10, 10}, t->gameObject());
        t->SetGraphic(mark->GetComponent<eng::UiImage>());
        t->SetGroup(group);
        return t;
    };
    eng::Toggle* a = make("A", {200, 800});
    eng::Toggle* b = make("B", {400, 800});
    std::vector<std::string> got;
    a->onValueChanged.AddListener([&](bool on) { got.push_back(std::string("A ") + (on ? "on" : "off")); });
    b->onValueChanged.AddListener([&](bool on) { got.push_back(std::string("B ") + (on ? "on" : "off")); });
    EXPECT_FALSE(a->graphic()->enabled());

    // Silent for the listeners, but the mark still has to follow the state.
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(a->graphic()->enabled());
    // Switching B on makes the group switch A off, and A's listener hears of it before B's does.
    ui.Click(b->gameObject());  // B on, A off
    ui.Click(b->gameObject());  // the only one on, and the group needs one: stays on
    EXPECT_EQ(got, (std::vector<std::string>{"A off", "B on"}));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->graphic()->enabled());

    // With this set the group accepts having none on, so the same click that was ignored before
    // now switches B off.
    group->allowSwitchOff = true;
    ui.Click(b->gameObject());
    EXPECT_FALSE(b->isOn());
    EXPECT_EQ(got.back(), "B off");
}

// ---- InputField ----

TEST_F(UiWidgets, TypingThenEndEditPassesTheFieldAndItsText) {
    Object* o = Box("Nick", {960, 540}, {300, 40});
    auto* field = o->AddComponent<eng::InputField>();
    auto* label = Object::CreateUI("Text", o)->AddComponent<eng::Text>();
    auto* hint = Box("Placeholder", {960, 540}, {300, 40}, o)->GetComponent<eng::UiImage>();
    // The hint covers the whole field; leaving it out of the hit test lets presses reach the field
    // behind it.
    hint->raycastTarget = false;
    field->SetTextComponent(label);
    field->SetPlaceholder(hint);
    auto* r = Object::CreateUI("Form", canvas)->AddComponent<Receiver>();
    // The first binding passes a fixed argument, the field; the second passes on what the event
    // carries, the final text. Both fire for one end of editing, so a single end adds two calls.
    field->onEndEdit.AddPersistentListener(r, "Field", field);
    field->onEndEdit.AddDynamicPersistentListener(r, "Str");
    int changes = 0;
    field->onValueChanged.AddListener([&](const std::string&) { ++changes; });

    // The backspace is typed like any other key. The text goes B, Bo, B, Bo, Bob, which makes the
    // five changes counted below, and Type finishes the edit itself.
    EXPECT_TRUE(ui.Type(field, "Bo\bob"));
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Field Nick=Bob", "Str Bob"}));
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(label->text, "Bob");
    EXPECT_FALSE(hint->enabled());
    field->EndEdit();  // no edit going on: nothing to report
    EXPECT_EQ(r->calls.size(), 2u);

    // Selected again, a press elsewhere ends the edit too; once.
    r->calls.clear();
    ui.Click(o);
    EXPECT_TRUE(field->isFocused());
    // The first tap outside takes the focus away and ends the edit. The second finds no edit to
    // end, so the count stays at the two bindings' one call each.
    ui.Tap({50, 50});
    ui.Tap({50, 50});
    EXPECT_EQ(r->calls.size(), 2u);

    field->interactable = false;
    EXPECT_FALSE(ui.Type(field, "x"));
    EXPECT_EQ(field->text(), "Bob");
}

TEST_F(UiWidgets, InputFieldKeepsToItsContentTypeAndLimit) {
    using CT = eng::InputField::ContentType;
    // typed is what goes in key by key, text what the field keeps, and shown what its label
    // displays. A limit of 0 means no limit.
    struct Case {
        CT type;
        int limit;
        const char* typed;
        const char* text;
        const char* shown;
    };
    // Limits and masks count characters, not bytes: three characters let both Chinese ones and the
    // a through, and the five of the password give five stars. A minus is kept only at the front
    // of an integer and dropped for a pin, a second decimal point is dropped too.
    const std::vector<Case> cases = {
        {CT::Standard, 0, "a b\n", "a b", "a b"},  // the return key ends the edit
        {CT::Standard, 3, "汉字ab", "汉字a", "汉字a"},
        {CT::IntegerNumber, 0, "-1-2x3", "-123", "-123"},
        {CT::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {CT::Password, 0, "pä<b>", "pä<b>", "*****"},
        {CT::Pin, 4, "-12345", "1234", "****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Object* o = Box("Field", {960, 540}, {300, 40});
        auto* field = o->AddComponent<eng::InputField>();
        auto* label = Object::CreateUI("Text", o)->AddComponent<eng::Text>();
        field->SetTextComponent(label);
        field->contentType = c.type;
        field->characterLimit = c.limit;
        std::vector<std::string> ends;
        field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
        ui.Type(field, c.typed);
        EXPECT_EQ(field->text(), c.text);
        EXPECT_EQ(label->text, c.shown);
        // Exactly one end is reported per field, also where the return key was part of the typing.
        EXPECT_EQ(ends, std::vector<std::string>{c.text});
        eng::Destroy(o);
        world.Step();
    }
}

// ---- EventTrigger ----

TEST_F(UiWidgets, EventTriggerSeesADragInOrder) {
    using T = eng::EventTriggerType;
    Object* o = Box("Pad", {960, 540}, {400, 400});
    auto* trigger = o->AddComponent<eng::EventTrigger>();
    std::vector<std::string> got;
    const std::vector<std::pair<T, const char*>> kinds = {
        {T::PointerEnter, "enter"}, {T::PointerExit, "exit"},   {T::PointerDown, "down"},
        {T::PointerUp, "up"},       {T::PointerClick, "click"}, {T::InitializePotentialDrag, "potential"},
        {T::BeginDrag, "begin"},    {T::Drag, "drag"},          {T::EndDrag, "end"},
    };
    for (auto& [kind, label] : kinds) {
        // A copy is made because a structured binding can't be captured by a lambda before C++20,
        // and each listener needs its own name after the loop has moved on.
        std::string name = label;
        trigger->Add(kind).AddListener(o, [&got, name](eng::PointerEventData&) { got.push_back(name); });
    }
    auto* r = o->AddComponent<Receiver>();
    // Find returns the entry that Add created above, so this binding fires alongside the recording
    // listener.
    trigger->Find(T::BeginDrag)->AddPersistentListener(r, "Int", 9);

    ui.Drag({960, 540}, {1008, 540}, 3);  // 16 px a frame: past the threshold at the first move
    // The move that passes the threshold gives both the begin and the first drag, so three moves
    // make three drags. The up comes before the end, and there is no click because a drag took
    // place.
    EXPECT_EQ(got, (std::vector<std::string>{"enter", "down", "potential", "begin", "drag", "drag", "drag", "up",
                                             "end", "exit"}));
    EXPECT_EQ(r->calls, std::vector<std::string>{"Int 9"});

    got.clear();
    ui.Tap({960, 540});
    // A plain tap is still announced as a potential drag, but as nothing moves, no drag begins and
    // the click follows the up.
    EXPECT_EQ(got, (std::vector<std::string>{"enter", "down", "potential", "up", "click", "exit"}));
}

}  // namespace
