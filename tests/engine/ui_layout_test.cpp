// UI layout and scrolling: scroll views with their bars, drags (forwarded and through the event
// system), inertia, aspect fitters, grids and size fitters; and the animator and audio-source state.
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "support/TestWorld.h"

namespace {

using namespace eng;

// The default screen is 1920 x 1080, so the canvas centre is (960, 540).
const Vector2 kCentre(960, 540);

// Gives the canvas that the other UI objects are parented to. The tests here call it inside
// world.Build, and a test that builds several layouts destroys this root to take the whole tree
// with it.
Object* MakeCanvas() {
    Object* c = Object::CreateUI("Canvas");
    c->AddComponent<Canvas>();
    return c;
}

// Where a child's top-left corner sits, measured from its parent's top-left corner (y downward).
Vector2 TopLeft(RectTransform* c) {
    // localPosition is where the child's pivot sits in the parent's space, and rect() is measured
    // from that pivot, so their sum gives the edges. With centred pivots, a 100-wide child at x
    // -10 in a 340-wide parent has its left edge at -60, and the parent's is at -170: the result
    // is 110.
    Rect pr = c->parentRect();
    Vector3 lp = c->localPosition();
    Rect r = c->rect();
    return Vector2(lp.x + r.xMin() - pr.xMin(), pr.yMax() - (lp.y + r.yMax()));
}

// ---- Scroll views ----

// A 200 x 200 view at the screen centre with a 200 x `contentHeight` content pinned to its top, and a
// vertical bar beside it.
struct ScrollView {
    // These pointers are filled by UiScroll::Make and point into objects the world holds; this
    // struct frees nothing. They are null until Make has run.
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    RectTransform* handle = nullptr;
    // The values passed to the scroll view's onValueChanged, oldest first. Tests compare the size
    // before and after a step to prove that an event did or did not fire.
    std::vector<Vector2> events;
};

class UiScroll : public qmtest::WorldTest {
protected:
    // Builds the whole view in one world.Build and leaves its parts in v, so a test calls this
    // first. The content height decides how much is hidden: 1000 in a 200-high view leaves 800 to
    // scroll, while 150 leaves nothing.
    void Make(ScrollRect::MovementType movement, float contentHeight = 1000.f) {
        world.Build([&] {
            Object* canvas = MakeCanvas();
            Object* view = Object::CreateUI("Scroll", canvas);
            view->rectTransform()->SetSizeDelta(Vector2(200, 200));
            view->AddComponent<UiImage>();
            Object* content = Object::CreateUI("Content", view);
            RectTransform* crt = content->rectTransform();
            // The anchors span the parent's top edge, so a size delta of 0 in x means the full 200
            // width, while y is the plain height. With the pivot at the top left,
            // anchoredPosition().y is the distance scrolled: 0 at the top, 800 at the bottom of a
            // 1000-high content.
            crt->SetAnchors(Vector2(0, 1), Vector2(1, 1));
            crt->SetPivot(Vector2(0, 1));
            crt->SetSizeDelta(Vector2(0, contentHeight));
            Object* barObj = Object::CreateUI("Bar", canvas);
            barObj->rectTransform()->SetSizeDelta(Vector2(20, 200));
            // Half the view (100) and half the bar (10) leave a gap of 10 at an offset of 120, so
            // the two don't overlap. On screen the bar's centre is at x 1080, which the
            // bar-dragging test relies on.
            barObj->rectTransform()->SetAnchoredPosition(Vector2(120, 0));
            Object* handle = Object::CreateUI("Handle", barObj);
            // With no size of its own the handle fills just the span between its anchors. The bar
            // moves and sizes it through those anchors, so a size here would add to the length it
            // shows.
            handle->rectTransform()->SetSizeDelta(Vector2(0, 0));
            handle->AddComponent<UiImage>();

            v.bar = barObj->AddComponent<Scrollbar>();
            v.bar->SetHandleRect(handle->rectTransform());
            // Bottom to top makes the bar's value 1 at the top, the same sense as
            // verticalNormalizedPosition, so the two numbers can be compared directly.
            v.bar->SetDirection(Scrollbar::Direction::BottomToTop);
            v.scroll = view->AddComponent<ScrollRect>();
            v.scroll->content = crt;
            v.scroll->horizontal = false;
            v.scroll->movementType = movement;
            v.scroll->SetVerticalScrollbar(v.bar);
            v.scroll->onValueChanged.AddListener(nullptr, [this](Vector2 p) { v.events.push_back(p); });
            v.content = crt;
            v.handle = handle->rectTransform();
        });
    }
    // Press and current position start out equal, as at the moment of a press. Tests then change
    // only position and pass the same event on, so pressPosition keeps the starting point.
    static PointerEventData At(Vector2 p) {
        PointerEventData e;
        e.position = e.pressPosition = p;
        return e;
    }
    // The scroll offset in pixels, growing as the content moves up and lower parts come into view.
    // Below 0 the content has been pulled down past its top edge.
    float contentY() const { return v.content->anchoredPosition().y; }
    ScrollView v;
};

// Checks the three ways a position can change: through the scroll view, through the content's own
// transform, and through the bar. The first and last act at once; a moved content reaches the bar
// and the listeners at the next step.
TEST_F(UiScroll, NormalisedPositionAndBarFollowTheContentBothWays) {
    Make(ScrollRect::MovementType::Clamped);
    std::vector<float> barValues;
    v.bar->onValueChanged.AddListener(nullptr, [&](float x) { barValues.push_back(x); });
    // Pinned to the top: vertical 1, the bar shows a fifth of the content.
    EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 1.f);
    EXPECT_FLOAT_EQ(v.bar->value(), 1.f);
    // The bar's size is view over content: 200 / 1000.
    EXPECT_FLOAT_EQ(v.bar->size(), 0.2f);

