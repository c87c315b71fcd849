// The gaze cursor and the world-space buttons: the 2-s dwell and its cool-down as the head moves over
// buttons on a world canvas (clicks travel through the world canvas's camera ray, as in a scene), the
// button family's colours and messages, and the bars' fractions under a scaled, rotated canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "scenes/GazeCursor.h"
#include "shell/InitSet.h"
#include "support/TestWorld.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VRBoxButtonsCenterControlProgress.h"
#include "vrview/VRBoxButtonsDUSendStr.h"
#include "vrview/VRBoxButtonsHandle.h"
#include "vrview/VRBoxButtonsProgressBar.h"
#include "vrview/VRBoxButtonsU.h"
#include "vrview/VRBoxButtonsUActiveSelf.h"
#include "vrview/VRBoxButtonsUSendInt.h"
#include "vrview/VRBoxButtonsUSendString.h"
#include "vrview/VRBoxButtonsUSendTransform.h"
#include "vrview/WorldCursor.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::Object;
using eng::Vector3;
using Log = std::vector<std::string>;

Log g_log;

// On a button's object: what of the protocol reaches it ("up": the click, by the camera ray or direct).
class Probe : public eng::Component {
    QM_COMPONENT(Probe, eng::Component)
public:
    static void Bind(eng::ClassBinder<Probe>& b) {
        b.Method("TriggerEnter", &Probe::TriggerEnter);
        b.Method("TriggerExit", &Probe::TriggerExit);
        b.Method("OnRayUp", &Probe::OnRayUp);
    }
    void TriggerEnter() { g_log.push_back(name() + " enter"); }
    void TriggerExit() { g_log.push_back(name() + " exit"); }
    void OnRayUp() { g_log.push_back(name() + " up"); }
};

// The receiver of the buttons' messages.
class Sink : public eng::Component {
    QM_COMPONENT(Sink, eng::Component)
public:
    static void Bind(eng::ClassBinder<Sink>& b) {
        b.Method("OnClick", &Sink::OnClick);
        b.Method("OnClickB", &Sink::OnClickB);
        b.Method("OnInt", &Sink::OnInt);
        b.Method("OnStr", &Sink::OnStr);
        b.Method("OnObj", &Sink::OnObj);
        b.Method("OnTra", &Sink::OnTra);
        b.Method("OnHold", &Sink::OnHold);
        b.Method("OnFrac", &Sink::OnFrac);
        b.Method("OnScrBarCenter", &Sink::OnScrBarCenter);
    }
    void OnClick() { g_log.push_back("OnClick"); }
    void OnClickB() { g_log.push_back("OnClickB"); }
    void OnInt(int v) { g_log.push_back("OnInt " + std::to_string(v)); }
    void OnStr(std::string v) { g_log.push_back("OnStr " + v); }
    void OnObj(Object* o) { g_log.push_back(std::string("OnObj ") + (o ? o->name() : "none")); }
    void OnTra(eng::Transform* t) { g_log.push_back(std::string("OnTra ") + (t ? t->name() : "none")); }
    void OnHold(bool v) { g_log.push_back(std::string("OnHold ") + (v ? "true" : "false")); }
    void OnFrac(float v) { fracs.push_back(v); }
    void OnScrBarCenter(float v) { fracs.push_back(v); }
    std::vector<float> fracs;
};

// A world canvas 10 units ahead of the head (scale 0.01, the world menu open), the gaze cursor on the
// head, and 100 x 100 buttons on the canvas: one canvas unit is 0.01 world units, so a button at
// anchored x 100 sits one world unit to the right. Moving the head sideways moves cursor and ray alike.
class CursorTest : public qmtest::WorldTest {
public:  // the path table's steps drive it
    void SetUp() override {
        g_log.clear();
        world.Build([&] {
            head = Object::Create("Head");
            world_ = Object::CreateUI("CanvasWorld");
            world_->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
            world_->rectTransform()->SetSizeDelta({1920, 1080});
            world_->transform()->SetLocalPosition({0, 0, 10});
            world_->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
            cw = world_->AddComponent<qm::CanvasWorld>();
            cw->cameraT = head->transform();
            cw->MenuWorldClone = Object::Create("MenuWorld(Clone)", world_)->transform();
            sink = Object::Create("Sink")->AddComponent<Sink>();
            cursor = qm::scenes::AddGazeCursor(head->transform(), cw);
        });
    }

