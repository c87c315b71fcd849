// A scroll view: its content (a RectTransform, usually a child of the viewport) is panned inside the
// viewport (the viewport's rect, or the scroll rect's own when there is none) by drags, the scroll
// wheel, its scroll bars or by setting the normalised position.
//
// Bounds: the content's rect as seen in the viewport's space. Where the content is smaller than the
// viewport on an axis, its bounds are grown to the viewport's size around the content's pivot (a
// top-pivoted list that is too short stays at the top). The hidden length on an axis is the content
// bounds' size minus the viewport's.
//
// Normalised position, per axis in [0, 1]: 0 when the content's left (bottom) edge meets the viewport's,
// 1 when its right (top) edge does, so vertical 1 is the top. With nothing hidden it reads 0 (1 when
// the content sits past the viewport's min edge). Setting it moves the content at once (clamped to
// [0, 1] unless the movement is Unrestricted).
//
// Movement: Unrestricted lets the content go anywhere. Clamped keeps it inside its bounds exactly (drags,
// inertia and the wheel stop at the edges). Elastic lets a drag pull past an edge with growing
// resistance, and after the release springs back within about `elasticity` seconds.
//
// Dragging (left button, on a live scroll rect): the content follows the pointer from where it was at
// the drag's start, on the enabled axes only. While dragging, the velocity follows the content's
// movement; after the release, with inertia on, the content glides on and the velocity decays by
// decelerationRate per second (v *= rate ^ dt each frame) until it is below 1 unit a second, where it
// stops. Velocity is in the content's anchored units per second, readable and settable; StopMovement
// zeroes it. The other handlers' drags can be forwarded here through the public On...Drag methods.
//
// The scroll bars (horizontal, vertical) are kept in step: their size is the visible share of the
// content and their value the normalised position; moving a bar moves the content. onValueChanged
// fires with the normalised position whenever the content's place or size in the viewport changes:
// at once for the scroll rect's own moves, at its late update for anyone else's.
//
// Time: the unscaled frame time (a UI keeps scrolling while the game is paused).
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventInterfaces.h"

namespace eng {

class RectTransform;
class Scrollbar;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    QM_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds for the spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of the velocity left after one second
    float scrollSensitivity = 1.f;
    Event<Vector2> onValueChanged;

    static void Bind(ClassBinder<ScrollRect>& b) {
        b.Method("StopMovement", &ScrollRect::StopMovement);
        b.Method("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
        b.Method("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
    }

    Ref<Scrollbar> horizontalScrollbar() const { return bars_[0]; }
    Ref<Scrollbar> verticalScrollbar() const { return bars_[1]; }
    // Attaches a bar (null detaches); it takes the scroll rect's position at once.
    void SetHorizontalScrollbar(Scrollbar* bar) { SetBar(0, bar); }
    void SetVerticalScrollbar(Scrollbar* bar) { SetBar(1, bar); }

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(const Vector2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vector2(0, 0); }
    bool dragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return Vector2(NormalizedOnAxis(0), NormalizedOnAxis(1)); }
    void SetNormalizedPosition(const Vector2& p);
    float horizontalNormalizedPosition() const { return NormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 0); }
    float verticalNormalizedPosition() const { return NormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(v, 1); }

    // The viewport's rect and the content's bounds, both in the viewport's space.
    Rect viewRect() const;
    Rect contentBounds() const;

    // Drag entry points (the event system's, or forwarded by another component).
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // A wheel step: positive y shows what lies above (the content moves down), scaled by
    // scrollSensitivity. Vertical-only views take a sideways wheel as vertical, and the reverse.
    void OnScroll(const Vector2& scrollDelta);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    RectTransform* ViewRt() const;
    float NormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float v, int axis);
    // How far (in viewport space) the content, moved by `delta`, would have to move back to stay in bounds.
    Vector2 CalculateOffset(const Vector2& delta) const;
    // Conversions of a movement between the viewport's space and the content's anchored space.
    Vector2 ViewToContent(const Vector2& d) const;
    Vector2 ContentToView(const Vector2& d) const;
    // Moves the content to that anchored position (enabled axes only).
    void SetContentAnchoredPosition(Vector2 p);
    void SetBar(int axis, Scrollbar* bar);
    // Brings the bars and onValueChanged in step when the content's place or size changed.
    void Sync(bool force = false);

    Ref<Scrollbar> bars_[2];
    int barListener_[2] = {0, 0};
    bool updatingBars_ = false;
    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;     // viewport space
    Vector2 contentStart_;     // anchored
    Vector2 prevPosition_;     // anchored, at the previous late update
    bool havePrev_ = false;
    Rect lastView_, lastContent_;
    bool synced_ = false;
};

}  // namespace eng