    // Setting the position moves the content, the bar and fires the event, at once.
    v.scroll->SetVerticalNormalizedPosition(0.f);
    // The offset is (1 - position) times the hidden 800: position 0 gives 800, 0.25 gives 600, and
    // 7 is first cut to 1 and gives 0.
    EXPECT_FLOAT_EQ(contentY(), 800.f);
    EXPECT_FLOAT_EQ(v.bar->value(), 0.f);
    ASSERT_FALSE(v.events.empty());
    EXPECT_FLOAT_EQ(v.events.back().y, 0.f);
    v.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(contentY(), 600.f);
    v.scroll->SetVerticalNormalizedPosition(7.f);  // clamped
    EXPECT_FLOAT_EQ(contentY(), 0.f);

    // Someone else moves the content: the value reads at once; bar and event follow at late update.
    v.content->SetAnchoredPosition(Vector2(0, 400));
    EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 0.5f);
    // Counting from here separates the one event of the coming step from those the setters fired.
    // Exactly one more also shows that updating the bar does not echo back as a second scroll
    // event.
    size_t before = v.events.size();
    world.Step();
    EXPECT_FLOAT_EQ(v.bar->value(), 0.5f);
    ASSERT_EQ(v.events.size(), before + 1);
    EXPECT_FLOAT_EQ(v.events.back().y, 0.5f);
    EXPECT_FLOAT_EQ(barValues.back(), 0.5f);
    world.Step();  // nothing moved: no event
    EXPECT_EQ(v.events.size(), before + 1);

    // The bar drives the content, and its handle shows the place.
    v.bar->SetValue(0.75f);
    EXPECT_FLOAT_EQ(contentY(), 200.f);
    EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 0.75f);
    // The handle takes 0.2 of the track, which leaves 0.8 for it to travel. At value 0.75 its
    // lower edge is at 0.75 * 0.8 = 0.6 and its upper edge at 0.6 + 0.2 = 0.8.
    EXPECT_NEAR(v.handle->anchorMin().y, 0.6f, 1e-6);
    EXPECT_NEAR(v.handle->anchorMax().y, 0.8f, 1e-6);

    // A content that grows changes the bar's size.
    v.content->SetSizeDelta(Vector2(0, 2000));
    world.Step();
    EXPECT_FLOAT_EQ(v.bar->size(), 0.1f);
}