    // A button object with a probe and a trigger box, at anchored x on the canvas.
    Object* Button(const std::string& name, float x) {
        Object* o = Object::CreateUI(name, world_);
        o->rectTransform()->SetAnchoredPosition({x, 0});
        o->AddComponent<Probe>();
        auto* box = o->AddComponent<eng::BoxCollider>();
        box->size = {100, 100, 1};
        box->isTrigger = true;
        return o;
    }
    qm::VRBoxButtonsU* Plain(const std::string& name, float x, const std::string& message = "OnClick") {
        auto* b = Button(name, x)->AddComponent<qm::VRBoxButtonsU>();
        b->SendObj = sink->gameObject();
        b->voidName = message;
        return b;
    }
    qm::VRBoxButtonsDUSendStr* Hold(const std::string& name, float x) {
        auto* b = Button(name, x)->AddComponent<qm::VRBoxButtonsDUSendStr>();
        b->SendObj = sink->gameObject();
        b->voidName = "OnHold";
        return b;
    }
    // Shows the cursor, as the world canvas does when the menu opens; it touches what is ahead at the
    // next frame's trigger step.
    void Wake() { cursor->gameObject()->SetActive(true); }
    void LookAt(float canvasX) { head->transform()->SetPosition({canvasX * 0.01f, 0, 0}); }
    bool Dwelling() const { return cursor->IsInvoking("LoadingGFalse"); }
    bool ProgressShown() const { return cursor->progressBarG->activeSelf(); }

    Object* head = nullptr;
    Object* world_ = nullptr;
    qm::CanvasWorld* cw = nullptr;
    Sink* sink = nullptr;
    qm::WorldCursor* cursor = nullptr;
};

TEST_F(CursorTest, SceneHelperWiresTheCursorHiddenAndOutOfTheRay) {
    EXPECT_EQ(cw->CursorT.get(), cursor->transform());
    EXPECT_EQ(cursor->cWor.get(), cw);
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(cursor->gameObject()->layer(), 2);  // the camera ray (mask -5) must pass the cursor's own box
    EXPECT_EQ(cursor->gameObject()->GetComponent<eng::BoxCollider>()->isTrigger, true);
    EXPECT_EQ(qm::WorldCursor::nextRayClick, 0.f);
}

// One look at a single object, held for 2.1 s.
struct LookCase {
    const char* label;
    std::string target;  // object name
    enum Kind { PlainButton, HoldButton, ProbeOnly } kind;
    bool controller;
    bool coolDown;
    bool menuOpen;
    bool dwells;      // the progress is shown and the dwell timer runs
    Log afterEnter;
    Log afterDwell;   // added by the 2.1 s
};

void PrintTo(const LookCase& c, std::ostream* os) { *os << c.label; }

class LookTable : public CursorTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookTable, DwellOutcome) {
    const LookCase& c = GetParam();
    qm::InitSet::isVRBoxBut = c.controller;
    if (!c.menuOpen) cw->MenuWorldClone = nullptr;
    world.Build([&] {
        if (c.kind == LookCase::PlainButton) Plain(c.target, 0);
        else if (c.kind == LookCase::HoldButton) Hold(c.target, 0);
        else Button(c.target, 0);
    });
    if (c.coolDown) qm::WorldCursor::nextRayClick = eng::Time::time() + 5;
    const float coolDownBefore = qm::WorldCursor::nextRayClick;
    Wake();
    world.Step();
    EXPECT_EQ(g_log, c.afterEnter);
    EXPECT_EQ(Dwelling(), c.dwells);
    EXPECT_EQ(ProgressShown(), c.dwells);
    EXPECT_FLOAT_EQ(cursor->transform()->localPosition().z, -90.f);

