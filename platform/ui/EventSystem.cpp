/*
 * Turns the pointer state held in a source into events for UI objects. Once per pointer step,
 * Process gathers device and fed input, lays out the UI, snapshots the pointers, and compares each
 * with the record kept from the step before. The difference selects a press, a release or a held
 * move, and hover is updated in all three cases. Handlers can destroy objects at any point, so
 * targets kept across events sit in Ref handles and are read again, while raw pointers are checked
 * before they are used further. Hit testing and selection can also be called outside the step.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/device/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasWalk.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/UiLayout.h"

namespace eng {

// ---- PointerSource ----

void PointerSource::SetMouse(const Vector2& position, bool leftDown) {
    mousePresent = true;
    mousePosition = position;
    mouseLeftDown = leftDown;
}

// The last position is kept. If the button was down, the next pointer step finds the mouse missing
// and releases it where its record last was.
void PointerSource::RemoveMouse() {
    mousePresent = false;
    mouseLeftDown = false;
}

void PointerSource::SetTouch(int id, const Vector2& position) {
    for (Touch& t : touches)
        if (t.id == id) {
            t.position = position;
            return;
        }
    touches.push_back({id, position});
}

void PointerSource::ReleaseTouch(int id) {
    std::erase_if(touches, [id](const Touch& t) { return t.id == id; });
}

// The mouse stays present with its button up, so it goes on hovering, while the touches vanish and
// are released at the next step.
void PointerSource::ReleaseAll() {
    touches.clear();
    mouseLeftDown = false;
}

// ---- Raycasting ----

namespace {
// Null counts as not dead, so callers can pass an empty hit. The check goes through the raw
// pointer, which relies on a destroyed object staying readable for the rest of the step.
bool Dead(Object* o) { return o && !o->IsAlive(); }
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {}
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<EventSystem>() : nullptr;
}

// Collects hits in walk order and sorts them afterwards. A graphic on a canvas of sorting order 5
// comes before one of order 0, whatever their draw orders; drawOrder decides only between equal
// sorting orders.
std::vector<UiRaycastHit> EventSystem::RaycastAll(const Vector2& screenPoint) const {
    std::vector<UiRaycastHit> hits;
    for (const WalkedCanvas& w : CanvasWalk::Walk(engine_)) {
        if (w.canvas->renderMode() == Canvas::RenderMode::WorldSpace) continue;  // not hit
        for (const CanvasGraphic& c : w.graphics) {
            if (!c.graphic->raycastTarget || !c.blocksRaycasts || !c.graphic->Raycast(screenPoint)) continue;
            // The point has to lie inside every mask of the graphic, so a single miss drops the
            // hit.
            if (std::any_of(c.masks.begin(), c.masks.end(), [&](const Mask* m) { return !m->Contains(screenPoint); }))
                continue;
            hits.push_back({Ref<Object>(c.graphic->gameObject()), c.graphic, c.sortingOrder, c.drawOrder});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const UiRaycastHit& a, const UiRaycastHit& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.drawOrder > b.drawOrder;
    });
    return hits;
}

Object* EventSystem::RaycastTop(const Vector2& screenPoint) const {
    std::vector<UiRaycastHit> hits = RaycastAll(screenPoint);
    return hits.empty() ? nullptr : hits.front().gameObject.live();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && static_cast<bool>(it->second.data.pointerCurrentRaycast);
}

// The result points into the record map. It is valid until the pointer step that no longer finds
// this pointer in the source, which erases the record.
const PointerEventData* EventSystem::pointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

// ---- Selection and text ----

void EventSystem::SetSelectedGameObject(Object* o) {
    Object* old = selected_.live();
    // Stored before any event goes out, so a handler that asks for the selection already sees the
    // new object. Selecting the same object again sends nothing.
    selected_ = Ref<Object>(o);
    if (old == o) return;
    if (old) UiDispatch::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // The deselect handler may have selected something else or destroyed o; the select event is
    // then dropped.
    if (o && selected_.live() == o) UiDispatch::Execute<ISelectHandler>(o, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::SendTextInput(const std::string& utf8) {
    if (Object* s = selected_.live())
        UiDispatch::Execute<ITextInputHandler>(s, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

// ---- The pointer step ----

float EventSystem::Now() const { return static_cast<float>(static_cast<double>(engine_.unscaledTime()) / 1e6); }

void EventSystem::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Pointer) Process();
}

void EventSystem::OnSceneUnload() {
    // The old scene's objects are gone; a finger still down presses nothing in the new one.
    for (auto& [id, rec] : pointers_) {
        // The records and their down flags survive on purpose: with down still set, the next step
        // sees no change from up to down and so makes no press.
        PointerEventData& d = rec.data;
        d.pointerCurrentRaycast = d.pointerPressRaycast = d.pointerEnter = nullptr;
        d.pointerPress = d.rawPointerPress = d.pointerDrag = d.lastPress = nullptr;
        d.dragging = false;
        d.eligibleForClick = false;
        rec.hovered.clear();
    }
    // Cleared directly, so no deselect event is sent.
    selected_ = nullptr;
}

void EventSystem::FeedFromDevice() {
    // Drops what the device wrote last step, including lifted touches, which therefore stay in the
    // source for just one step. Touches set by hand are not in deviceTouches_ and remain.
    std::erase_if(source_.touches, [&](const PointerSource::Touch& t) {
        return std::find(deviceTouches_.begin(), deviceTouches_.end(), t.id) != deviceTouches_.end();
    });
    deviceTouches_.clear();
    InputService* in = engine_.FindService<InputService>();
    bool touching = false;
    if (in)
        for (const Touch& t : in->touches()) {
            // Set before the skip below, so even a finger whose id is taken by hand keeps the
            // device's mouse button from counting.
            touching = true;
            bool byHand = std::any_of(source_.touches.begin(), source_.touches.end(),
                                      [&](const PointerSource::Touch& s) { return s.id == t.fingerId; });
            if (byHand || t.fingerId == kMousePointerId) continue;
            PointerSource::Touch p;
            p.id = t.fingerId;
            p.position = t.position;
            // A lifted touch is still passed on, so that its release happens at its final position
            // rather than at the one from the step before.
            p.lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            p.canceled = t.phase == TouchPhase::Canceled;
            source_.touches.push_back(p);
            deviceTouches_.push_back(t.fingerId);
        }
    bool held = in && !touching && in->GetMouseButton(0);
    Vector2 mouse = in ? Vector2(in->mousePosition()) : source_.mousePosition;
    if (held) {
        source_.SetMouse(mouse, true);
        deviceMouse_ = true;
    } else if (deviceMouse_) {
        // One step up where it is (the release), then the device's mouse leaves the source.
        if (source_.mouseLeftDown) {
            source_.SetMouse(mouse, false);
        } else {
            source_.RemoveMouse();
            deviceMouse_ = false;
        }
    }
}

void EventSystem::Process() {
    if (useDeviceInput) FeedFromDevice();
    if (feed_) feed_(source_);
    // Layout runs after the feed and before any raycast, so that hits are tested against
    // up-to-date rects.
    if (UiLayout* layout = UiLayout::current()) layout->Rebuild();

    struct Now {
        Vector2 position;
        bool down;
        bool canceled;
    };
    // A snapshot keyed by id: handlers that change the source affect the next step, not this one.
    // Ids are handled in ascending order, so the mouse (-1) precedes fingers numbered from 0.
    std::map<int, Now> now;
    if (source_.mousePresent) now[kMousePointerId] = {source_.mousePosition, source_.mouseLeftDown, false};
    for (const PointerSource::Touch& t : source_.touches)
        if (t.id != kMousePointerId) now[t.id] = {t.position, !t.lifted, t.canceled};

    for (auto& [id, state] : now) {
        auto it = pointers_.find(id);
        if (it == pointers_.end()) {
            it = pointers_.emplace(id, PointerRecord{}).first;
            it->second.touch = id != kMousePointerId;
            it->second.data.pointerId = id;
            // Starting at the current position makes the first delta zero.
            it->second.data.position = state.position;
        }
        // Must come before ProcessPointer, as Release tests this flag when it decides on the
        // click.
        if (state.canceled) it->second.data.eligibleForClick = false;
        ProcessPointer(it->second, state.position, state.down, true);
    }
    // Pointers that left the source: one still down is released at its last position, hovered
    // objects get their exit, and the record goes.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        ProcessPointer(it->second, it->second.data.position, false, false);
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessPointer(PointerRecord& rec, const Vector2& position, bool down, bool present) {
    PointerEventData& d = rec.data;
    d.delta = position - d.position;
    d.position = position;
    // A pointer that goes away is released where it last was, over what is there.
    Object* over = present || rec.down ? RaycastTop(position) : nullptr;
    d.pointerCurrentRaycast = over;
    bool pressed = down && !rec.down;
    bool released = !down && rec.down;
    // The edges are taken from the old value above, so the update has to follow them.
    rec.down = down;
    // A finger is over things only while it touches the screen; the mouse always is.
    Object* hoverTarget = present && (down || !rec.touch) ? over : nullptr;
    // A press hovers first, so enter precedes down; a release hovers last, so exit follows up and
    // click.
    if (pressed) {
        Hover(rec, hoverTarget);
        if (Dead(over)) over = nullptr;
        Press(rec, over);
    } else if (released) {
        Release(rec, over);
        if (Dead(hoverTarget)) hoverTarget = nullptr;
        Hover(rec, hoverTarget);
    } else {
        Hover(rec, hoverTarget);
        if (down) Drag(rec);
    }
}

// Compares the old hovered objects with the chain from the target up to its root. Moving from
// button A to button B under the same panel sends exit to A and enter to B; the panel is in both
// chains and gets neither. A null target exits everything.
void EventSystem::Hover(PointerRecord& rec, Object* target) {
    std::vector<Object*> chain;
    for (Object* o = target; o && o->IsAlive(); o = o->parent()) chain.push_back(o);
    auto inChain = [&](Object* o) { return std::find(chain.begin(), chain.end(), o) != chain.end(); };
    std::set<Object*> was;
    for (const Ref<Object>& h : rec.hovered) {
        Object* o = h.live();
        if (!o) continue;
        was.insert(o);
        if (!inChain(o))
            UiDispatch::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& x) { x.OnPointerExit(rec.data); });
    }
    std::vector<Ref<Object>> now;
    for (Object* o : chain) {
        if (!o->IsAlive()) continue;  // an exit handler destroyed it
        if (!was.count(o))
            UiDispatch::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& x) { x.OnPointerEnter(rec.data); });
        now.emplace_back(o);
    }
    rec.hovered = std::move(now);
    // Set after the events, so enter and exit handlers still see the previous pointerEnter.
    rec.data.pointerEnter = chain.empty() ? nullptr : Ref<Object>(chain.front());
}

void EventSystem::Press(PointerRecord& rec, Object* over) {
    PointerEventData& d = rec.data;
    d.eligibleForClick = true;
    d.delta = Vector2(0, 0);
    d.dragging = false;
    // Reset at each press, because a potential-drag handler may have switched it off for the last
    // one.
    d.useDragThreshold = true;
    d.used = false;
    d.pressPosition = d.position;
    d.pointerPressRaycast = over;

    // The lookup starts at the hit object and goes up, so pressing a label inside the selected
    // field keeps the field selected.
    if (Object* sel = selected_.live(); sel && UiDispatch::GetEventHandler<ISelectHandler>(over) != sel)
        SetSelectedGameObject(nullptr);
    if (Dead(over)) over = nullptr;

    Object* press = UiDispatch::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (Dead(over)) over = nullptr;
    if (!press || Dead(press)) press = UiDispatch::GetEventHandler<IPointerClickHandler>(over);

    float t = Now();
    // Each press is timed against the one before it, not the first: presses on one object at 1.0,
    // 1.2 and 1.4 s count 1, 2, 3, and one at 1.8 s starts again at 1. OnPointerDown has already
    // run and saw the old count.
    if (press && d.lastPress.live() == press && t - d.clickTime < kMultiClickSeconds) ++d.clickCount;
    else d.clickCount = 1;
    d.clickTime = t;
    d.pointerPress = press;
    d.rawPointerPress = over;
    d.lastPress = press;

    // Looked up separately from the pressed object, so a button can take the press while a scroll
    // view above it takes the drag.
    Object* drag = UiDispatch::GetEventHandler<IDragHandler>(over);
    d.pointerDrag = drag;
    if (drag)
        UiDispatch::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Release(PointerRecord& rec, Object* over) {
    PointerEventData& d = rec.data;
    if (Object* press = d.pointerPress.live())
        UiDispatch::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (Dead(over)) over = nullptr;
    // The click needs the pressed object itself to be the nearest click handler here. If a child
    // with only a down handler took the press, a click handler above it gets no click.
    Object* clickHandler = UiDispatch::GetEventHandler<IPointerClickHandler>(over);
    if (Object* press = d.pointerPress.live(); press && press == clickHandler && d.eligibleForClick)
        UiDispatch::Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (Object* drag = d.pointerDrag.live(); drag && d.dragging)
        UiDispatch::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared only after the events, so their handlers can still read the press and drag state.
    // lastPress stays for counting repeated presses.
    d.eligibleForClick = false;
    d.dragging = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::Drag(PointerRecord& rec) {
    PointerEventData& d = rec.data;
    Object* drag = d.pointerDrag.live();
    if (!drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press point, so slow movement adds up over steps. Squares avoid a
        // root: with a threshold of 10, a move of (6, 8) gives 100 and begins the drag, while (7,
        // 7) gives 98 and does not.
        bool past = !d.useDragThreshold || (d.position - d.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (!past) return;
        UiDispatch::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        d.eligibleForClick = false;  // a drag is not a tap
        Object* press = d.pointerPress.live();
        if (press != drag) {
            if (press) UiDispatch::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            // With the press cleared, the later release sends no second up.
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        // The begin-drag or up handler may have destroyed the target. If it lives, it gets its
        // first drag event in the same step as begin-drag.
        drag = d.pointerDrag.live();
        if (!drag) return;
    }
    UiDispatch::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

}  // namespace eng