// A 150-high content in a 200-high view has no hidden part to normalise over. The position reads 0
// although the content is at the top, and the bar's size stops at 1 instead of 200 / 150.
TEST_F(UiScroll, ShortContentHasNothingToScroll) {
    Make(ScrollRect::MovementType::Clamped, 150.f);
    EXPECT_FLOAT_EQ(v.scroll->verticalNormalizedPosition(), 0.f);
    EXPECT_FLOAT_EQ(v.bar->size(), 1.f);
    v.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(contentY(), 0.f);  // stays pinned to the top
    // The drag handlers are called directly, without the event system, so no threshold applies.
    // OnBeginDrag notes the start, and the 80 px are added only afterwards so that OnDrag sees a
    // real movement.
    PointerEventData e = At(kCentre);
    v.scroll->OnBeginDrag(e);
    e.position.y += 80;
    v.scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(contentY(), 0.f);
}

// Forwards a drag by hand, as another object would that received it. The final case leaves the
// content at 100, and the checks after the loop build on that offset.
TEST_F(UiScroll, ForwardedDragIsClampedToTheContent) {
    Make(ScrollRect::MovementType::Clamped);
    PointerEventData e = At(kCentre);
    v.scroll->OnInitializePotentialDrag(e);
    v.scroll->OnBeginDrag(e);
    // dx and dy are distances from the start of the drag, not from the previous case, and y is the
    // offset expected. Because the content follows the start point, 100 after an overshoot of 2000
    // gives 100, with no memory of the part that was clamped.
    struct Case {
        float dy, dx, y;
    } cases[] = {
        {300, 0, 300},    // up: the content follows
        {300, 50, 300},   // sideways is off
        {-100, 0, 0},     // past the top: stops at the edge
        {2000, 0, 800},   // past the bottom
        {100, 0, 100},
    };
    for (const Case& c : cases) {
        e.position = kCentre + Vector2(c.dx, c.dy);
        v.scroll->OnDrag(e);
        EXPECT_FLOAT_EQ(contentY(), c.y) << "drag by " << c.dy;
        EXPECT_FLOAT_EQ(v.content->anchoredPosition().x, 0.f);
    }
    // The offset is 100 of 800, so the bar reads 1 - 100 / 800 = 0.875 with no step in between.
    EXPECT_NEAR(v.bar->value(), 0.875f, 1e-5);  // kept in step during the drag
    v.scroll->OnEndDrag(e);
    EXPECT_FALSE(v.scroll->dragging());

    // A switched-off scroll view ignores forwarded drags.
    v.scroll->SetEnabled(false);
    e.position = kCentre;
    v.scroll->OnBeginDrag(e);
    e.position.y += 200;
    v.scroll->OnDrag(e);
    EXPECT_FLOAT_EQ(contentY(), 100.f);
}

// Pulling the content 100 px down from its top must move it by less than 100, since the elastic
// mode resists beyond the edge. The exact resistance is left open; only the range and the return
// are checked.
TEST_F(UiScroll, ElasticDragPullsPastTheEdgeAndSpringsBack) {
    Make(ScrollRect::MovementType::Elastic);
    PointerEventData e = At(kCentre);
    v.scroll->OnBeginDrag(e);
    e.position.y -= 100;
    v.scroll->OnDrag(e);
    EXPECT_LT(contentY(), 0.f);
    EXPECT_GT(contentY(), -100.f);  // resisted
    v.scroll->OnEndDrag(e);
    world.Run(1.0);
    EXPECT_NEAR(contentY(), 0.f, 0.5f);
    // The position may be off by half a pixel, but the speed has to be exactly zero, so the spring
    // must come to a real stop and not just fade.
    EXPECT_EQ(v.scroll->velocity(), Vector2(0, 0));
}

TEST_F(UiScroll, DragThroughTheEventSystem) {
    Make(ScrollRect::MovementType::Clamped);
    PointerSource& src = EventSystem::current()->pointerSource();
    // The press gets a step of its own before the pointer moves. That makes the screen centre the
    // press position from which the drag threshold is measured.
    src.SetMouse(kCentre, true);
    world.Step();
    Vector2 p = kCentre;
    for (int i = 0; i < 4; ++i) {
        p.y += 20;
        src.SetMouse(p, true);
        world.Step();
    }
    EXPECT_TRUE(v.scroll->dragging());
    // The drag begins past the 10 px threshold, at the first 20 px step; the content follows from there.
    EXPECT_NEAR(contentY(), 60.f, 1e-3);
    src.SetMouse(p, false);
    world.Step();
    EXPECT_FALSE(v.scroll->dragging());
}