    world.Run(1.9);
    EXPECT_EQ(g_log, c.afterEnter) << "clicked before the 2 s";
    world.Run(0.2);
    Log want = c.afterEnter;
    want.insert(want.end(), c.afterDwell.begin(), c.afterDwell.end());
    EXPECT_EQ(g_log, want);
    EXPECT_FALSE(ProgressShown());
    EXPECT_FALSE(Dwelling());
    if (c.dwells) {
        // The cool-down runs from the click: 1 s past it, and the click was at most 0.2 s ago.
        EXPECT_GT(qm::WorldCursor::nextRayClick, eng::Time::time() + 0.8f);
        EXPECT_LE(qm::WorldCursor::nextRayClick, eng::Time::time() + 1.f);
    } else {
        EXPECT_EQ(qm::WorldCursor::nextRayClick, coolDownBefore);
    }
    EXPECT_EQ(cw->clickCount, 0) << "a dwell on an open menu is no click in empty space";
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, LookTable,
    ::testing::Values(
        LookCase{"Normal", "Button", LookCase::PlainButton, false, false, true, true, {"Button enter"},
                 {"Button up", "OnClick"}},
        LookCase{"Panel", "Panel", LookCase::ProbeOnly, false, false, true, false, {}, {}},
        LookCase{"ControllerMode", "Button", LookCase::PlainButton, true, false, true, false, {"Button enter"}, {}},
        LookCase{"CoolDown", "Button", LookCase::PlainButton, false, true, true, false, {"Button enter"}, {}},
        // A dwell on a hold button is a press: it starts the action and nothing ends it yet.
        LookCase{"HoldButton", "ZoomIn", LookCase::HoldButton, false, false, true, true, {"ZoomIn enter"},
                 {"OnHold true"}},
        // Reached directly, without the ray: with the menu closed the world canvas would count a click.
        LookCase{"OpenMenuMR", "OpenMenuMR", LookCase::ProbeOnly, false, false, false, true,
                 {"OpenMenuMR enter"}, {"OpenMenuMR up"}}),
    [](const ::testing::TestParamInfo<LookCase>& i) { return std::string(i.param.label); });

// Gaze paths over two adjacent buttons A (anchored x 0) and B (x 100, touching A at x 50).
struct PathCase {
    const char* label;
    std::function<void(CursorTest&, qmtest::TestWorld&)> run;
    Log want;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.label; }

class PathTable : public CursorTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, Clicks) {
    world.Build([&] {
        Plain("A", 0, "OnClick");
        Plain("B", 100, "OnClickB");
    });
    Wake();
    GetParam().run(*this, world);
    EXPECT_EQ(g_log, GetParam().want);
    EXPECT_FALSE(Dwelling());
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, PathTable,
    ::testing::Values(
        PathCase{"EarlyLeave",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(1.0);
                     t.LookAt(400);  // nothing there
                     w.Step();
                     EXPECT_FALSE(t.ProgressShown());
                     w.Run(2.0);
                 },
                 {"A enter", "A exit"}},
        // One frame from A to B: exit A, then enter B; B's dwell runs its full 2 s.
        PathCase{"JumpToAdjacent",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(1.0);
                     t.LookAt(100);
                     w.Run(1.9);
                     EXPECT_TRUE(t.ProgressShown());
                     w.Run(0.2);
                 },
                 {"A enter", "A exit", "B enter", "B up", "OnClickB"}},
        // Sliding across the border the cursor touches both for a while; leaving A must not cancel B.
        PathCase{"SlideOntoAdjacent",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(1.0);
                     t.LookAt(50);
                     w.Run(0.5);
                     t.LookAt(100);
                     w.Run(1.4);
                     EXPECT_TRUE(t.ProgressShown());
                     w.Run(0.2);
                 },
                 {"A enter", "B enter", "A exit", "B up", "OnClickB"}},
        // The world canvas hides the cursor (menu closed): no exits come, and the dwell must die.
        PathCase{"CursorHidden",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(1.0);
                     t.cursor->gameObject()->SetActive(false);
                     EXPECT_FALSE(t.ProgressShown());
                     w.Run(2.0);
                     EXPECT_EQ(t.cursor->OtherG.get(), nullptr);
                 },
                 {"A enter"}},
        // A controller press with the menu open cancels the dwell (and rays "OnRayDown", which a plain
        // button ignores).
        PathCase{"ControllerPress",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(1.0);
                     t.cw->OnVRBoxClick(true);
                     EXPECT_FALSE(t.ProgressShown());
                     w.Run(2.0);
                 },
                 {"A enter"}},
        // After a click, B is only highlighted for 1 s; a new look after the cool-down dwells again.
        PathCase{"CoolDownAfterClick",
                 [](CursorTest& t, qmtest::TestWorld& w) {
                     w.Run(2.1);
                     t.LookAt(100);
                     w.Step();
                     EXPECT_FALSE(t.ProgressShown());
                     w.Run(2.5);
                     t.LookAt(0);
                     w.Step();
                     EXPECT_TRUE(t.ProgressShown());
                     w.Run(2.1);
                 },
                 {"A enter", "A up", "OnClick", "A exit", "B enter", "B exit", "A enter", "A up", "OnClick"}}),
    [](const ::testing::TestParamInfo<PathCase>& i) { return std::string(i.param.label); });

