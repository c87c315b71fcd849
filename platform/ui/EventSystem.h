// The UI pointer event system: turns pointer input into enter/exit, down/up, click and drag events on
// the UI elements of the screen-space canvases. An engine service; the pointer step of every frame
// (FramePhase::Pointer) runs it.
//
// Input comes from its PointerSource: the mouse (left button) and the touches that are down. At the
// start of each pointer step the device's input (InputService, when there is one) is copied in: its
// touches under their finger ids, and its mouse while button 0 is held with no touch on the screen (a
// touch also drives the device's mouse button; that is not a second pointer). What the device wrote is
// replaced at every step; pointers a test writes by hand under other ids stay. Then the set feed, if
// any, is called. Each pointer is handled on its own, in this order per frame:
//   1. the UI is laid out (UiLayout), then the pointer's position is raycast: the topmost hit graphic
//      is the one of the highest canvas sorting order, then the last drawn (later siblings and
//      children over earlier ones). Inactive, destroyed and disabled things, graphics with
//      raycastTarget off, graphics under a canvas group that does not block raycasts, and points
//      outside a mask above the graphic are skipped. World-space canvases are not hit.
//   2. hover: exit goes to every object it was over that it is no longer over (deepest first), enter to
//      every newly entered object (deepest first). A touch is over things only while it is down.
//   3. a press sends down to the nearest handler from the hit object up; the pressed object is that
//      handler, or failing one the nearest click handler. The nearest drag handler becomes the drag
//      target and gets the potential-drag event. Presses on the same object less than 0.3 s apart count
//      up clickCount.
//   4. while held: once the pointer has moved at least pixelDragThreshold (10 px) from the press point
//      (or at the first move when the potential-drag handler switched the threshold off), begin-drag
//      goes to the drag target; from then on every move sends drag. A drag that begins cancels the
//      click; when the pressed object is not the drag target it gets its up at once.
//   5. a release sends up to the pressed object, click to it when the release (where the pointer was
//      lifted) is over the same click handler and no drag began, then end-drag to the drag target if
//      dragging. A cancelled touch is released without a click.
// Events bubble to the nearest handler as described in EventInterfaces.h. Objects destroyed by a
// handler get nothing more. A press also deselects the selected object unless the press lands on it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Maths.h"
#include "platform/ui/PointerEventData.h"

namespace eng {

class Graphic;

// Pointer input for the event system, written by the device layer or by tests. Levels, not edges: the
// event system compares each pointer step with the previous one (a touch that appears is a press; one
// that goes away is a release where it last was).
struct PointerSource {
    struct Touch {
        int id = 0;
        Vector2 position;
        // Lifted at `position` in this step (the device's ended and cancelled touches); a lifted touch
        // is a release there, a cancelled one without a click.
        bool lifted = false;
        bool canceled = false;
    };
    bool mousePresent = false;
    Vector2 mousePosition;
    bool mouseLeftDown = false;
    std::vector<Touch> touches;  // the fingers that are down

    void SetMouse(const Vector2& position, bool leftDown);
    void RemoveMouse();
    // Puts the finger down, or moves it.
    void SetTouch(int id, const Vector2& position);
    void ReleaseTouch(int id);
    void ReleaseAll();
};

struct UiRaycastHit {
    Ref<Object> gameObject;
    Graphic* graphic = nullptr;  // valid while the graphic lives
    int sortingOrder = 0;
    int drawOrder = 0;  // higher is drawn later (on top) among equal sorting orders
};

class EventSystem : public EngineService {
public:
    static constexpr int kMousePointerId = -1;
    static constexpr float kMultiClickSeconds = 0.3f;

    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    // The event system of the current engine, made on first use; null when there is no engine.
    static EventSystem* current();

    PointerSource& pointerSource() { return source_; }
    // Copy the device's touches and mouse into the source at each pointer step (on by default).
    bool useDeviceInput = true;
    // Called at the start of every pointer step, after the device's input, to fill the source.
    void SetPointerFeed(std::function<void(PointerSource&)> feed) { feed_ = std::move(feed); }

    // Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;

    // Whether the pointer (the mouse by default, or a finger id) was over a UI element at the last
    // pointer step (and that element still exists).
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // Every UI element hit at the screen point, topmost first.
    std::vector<UiRaycastHit> RaycastAll(const Vector2& screenPoint) const;
    // The object of the topmost hit, or null.
    Object* RaycastTop(const Vector2& screenPoint) const;

    // The selected object (an input field being edited...). Changing it deselects the old one and
    // selects the new one (ISelectHandler / IDeselectHandler).
    Object* currentSelectedGameObject() const { return selected_.live(); }
    void SetSelectedGameObject(Object* o);
    // Typed text to the selected object (ITextInputHandler). Nothing selected: dropped.
    void SendTextInput(const std::string& utf8);

    // The event data of a tracked pointer, or null.
    const PointerEventData* pointerData(int pointerId) const;

    // One pointer step, as FramePhase::Pointer runs it.
    void Process();

    void OnPhase(FramePhase phase) override;
    void OnSceneUnload() override;

private:
    struct PointerRecord {
        PointerEventData data;
        bool down = false;
        bool touch = false;
        std::vector<Ref<Object>> hovered;  // the objects it is over, deepest first
    };
    void FeedFromDevice();
    void ProcessPointer(PointerRecord& rec, const Vector2& position, bool down, bool present);
    void Press(PointerRecord& rec, Object* over);
    void Release(PointerRecord& rec, Object* over);
    void Drag(PointerRecord& rec);
    void Hover(PointerRecord& rec, Object* target);
    float Now() const;

    Engine& engine_;
    PointerSource source_;
    std::function<void(PointerSource&)> feed_;
    std::vector<int> deviceTouches_;  // the touch ids the device wrote at the last step
    bool deviceMouse_ = false;        // the mouse in the source is the device's
    std::map<int, PointerRecord> pointers_;
    Ref<Object> selected_;
};

}  // namespace eng