// Drags the content up by `step` a frame for `frames` frames, then lets go.
void Fling(qmtest::TestWorld& world, ScrollRect* s, float step, int frames) {
    PointerEventData e;
    e.position = kCentre;
    // The handlers run in the order the event system uses. Each move is followed by a step,
    // because speed is movement over frame time: 8 px a frame at 64 frames a second is 512 px a
    // second.
    s->OnInitializePotentialDrag(e);
    s->OnBeginDrag(e);
    for (int i = 0; i < frames; ++i) {
        e.position.y += step;
        s->OnDrag(e);
        world.Step();
    }
    // The release comes right after the last moving frame. A still frame in between would let the
    // measured speed drop, and the glide the callers look for would be weaker.
    s->OnEndDrag(e);
}

TEST_F(UiScroll, InertiaDecaysAndStops) {
    // The content is tall enough that the edge, 99800 px away, can't be reached, so the slowing
    // seen here comes from inertia alone.
    Make(ScrollRect::MovementType::Clamped, 100000.f);
    Fling(world, v.scroll, 8, 10);
    float v0 = v.scroll->velocity().y;
    ASSERT_GT(v0, 100.f);
    float y0 = contentY();
    world.Step();
    float v1 = v.scroll->velocity().y;
    // The speed keeps 0.135 of itself per second. A frame lasts 1/64 s, so a single step
    // multiplies it by 0.135 to the power 1/64, about 0.969.
    EXPECT_NEAR(v1 / v0, std::pow(0.135f, 1.f / 64.f), 1e-4);
    EXPECT_NEAR(contentY() - y0, v1 / 64.f, 1e-3);  // glides on at the decayed speed
    world.Run(5.0);
    // Five seconds of pure decay would still leave about 0.00004 of the speed. An exact zero
    // therefore means that the scroll view cuts off very small speeds, and the ten further steps
    // confirm that the content is at rest.
    EXPECT_EQ(v.scroll->velocity().y, 0.f);
    float rest = contentY();
    world.Step(10);
    EXPECT_EQ(contentY(), rest);

    // Without inertia the content stops at the release; StopMovement ends a glide.
    v.scroll->inertia = false;
    Fling(world, v.scroll, 8, 10);
    rest = contentY();
    world.Step(5);
    EXPECT_EQ(contentY(), rest);
    v.scroll->inertia = true;
    // At 500 px a second the next step would shift the content by more than 7 px, so an unchanged
    // offset proves that StopMovement cleared the speed.
    v.scroll->SetVelocity(Vector2(0, 500));
    v.scroll->StopMovement();
    world.Step();
    EXPECT_EQ(contentY(), rest);
}

// The drag covers 12 * 10 = 120 of the 200 hidden pixels, and the glide has to make the other 80.
// It must land on the edge itself and lose its speed there, without pushing on against the clamp.
TEST_F(UiScroll, GlideStopsExactlyAtAClampedEdge) {
    Make(ScrollRect::MovementType::Clamped, 400.f);  // 200 hidden
    Fling(world, v.scroll, 12, 10);
    world.Run(2.0);
    EXPECT_FLOAT_EQ(contentY(), 200.f);
    EXPECT_EQ(v.scroll->velocity(), Vector2(0, 0));
    EXPECT_NEAR(v.scroll->verticalNormalizedPosition(), 0.f, 1e-5);
}

TEST_F(UiScroll, DraggingTheBarScrollsTheContent) {
    Make(ScrollRect::MovementType::Clamped);
    // The bar spans y 440..640 on screen; its handle (40 high) sits at the top. Grab the handle's
    // centre and pull it to the bar's middle.
    PointerEventData e = At(Vector2(1080, 620));
    v.bar->OnInitializePotentialDrag(e);
    // The bar clears the flag during the potential-drag call, so through the event system its drag
    // starts without having to pass the threshold first.
    EXPECT_FALSE(e.useDragThreshold);
    v.bar->OnBeginDrag(e);
    e.position = Vector2(1080, 540);
    v.bar->OnDrag(e);
    // The 40-high handle can travel 160 of the bar's 200. Pulled down by 80 from the top, it
    // stands at 1 - 80 / 160 = 0.5, and the content at half of its 800.
    EXPECT_NEAR(v.bar->value(), 0.5f, 1e-5);
    EXPECT_NEAR(contentY(), 400.f, 1e-3);
}