TEST_F(CursorTest, LeavingAHoldButtonEndsOnlyAZoomWithTheGaze) {
    world.Build([&] {
        Hold("ZoomOut", 0);
        Hold("Rotate", 300);
    });
    Wake();
    world.Run(2.1);
    LookAt(600);  // nothing there
    world.Run(1.0);  // past the cool-down
    LookAt(300);
    world.Run(2.1);
    LookAt(600);
    world.Step();
    // The cursor's own "OnRayUp" on leaving is a controller-mode release, so only the "Zoom" exit ends.
    EXPECT_EQ(g_log, (Log{"ZoomOut enter", "OnHold true", "ZoomOut exit", "OnHold false", "ZoomOut up",
                          "Rotate enter", "OnHold true", "Rotate exit", "Rotate up"}));
}

TEST_F(CursorTest, ADwellOnAnObjectDestroyedMeanwhileOnlyHidesTheProgress) {
    Object* a = nullptr;
    world.Build([&] { a = Plain("A", 0)->gameObject(); });
    Wake();
    world.Run(1.0);
    eng::Destroy(a);
    world.Run(1.2);
    EXPECT_FALSE(ProgressShown());
    EXPECT_EQ(g_log, (Log{"A enter"}));
    EXPECT_EQ(qm::WorldCursor::nextRayClick, 0.f);
}

TEST_F(CursorTest, TheProgressRingStartsOverWithEachDwell) {
    world.Build([&] { Plain("A", 0); });
    Wake();
    world.Run(1.0);
    LookAt(400);
    world.Step();
    LookAt(0);
    world.Step();
    auto* anim = cursor->progressBarG->GetComponent<eng::Animator>();
    ASSERT_NE(anim, nullptr);
    EXPECT_LT(anim->normalizedTime(), 0.05f);
}

// ---- The button family ----

struct FamilyCase {
    const char* label;
    // Adds the button to `o` (its image is `img`) aimed at `sink`.
    std::function<void(Object* o, eng::UiImage* img, Object* sink)> make;
    std::string objectName;
    bool controller;
    Log afterDown;   // "OnRayDown"
    Log afterUp;     // "OnRayUp" with a hit record
    Log afterExit;   // "TriggerExit"
};

template <class B>
B* Aimed(Object* o, eng::UiImage* img, Object* sink, const std::string& message) {
    auto* b = o->AddComponent<B>();
    b->SendObj = sink;
    b->voidName = message;
    b->butImage = img;
    return b;
}

void PrintTo(const FamilyCase& c, std::ostream* os) { *os << c.label; }

class FamilyTable : public qmtest::WorldTest, public ::testing::WithParamInterface<FamilyCase> {};