// ---- Fitters and groups ----

class UiLayoutPass : public qmtest::WorldTest {};

TEST_F(UiLayoutPass, AspectRatioFitterModes) {
    using M = AspectRatioFitter::AspectMode;
    // ratio is width over height, and size is what the child must measure after one step. The
    // child starts at 100 x 100, so the two modes led by one side keep that side: 100 wide at
    // ratio 2 becomes 50 high.
    struct Case {
        M mode;
        float ratio;
        Vector2 parent, size;
    } cases[] = {
        {M::None, 2, {400, 200}, {100, 100}},
        {M::WidthControlsHeight, 2, {400, 200}, {100, 50}},
        {M::HeightControlsWidth, 2, {400, 200}, {200, 100}},
        {M::FitInParent, 1, {400, 200}, {200, 200}},
        {M::FitInParent, 4, {400, 200}, {400, 100}},
        {M::EnvelopeParent, 1, {400, 200}, {400, 400}},
        {M::EnvelopeParent, 4, {400, 200}, {800, 200}},
        {M::FitInParent, 1, {0, 200}, {0, 0}},           // an empty parent gives an empty rect
        {M::WidthControlsHeight, 0, {400, 200}, {100, 100000}},  // ratio clamped to 0.001
    };
    // Fitting takes the largest rect inside the parent, enveloping the smallest one around it. In
    // 400 x 200 at ratio 4, fitting gives 400 x 100 and enveloping 800 x 200.
    for (const Case& c : cases) {
        AspectRatioFitter* f = nullptr;
        RectTransform* child = nullptr;
        world.Build([&] {
            Object* canvas = MakeCanvas();
            Object* parent = Object::CreateUI("Parent", canvas);
            parent->rectTransform()->SetSizeDelta(c.parent);
            Object* o = Object::CreateUI("Child", parent);
            f = o->AddComponent<AspectRatioFitter>();
            f->aspectMode = c.mode;
            // The ratio goes through its setter, which raises 0 to 0.001. Dividing by the raw
            // value would have no finite height for the width of 100; with the limit it is 100 /
            // 0.001 = 100000.
            f->SetAspectRatio(c.ratio);
            child = o->rectTransform();
        });
        world.Step();
        Rect r = child->rect();
        // The tolerance has to allow for the 100000-high case, where neighbouring float values are
        // already about 0.008 apart.
        EXPECT_NEAR(r.width, c.size.x, 1e-2) << "mode " << static_cast<int>(c.mode) << " ratio " << c.ratio;
        EXPECT_NEAR(r.height, c.size.y, 1e-2) << "mode " << static_cast<int>(c.mode) << " ratio " << c.ratio;
        if (c.mode == M::FitInParent || c.mode == M::EnvelopeParent) {  // centred on the parent
            EXPECT_EQ(Vector2(child->localPosition()), Vector2(0, 0));
        }
        // Child, parent, canvas: two steps up reach the root, so the whole tree goes. The step
        // after it lets the engine free the objects before the next case builds its own.
        Destroy(child->gameObject()->parent()->parent());
        world.Step();
    }
}