TEST_P(FamilyTable, ColoursAndMessages) {
    const FamilyCase& c = GetParam();
    g_log.clear();
    qm::InitSet::isVRBoxBut = c.controller;
    Object* o = nullptr;
    eng::UiImage* img = nullptr;
    world.Build([&] {
        Object* sink = Object::Create("Sink");
        sink->AddComponent<Sink>();
        o = Object::CreateUI(c.objectName);
        img = o->AddComponent<eng::UiImage>();
        c.make(o, img, sink);
    });
    o->SendMessage("TriggerEnter");
    EXPECT_EQ(Color32(img->color), Color32(Color(0, 0.8f, 0.8f, 1)));
    o->SendMessage("OnRayDown");
    EXPECT_EQ(g_log, c.afterDown);
    g_log.clear();
    eng::RaycastHit hit;
    hit.gameObject = o;
    hit.point = o->transform()->position();
    o->SendMessage("OnRayUp", hit);
    EXPECT_EQ(g_log, c.afterUp);
    g_log.clear();
    o->SendMessage("TriggerExit");
    EXPECT_EQ(Color32(img->color), Color32(Color(0, 1, 1, 1)));
    EXPECT_EQ(g_log, c.afterExit);
    EXPECT_EQ(world.log().Count("has no receiver"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FamilyTable,
    ::testing::Values(
        FamilyCase{"U", [](Object* o, eng::UiImage* i, Object* s) { Aimed<qm::VRBoxButtonsU>(o, i, s, "OnClick"); },
                   "Close", false, {}, {"OnClick"}, {}},
        FamilyCase{"ActiveSelf",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       Aimed<qm::VRBoxButtonsUActiveSelf>(o, i, s, "OnObj")->SetObj = Object::Create("Settings");
                   },
                   "Open", false, {}, {"OnObj Settings"}, {}},
        FamilyCase{"SendInt",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       Aimed<qm::VRBoxButtonsUSendInt>(o, i, s, "OnInt")->intValue = 2;
                   },
                   "SlotB", false, {}, {"OnInt 2"}, {}},
        FamilyCase{"SendString",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       Aimed<qm::VRBoxButtonsUSendString>(o, i, s, "OnStr")->strValue = "SceneCinema";
                   },
                   "Cinema", false, {}, {"OnStr SceneCinema"}, {}},
        FamilyCase{"SendTransform",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       Aimed<qm::VRBoxButtonsUSendTransform>(o, i, s, "OnTra")->SendTra =
                           Object::Create("Anchor")->transform();
                   },
                   "Move", false, {}, {"OnTra Anchor"}, {}},
        FamilyCase{"SendTransformOwn",
                   [](Object* o, eng::UiImage* i, Object* s) { Aimed<qm::VRBoxButtonsUSendTransform>(o, i, s, "OnTra"); },
                   "Move", false, {}, {"OnTra Move"}, {}},
        FamilyCase{"HoldZoomGaze",
                   [](Object* o, eng::UiImage* i, Object* s) { Aimed<qm::VRBoxButtonsDUSendStr>(o, i, s, "OnHold"); },
                   "ZoomIn", false, {"OnHold true"}, {}, {"OnHold false"}},
        FamilyCase{"HoldZoomController",
                   [](Object* o, eng::UiImage* i, Object* s) { Aimed<qm::VRBoxButtonsDUSendStr>(o, i, s, "OnHold"); },
                   "ZoomIn", true, {"OnHold true"}, {"OnHold false"}, {}},
        FamilyCase{"HoldOtherGaze",
                   [](Object* o, eng::UiImage* i, Object* s) { Aimed<qm::VRBoxButtonsDUSendStr>(o, i, s, "OnHold"); },
                   "Rotate", false, {"OnHold true"}, {}, {}},
        FamilyCase{"ProgressBar",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       auto* b = Aimed<qm::VRBoxButtonsProgressBar>(o, i, s, "OnFrac");
                       b->HitPointT = Object::CreateUI("Marker", o)->rectTransform();
                   },
                   "Seek", false, {}, {}, {}},
        FamilyCase{"CenterControl",
                   [](Object* o, eng::UiImage* i, Object* s) {
                       auto* b = o->AddComponent<qm::VRBoxButtonsCenterControlProgress>();
                       b->sysAlbumG = s;
                       b->butImage = i;
                       b->HitPointT = Object::CreateUI("Marker", o)->rectTransform();
                   },
                   "ScrollBar", false, {}, {}, {}}),
    [](const ::testing::TestParamInfo<FamilyCase>& i) { return std::string(i.param.label); });

class ButtonTest : public qmtest::WorldTest {};

TEST_F(ButtonTest, PlainButtonTintsItsMeshWithoutAnImageAndComesBackNormalWhenHidden) {
    Object* o = nullptr;
    qm::VRBoxButtonsU* b = nullptr;
    world.Build([&] {
        o = Object::Create("Mesh");
        auto* r = o->AddComponent<eng::MeshRenderer>();
        r->SetSharedMaterial(std::make_shared<eng::Material>("Standard"));
        b = o->AddComponent<qm::VRBoxButtonsU>();
        b->butRender = r;
    });
    auto* r = o->GetComponent<eng::MeshRenderer>();
    o->SendMessage("TriggerEnter");
    EXPECT_EQ(Color32(r->material()->color()), Color32(b->butBColor));
    o->SetActive(false);
    EXPECT_EQ(Color32(r->material()->color()), Color32(b->butAColor));
    o->SendMessage("OnRayUp");  // no receiver set: nothing, no crash
}

TEST_F(ButtonTest, HandleColliderFollowsItsHeight) {
    Object* o = nullptr;
    world.Build([&] {
        o = Object::CreateUI("Handle");
        o->rectTransform()->SetSizeDelta({20, 120});
        o->AddComponent<eng::BoxCollider>();
        o->AddComponent<qm::VRBoxButtonsHandle>();
    });
    o->SendMessage("OnScrollbarVChange", 0.3f);
    Vector3 s = o->GetComponent<eng::BoxCollider>()->size;
    EXPECT_FLOAT_EQ(s.x, 17);
    EXPECT_FLOAT_EQ(s.y, 120);
    EXPECT_FLOAT_EQ(s.z, 1);
    o->SendMessage("TriggerEnter");
    o->SendMessage("OnRayUp");
    EXPECT_EQ(world.log().Count("has no receiver"), 0);
}

// ---- Bars under a scaled and rotated world canvas ----

// A 435-unit bar on a canvas at scale 0.01, turned and tilted. Its collider is 10 units wider than the
// bar, as templates often give some slack. The marker and fill hang from the left (top) edge.
class BarTest : public qmtest::WorldTest {
protected:
    void SetUp() override {
        g_log.clear();
        world.Build([&] {
            sink = Object::Create("Sink")->AddComponent<Sink>();
            Object* canvas = Object::CreateUI("CanvasWorld");
            canvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
            canvas->rectTransform()->SetSizeDelta({1920, 1080});
            canvas->transform()->SetPosition({2, 1, 8});
            canvas->transform()->SetLocalEulerAngles({10, 30, 5});
            canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});

            Object* h = Object::CreateUI("Seek", canvas);
            h->rectTransform()->SetAnchoredPosition({120, -300});
            h->rectTransform()->SetSizeDelta({435, 40});
            h->AddComponent<eng::BoxCollider>()->size = {445, 40, 1};
            bar = h->AddComponent<qm::VRBoxButtonsProgressBar>();
            bar->SendObj = sink->gameObject();
            bar->voidName = "OnFrac";
            bar->HitPointT = LeftEdgeChild("Marker", h, {20, 40});
            bar->FillRect = LeftEdgeChild("Fill", h, {0, 40});
            bar->FillRect->SetPivot({0, 0.5f});

            Object* v = Object::CreateUI("ScrollBar", canvas);
            v->rectTransform()->SetAnchoredPosition({-500, 100});
            v->rectTransform()->SetSizeDelta({40, 435});
            v->AddComponent<eng::BoxCollider>()->size = {40, 445, 1};
            vbar = v->AddComponent<qm::VRBoxButtonsCenterControlProgress>();
            vbar->sysAlbumG = sink->gameObject();
            Object* m = Object::CreateUI("Marker", v);
            m->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
            m->rectTransform()->SetSizeDelta({40, 20});
            vbar->HitPointT = m->rectTransform();
        });
    }
    static eng::RectTransform* LeftEdgeChild(const std::string& name, Object* parent, eng::Vector2 size) {
        Object* o = Object::CreateUI(name, parent);
        o->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
        o->rectTransform()->SetSizeDelta(size);
        return o->rectTransform();
    }
    // Casts a ray at a point of the element (its local space) from 5 units in front, as the camera
    // ray would meet it, and hands the hit to what it met.
    void ClickAt(Object* element, Vector3 local) {
        eng::Transform* t = element->transform();
        Vector3 target = t->TransformPoint(local);
        Vector3 dir = t->forward();
        eng::RaycastHit hit;
        ASSERT_TRUE(eng::Physics::Raycast(eng::Ray(target - dir * 5.f, dir), hit, 100.f));
        ASSERT_EQ(hit.gameObject.get(), element);
        hit.gameObject->SendMessage("OnRayUp", hit);
    }

    Sink* sink = nullptr;
    qm::VRBoxButtonsProgressBar* bar = nullptr;
    qm::VRBoxButtonsCenterControlProgress* vbar = nullptr;
};