TEST_F(UiLayoutPass, GridPlacesActiveChildrenByCornerAxisAndConstraint) {
    using G = GridLayoutGroup;
    // count is the constraintCount, unused by the flexible case. A fixed row count of 2 with five
    // children gives three columns, since 5 / 2 is rounded up.
    struct Case {
        G::Constraint constraint;
        int count;
        G::Corner corner;
        G::Axis axis;
        // The corner decides the order of filling, not where the block of cells lies. From the
        // lower left the first child lands in row 1, but that row is still the second from the
        // top, not at the bottom of the grid.
        int cells[5][2];  // (column, row) of children 0..4
    } cases[] = {
        {G::Constraint::FixedColumnCount, 3, G::Corner::UpperLeft, G::Axis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {G::Constraint::FixedColumnCount, 2, G::Corner::UpperLeft, G::Axis::Vertical, {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
        {G::Constraint::FixedRowCount, 2, G::Corner::UpperLeft, G::Axis::Horizontal, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}},
        {G::Constraint::Flexible, 0, G::Corner::UpperRight, G::Axis::Horizontal, {{2, 0}, {1, 0}, {0, 0}, {2, 1}, {1, 1}}},
        {G::Constraint::FixedColumnCount, 3, G::Corner::LowerLeft, G::Axis::Horizontal, {{0, 1}, {1, 1}, {2, 1}, {0, 0}, {1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<RectTransform*> kids;
        Object* root = nullptr;
        world.Build([&] {
            root = MakeCanvas();
            Object* g = Object::CreateUI("Grid", root);
            // Three columns need 3 * 100 + 2 * 10 = 320 of the 340 and a fourth would need 430.
            // The flexible case takes its three columns from this width.
            g->rectTransform()->SetSizeDelta(Vector2(340, 200));  // 3 columns fit, 3 rows fit
            auto* grid = g->AddComponent<GridLayoutGroup>();
            grid->cellSize = Vector2(100, 50);
            grid->spacing = Vector2(10, 5);
            grid->constraint = c.constraint;
            grid->constraintCount = c.count;
            grid->startCorner = c.corner;
            grid->startAxis = c.axis;
            for (int i = 0; i < 6; ++i) {
                Object* k = Object::CreateUI("Cell" + std::to_string(i), g);
                // The inactive child is left out of kids, so the five remaining ones must close
                // the gap. If the layout counted it, the children after it would sit one cell too
                // far along.
                if (i == 2) k->SetActive(false);  // skipped by the layout
                else kids.push_back(k->rectTransform());
            }
        });
        world.Step();
        for (int i = 0; i < 5; ++i) {
            // The distance from one cell to the next is size plus spacing: 100 + 10 across and 50
            // + 5 down.
            EXPECT_EQ(TopLeft(kids[i]), Vector2(110.f * c.cells[i][0], 55.f * c.cells[i][1]))
                << "case constraint " << static_cast<int>(c.constraint) << " corner " << static_cast<int>(c.corner)
                << " child " << i;
            EXPECT_EQ(kids[i]->rect().size(), Vector2(100, 50));
        }
        Destroy(root);
        world.Step();
    }
}

TEST_F(UiLayoutPass, ContentSizeFitterTakesTheGridsSizeAndHonoursEnabledFlags) {
    RectTransform* content = nullptr;
    GridLayoutGroup* grid = nullptr;
    ContentSizeFitter* fitter = nullptr;
    std::vector<RectTransform*> kids;
    world.Build([&] {
        Object* canvas = MakeCanvas();
        Object* g = Object::CreateUI("Content", canvas);
        content = g->rectTransform();
        // Anchors and pivot both sit in the middle of the canvas's top edge. A change in height
        // then moves only the lower edge, and the local y stays 540, half of the screen height.
        content->SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
        content->SetPivot(Vector2(0.5f, 1));
        content->SetSizeDelta(Vector2(600, 10));
        grid = g->AddComponent<GridLayoutGroup>();
        grid->cellSize = Vector2(100, 50);
        grid->spacing = Vector2(10, 5);
        grid->padding.top = 7;
        grid->padding.bottom = 3;
        grid->padding.left = 5;
        grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 3;
        // Grid and fitter both start switched off and are enabled one after the other below, so
        // the effect of each can be told apart.
        grid->SetEnabled(false);
        fitter = g->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        fitter->SetEnabled(false);
        for (int i = 0; i < 7; ++i) kids.push_back(Object::CreateUI("Cell", g)->rectTransform());
    });
    world.Step();
    // Both off: nothing is touched.
    EXPECT_FLOAT_EQ(content->rect().height, 10.f);
    EXPECT_EQ(kids[4]->rect().size(), Vector2(100, 100));

    grid->SetEnabled(true);
    world.Step();
    // Child 4 is in column 1 of row 1. Padding is added once and the cell distance per step: 5 +
    // 110 across, 7 + 55 down.
    EXPECT_EQ(TopLeft(kids[4]), Vector2(5 + 110, 7 + 55));
    EXPECT_FLOAT_EQ(content->rect().height, 10.f);  // fitter still off

    fitter->SetEnabled(true);
    world.Step();
    EXPECT_FLOAT_EQ(content->rect().height, 7 + 3 * 50 + 2 * 5 + 3);  // three rows
    EXPECT_FLOAT_EQ(content->rect().width, 600.f);                     // horizontal unconstrained
    kids[6]->gameObject()->SetActive(false);
    world.Step();
    EXPECT_FLOAT_EQ(content->rect().height, 7 + 2 * 50 + 5 + 3);  // six cells, two rows
    // The top edge stays where it was as the content grows downward.
    EXPECT_FLOAT_EQ(content->localPosition().y, 540.f);

    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    world.Step();
    // With three fixed columns the preferred width doesn't depend on the old 600: left padding 5,
    // three cells, two gaps, and no right padding make 325.
    EXPECT_FLOAT_EQ(content->rect().width, 5 + 3 * 100 + 2 * 10);
}

TEST_F(UiLayoutPass, ContentSizeFitterTakesTheTextsPreferredSize) {
    Text* text = nullptr;
    world.Build([&] {
        Object* o = Object::CreateUI("Label", MakeCanvas());
        text = o->AddComponent<Text>();
        text->text = "abcd";
        text->fontSize = 20;
        // Letting the text run over keeps it on one line, so its preferred width grows with its
        // length instead of wrapping at the current rect.
        text->horizontalOverflow = Text::HorizontalOverflow::Overflow;
        auto* f = o->AddComponent<ContentSizeFitter>();
        f->horizontalFit = f->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    });
    world.Step();
    EXPECT_EQ(text->rectTransform()->rect().size(), Vector2(40, 24));
    text->text = "abcdefgh";
    world.Step();
    EXPECT_EQ(text->rectTransform()->rect().size(), Vector2(80, 24));
}

TEST_F(UiLayoutPass, VerticalGroupStacksChildrenAndSizesItsFitter) {
    RectTransform* list = nullptr;
    std::vector<RectTransform*> kids;
    world.Build([&] {
        Object* o = Object::CreateUI("List", MakeCanvas());
        list = o->rectTransform();
        list->SetSizeDelta(Vector2(300, 10));
        auto* g = o->AddComponent<VerticalLayoutGroup>();
        g->spacing = 5;
        g->padding.top = g->padding.bottom = 10;
        g->padding.left = 20;
        // The rows were made 70 wide, but a controlled width gives them what the list has left
        // after padding: 300 - 20 = 280. Heights are not controlled, so the rows keep their 30, 40
        // and 50.
        g->childControlWidth = true;
        g->childForceExpandHeight = false;
        o->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (float h : {30.f, 40.f, 50.f}) {
            Object* k = Object::CreateUI("Row", o);
            k->rectTransform()->SetSizeDelta(Vector2(70, h));
            kids.push_back(k->rectTransform());
        }
    });
    world.Step();
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 30 + 5 + 40 + 5 + 50 + 10);
    EXPECT_EQ(TopLeft(kids[0]), Vector2(20, 10));
    // Tops add up from the padding: 10, then 10 + 30 + 5 = 45, then 45 + 40 + 5 = 90.
    EXPECT_EQ(TopLeft(kids[1]), Vector2(20, 45));
    EXPECT_EQ(TopLeft(kids[2]), Vector2(20, 90));
    EXPECT_EQ(kids[2]->rect().size(), Vector2(280, 50));  // width controlled and expanded
}

// ---- Animator and audio source ----

class UiStateComponents : public qmtest::WorldTest {};

TEST_F(UiStateComponents, AnimatorPlaysStatesAtItsSpeed) {
    Animator* a = nullptr;
    world.Build([&] {
        a = Object::Create("Ani")->AddComponent<Animator>();
        // The default state is just a name here and is not registered with AddState. The
        // registered ones get a length in seconds and whether they loop.
        a->defaultState = "New State";
        a->AddState("Importing", 1.f, true);
        a->AddState("Once", 0.5f, false);
    });
    EXPECT_EQ(a->currentState(), "New State");  // the default at the first enable

    // One parameter of each kind is set before the play, to show that starting a state uses up the
    // trigger and leaves the others as they were.
    a->SetTrigger("go");
    a->SetBool("busy", true);
    a->SetFloat("f", 2.5f);
    a->SetInteger("n", 3);
    EXPECT_TRUE(a->GetTrigger("go"));
    a->Play("Importing");
    EXPECT_TRUE(a->IsInState("Importing"));
    EXPECT_FALSE(a->GetTrigger("go"));  // consumed by the play
    EXPECT_TRUE(a->GetBool("busy"));
    EXPECT_FLOAT_EQ(a->GetFloat("f"), 2.5f);
    EXPECT_EQ(a->GetInteger("n"), 3);
    EXPECT_FALSE(a->GetBool("unset"));

    // At double speed 16 steps, 0.25 s, cover half of the one-second state. The next 48 add 1.5
    // passes, and the time reads 2 because a looping state counts its passes and does not wrap to
    // 0.
    a->SetSpeed(2.f);
    world.Step(16);  // 0.25 s
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    world.Step(48);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 2.f);  // looping: two passes
    a->SetEnabled(false);
    world.Step(16);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 2.f);  // a switched-off animator holds
    a->SetEnabled(true);

    a->gameObject()->SendMessage("Play", std::string("Once"));  // as a template binding does
    a->SetSpeed(1.f);
    // Playing starts the new state from 0: 0.25 s of a 0.5 s state is 0.5. The next 32 steps would
    // bring it to 1.5, but a state that doesn't loop stops at 1.
    world.Step(16);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    world.Step(32);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.f);  // held at the end
    // An unregistered name is accepted as the current state. It has no length to measure progress
    // against, so its time stays 0.
    a->Play("Unknown");
    world.Step(4);
    EXPECT_EQ(a->currentState(), "Unknown");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.f);
}