TEST_F(BarTest, HorizontalBarSendsTheMarkerFractionAndFillsToIt) {
    struct Case {
        float localX;  // from the bar's centre
        float want;
    };
    for (Case c : {Case{-217.5f + 108.75f, 0.25f}, Case{0, 0.5f}, Case{217.5f, 1.f}, Case{221, 1.f},
                   Case{-221, 0.f}}) {
        SCOPED_TRACE(c.localX);
        sink->fracs.clear();
        ClickAt(bar->gameObject(), {c.localX, 5, 0});
        ASSERT_EQ(sink->fracs.size(), 1u);
        EXPECT_NEAR(sink->fracs[0], c.want, 1e-3f);
        EXPECT_NEAR(bar->HitPointT->anchoredPosition().x, c.localX + 217.5f, 0.05f);
        EXPECT_NEAR(bar->FillRect->rect().width, c.want * 435, 0.05f);
        EXPECT_FLOAT_EQ(bar->FillRect->rect().height, 40);
    }
}

TEST_F(BarTest, SetProgressSetsTheFillWidth) {
    struct Case {
        float v, width;
    };
    for (Case c : {Case{0.5f, 217.5f}, Case{0, 0}, Case{1, 435}, Case{1.5f, 435}, Case{std::nanf(""), 0}}) {
        SCOPED_TRACE(c.v);
        bar->SetProgress(c.v);
        EXPECT_FLOAT_EQ(bar->FillRect->rect().width, c.width);
        EXPECT_FLOAT_EQ(bar->FillRect->rect().height, 40);
    }
    bar->selfW = 300;
    bar->gameObject()->SendMessage("SetProgress", 0.5f);
    EXPECT_FLOAT_EQ(bar->FillRect->rect().width, 150);
    EXPECT_FLOAT_EQ(bar->progress, 0.5f);
}

TEST_F(BarTest, VerticalBarSendsTheFractionFromTheTop) {
    struct Case {
        float localY;  // from the bar's centre, up
        float want;
    };
    for (Case c : {Case{217.5f, 0}, Case{0, 0.5f}, Case{217.5f - 108.75f, 0.25f}, Case{-217.5f, 1.f},
                   Case{-221, 1.f}}) {
        SCOPED_TRACE(c.localY);
        sink->fracs.clear();
        ClickAt(vbar->gameObject(), {-5, c.localY, 0});
        ASSERT_EQ(sink->fracs.size(), 1u);
        EXPECT_NEAR(sink->fracs[0], c.want, 1e-3f);
    }
    EXPECT_NEAR(vbar->HitPointT->anchoredPosition().y, -221 - 217.5f, 0.05f);
}

TEST_F(BarTest, ABarOfNoWidthSendsZero) {
    bar->selfW = 0;
    ClickAt(bar->gameObject(), {100, 0, 0});
    ASSERT_EQ(sink->fracs.size(), 1u);
    EXPECT_EQ(sink->fracs[0], 0.f);
}

}  // namespace