TEST_F(UiStateComponents, AudioSourceStopsAtTheClipsEndOrLoops) {
    AudioSource* s = nullptr;
    AudioClip* clip = nullptr;
    world.Build([&] {
        clip = AudioClip::Create("beep", 0.5f);
        s = Object::Create("Speaker")->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
    });
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // The clip lasts 32 steps of 1/64 s, so 31 is the last step at which it still plays. These
    // fractions are exact in binary, so the end falls on one definite step.
    world.Step(31);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 31.f / 64.f);
    world.Step();  // reaches 0.5 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);

    s->loop = true;
    s->Play();
    // 0.75 s into a looping 0.5 s clip is 0.25 s into its second pass; unlike the animator's, this
    // time wraps.
    world.Step(48);  // 0.75 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);

    s->Pause();
    world.Step(8);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // The 8 paused steps don't count, and the 8 after them add 0.125 to the held 0.25.
    s->UnPause();
    world.Step(8);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.f);

    // Switching the source off stops it; playOnAwake plays it again when it is live.
    s->playOnAwake = true;
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());

    // A destroyed clip ends the playback; playing with no clip logs and does nothing.
    Destroy(clip);
    world.Step();
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(world.log().Contains("Play without a clip"));
}

TEST_F(UiStateComponents, AudioClipAndVolumeEdges) {
    // The samples of both channels share one vector, so 2 * 22050 values are 22050 per channel,
    // and at 44100 a second that is half a second.
    AudioClip* stereo = AudioClip::Create("s", std::vector<float>(2 * 22050, 0.f), 2, 44100);
    EXPECT_EQ(stereo->samplesCount(), 22050);
    EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
    // With 0 channels there is nothing to divide by, and a negative length makes no sense; both
    // clips are created all the same and report length 0.
    EXPECT_FLOAT_EQ(AudioClip::Create("bad", {1, 2}, 0, 44100)->length(), 0.f);
    EXPECT_FLOAT_EQ(AudioClip::Create("neg", -3.f)->length(), 0.f);

    AudioSource* s = Object::Create("S")->AddComponent<AudioSource>();
    struct Case {
        float in, out;
    } cases[] = {{0.5f, 0.5f}, {-1.f, 0.f}, {3.f, 1.f}, {NAN, 1.f}};
    // One source goes through the cases in order, so each starts from the volume the case before
    // left, which is 1 when NAN is set.
    for (const Case& c : cases) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->volume(), c.out) << c.in;
    }
    s->mute = true;
    EXPECT_FLOAT_EQ(s->volume(), 1.f);  // mute leaves the volume alone
    s->clip = stereo;
    // The clip has to be assigned before the time is set, since its 0.5 s length is the limit that
    // 9 is cut to.
    s->SetTime(9.f);
    EXPECT_FLOAT_EQ(s->time(), 0.5f);  // clamped to the clip
}

}  // namespace
