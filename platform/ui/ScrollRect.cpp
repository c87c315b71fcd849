/*
 * Scrolls a content rectangle behind a viewport by changing the content's anchored position. Edges
 * are measured in the viewport's space, while the position belongs to the space of the content's
 * parent, so movements pass through ViewToContent and ContentToView. OnDrag and OnScroll move the
 * content at once; LateUpdate measures the speed of a drag and afterwards glides or springs back.
 * These paths end in Sync, which compares the geometry with what it last saw, refreshes the scroll
 * bars and reports a change.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace eng {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

constexpr float kStopSpeed = 1.f;  // units a second below which the content is at rest

// A critically damped spring towards `target` that settles in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below from meeting zero when no smoothing is asked for.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    // The polynomial stands in for exp(x), so decay is close to exp(-x) and stays between 0 and 1
    // even for a long frame. From 0 towards 10 at rest, with smoothTime 0.1 and dt 0.016, x is
    // 0.32, decay about 0.726, and the result about 0.41.
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.f) == (out > target)) {
        // Reached from either side: going up and now above the target, or going down and now at or
        // below it. Clearing the speed keeps the spring from swinging on.
        out = target;
        speed = 0.f;
    }
    return out;
}

// The pull of a drag `overStretch` past an edge: grows ever slower towards the view's size.
float RubberDelta(float overStretch, float viewSize) {
    // Written as a negation so that NaN is turned away along with zero and negative sizes.
    if (!(viewSize > 0.f)) return 0.f;
    // In a view of 100, a stretch of 100 gives 100 * (1 - 1 / 1.55), about 35.5; the result
    // approaches 100 but does not reach it.
    return (1.f - 1.f / (std::abs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * Mathf::Sign(overStretch);
}

bool SameRect(const Rect& a, const Rect& b) {
    auto near = [](float p, float q) { return std::abs(p - q) < 1e-4f; };
    return near(a.x, b.x) && near(a.y, b.y) && near(a.width, b.width) && near(a.height, b.height);
}
}  // namespace

// ---- Geometry ----

RectTransform* ScrollRect::ViewRt() const {
    if (RectTransform* v = viewport.live()) return v;
    return gameObject() ? gameObject()->rectTransform() : nullptr;
}

Rect ScrollRect::viewRect() const {
    RectTransform* v = ViewRt();
    return v ? v->rect() : Rect();
}

Rect ScrollRect::contentBounds() const {
    RectTransform* v = ViewRt();
    RectTransform* c = content.live();
    if (!v || !c) return Rect();
    // Carries content corners through world space into the viewport's space. A rotated or scaled
    // content therefore counts as the upright box around its corners.
    Matrix4x4 toView = v->worldToLocalMatrix() * c->localToWorldMatrix();
    float inf = Mathf::Infinity;
    Vector2 mn(inf, inf), mx(-inf, -inf);
    for (const Vector3& corner : c->GetLocalCorners()) {
        Vector3 p = toView.MultiplyPoint3x4(corner);
        mn = Vector2(std::min(mn.x, p.x), std::min(mn.y, p.y));
        mx = Vector2(std::max(mx.x, p.x), std::max(mx.y, p.y));
    }
    // Too small a content is padded to the view's size around its pivot.
    Vector2 viewSize = viewRect().size();
    Vector2 pivot = c->pivot();
    for (int a = 0; a < 2; ++a) {
        // A content 60 high in a view of 100 lacks 40. With its pivot at the top (1) the whole 40
        // goes below it, so a short list rests against the top edge.
        float excess = At(viewSize, a) - (At(mx, a) - At(mn, a));
        if (excess > 0.f) {
            At(mn, a) -= excess * At(pivot, a);
            At(mx, a) += excess * (1.f - At(pivot, a));
        }
    }
    return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
}

// Gives the correction that puts the content's edge back on the view's once it has moved by
// `delta`, or zero while the view stays covered. For a view of 0..100 and content of -50..150, a
// move of 70 leaves the minimum at 20, so the offset is -20. The padding in contentBounds makes
// the box at least as long as the view, so one edge per axis is enough to correct.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset(0, 0);
    if (movementType == MovementType::Unrestricted || !content.live()) return offset;
    Rect view = viewRect(), b = contentBounds();
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        float mn = At(b.min(), a) + At(delta, a), mx = At(b.max(), a) + At(delta, a);
        if (mn > At(view.min(), a)) At(offset, a) = At(view.min(), a) - mn;
        else if (mx < At(view.max(), a)) At(offset, a) = At(view.max(), a) - mx;
    }
    return offset;
}

Vector2 ScrollRect::ViewToContent(const Vector2& d) const {
    RectTransform* v = ViewRt();
    RectTransform* c = content.live();
    if (!v || !c) return d;
    // Transforms two points and subtracts them, so translation cancels out and only rotation and
    // scale act on the movement.
    Vector3 w0 = v->TransformPoint(Vector3(0, 0, 0)), w1 = v->TransformPoint(Vector3(d.x, d.y, 0));
    if (Transform* p = c->parent()) {
        w0 = p->InverseTransformPoint(w0);
        w1 = p->InverseTransformPoint(w1);
    }
    return Vector2(w1.x - w0.x, w1.y - w0.y);
}

Vector2 ScrollRect::ContentToView(const Vector2& d) const {
    RectTransform* v = ViewRt();
    RectTransform* c = content.live();
    if (!v || !c) return d;
    Vector3 w0(0, 0, 0), w1(d.x, d.y, 0);
    // Without a parent, the content's position is already in world space and needs no conversion.
    if (Transform* p = c->parent()) {
        w0 = p->TransformPoint(w0);
        w1 = p->TransformPoint(w1);
    }
    w0 = v->InverseTransformPoint(w0);
    w1 = v->InverseTransformPoint(w1);
    return Vector2(w1.x - w0.x, w1.y - w0.y);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.live();
    if (!c) return;
    Vector2 old = c->anchoredPosition();
    // A switched-off axis keeps its present value, so callers may pass a full two-axis position.
    if (!horizontal) p.x = old.x;
    if (!vertical) p.y = old.y;
    if (p.x != old.x || p.y != old.y) c->SetAnchoredPosition(p);
}

// ---- Normalised position ----

float ScrollRect::NormalizedOnAxis(int a) const {
    if (!content.live()) return 0.f;
    Rect view = viewRect(), b = contentBounds();
    float hidden = At(b.size(), a) - At(view.size(), a);
    float fromMin = At(view.min(), a) - At(b.min(), a);
    // With next to nothing hidden the division would blow up, so the answer snaps to an end.
    // Otherwise 0 means the minimum edges meet and 1 the maximum edges: 50 before the view out of
    // 200 hidden is 0.25. During an elastic pull the value can leave 0..1.
    if (hidden <= 1e-4f) return fromMin > 1e-4f ? 1.f : 0.f;
    return fromMin / hidden;
}

void ScrollRect::SetNormalizedOnAxis(float v, int a) {
    RectTransform* c = content.live();
    // NaN would otherwise reach the anchored position and spoil later measurements.
    if (!c || std::isnan(v)) return;
    if (movementType != MovementType::Unrestricted) v = Mathf::Clamp01(v);
    Rect view = viewRect(), b = contentBounds();
    float hidden = At(b.size(), a) - At(view.size(), a);
    // Solves NormalizedOnAxis for the content's minimum edge: with the view starting at 0, 200
    // hidden and v at 0.25, that edge belongs at -50.
    float wantMin = At(view.min(), a) - v * hidden;
    Vector2 move(0, 0);
    At(move, a) = wantMin - At(b.min(), a);
    if (std::abs(At(move, a)) > 1e-4f) {
        Vector2 p = c->anchoredPosition() + ViewToContent(move);
        // Only this axis moves, even when the other is switched off for drags.
        Vector2 old = c->anchoredPosition();
        At(p, 1 - a) = At(old, 1 - a);
        c->SetAnchoredPosition(p);
    }
    Sync();
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    // Each call measures and syncs by itself, so a move on both axes can invoke onValueChanged
    // twice.
    SetNormalizedOnAxis(p.x, 0);
    SetNormalizedOnAxis(p.y, 1);
}

// ---- Scroll bars and change events ----

void ScrollRect::SetBar(int a, Scrollbar* bar) {
    // Must come before the slot is overwritten: the former bar would otherwise go on moving this
    // content, with its listener id lost.
    if (Scrollbar* old = bars_[a].get(); old && barListener_[a]) old->onValueChanged.RemoveListener(barListener_[a]);
    bars_[a] = bar;
    barListener_[a] = 0;
    if (bar) {
        barListener_[a] = bar->onValueChanged.AddListener(this, [this, a](float v) {
            if (!updatingBars_) SetNormalizedOnAxis(v, a);
        });
    }
    // Forced because the geometry has not changed, yet the new bar still needs its size and value.
    Sync(true);
}

void ScrollRect::Sync(bool force) {
    Rect view = viewRect(), b = contentBounds();
    bool changed = !synced_ || !SameRect(view, lastView_) || !SameRect(b, lastContent_);
    if (!changed && !force) return;
    bool first = !synced_;  // the first look only takes the starting place
    synced_ = true;
    // Stored before any bar or listener is called, so a Sync entered again from one of them finds
    // nothing new and ends there.
    lastView_ = view;
    lastContent_ = b;
    Vector2 n = normalizedPosition();
    // Setting a bar's value can fire the listener added in SetBar; the flag stops it from moving
    // the content in answer to its own position.
    updatingBars_ = true;
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars_[a].live();
        if (!bar) continue;
        float contentSize = At(b.size(), a);
        // The handle takes the visible share: a view of 100 over content of 400 gives 0.25.
        bar->SetSize(contentSize > 0.f ? Mathf::Clamp01(At(view.size(), a) / contentSize) : 1.f);
        // Float noise from the round trip through the content must not fire the bar's event again.
        if (std::abs(bar->value() - At(n, a)) > 1e-5f) bar->SetValue(At(n, a));
    }
    updatingBars_ = false;
    // A forced refresh alone reports nothing; only changed geometry does.
    if (changed && !first && content.live()) onValueChanged.Invoke(n);
}

// ---- Drags ----

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left || !isActiveAndEnabled()) return;
    // Taking hold of the content stops a glide, even if no drag follows.
    velocity_ = Vector2(0, 0);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = ViewRt();
    RectTransform* c = content.live();
    if (e.button != PointerButton::Left || !isActiveAndEnabled() || !v || !c) return;
    pointerStart_ = v->ScreenToLocal(e.position);
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = ViewRt();
    RectTransform* c = content.live();
    if (!dragging_ || e.button != PointerButton::Left || !isActiveAndEnabled() || !v || !c) return;
    Vector2 pointerDelta = v->ScreenToLocal(e.position) - pointerStart_;
    // Measured from the start of the drag, not from the last event, so edge corrections do not add
    // up and the content comes back under the pointer.
    Vector2 want = contentStart_ + ViewToContent(pointerDelta);
    // Work out the stop (or the pull) at the edges in the viewport's space.
    Vector2 move = ContentToView(want - c->anchoredPosition());
    Vector2 offset = CalculateOffset(move);
    if (movementType == MovementType::Clamped) {
        move += offset;
    } else if (movementType == MovementType::Elastic) {
        Vector2 viewSize = viewRect().size();
        // The offset cancels the whole overshoot, then RubberDelta gives part of it back: 100 past
        // the edge of a view of 100 adds -100 + 35.5, leaving the content 35.5 beyond the edge.
        for (int a = 0; a < 2; ++a)
            if (At(offset, a) != 0.f) At(move, a) += At(offset, a) - RubberDelta(At(offset, a), At(viewSize, a));
    }
    SetContentAnchoredPosition(c->anchoredPosition() + ViewToContent(move));
    Sync();
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
    if (e.button != PointerButton::Left) return;
    // velocity_ is kept, so LateUpdate carries on with the speed of the drag.
    dragging_ = false;
}

void ScrollRect::OnScroll(const Vector2& scrollDelta) {
    RectTransform* c = content.live();
    if (!isActiveAndEnabled() || !c) return;
    // y is turned round: a positive wheel value lowers the content and brings its upper part into
    // view.
    Vector2 d(scrollDelta.x, -scrollDelta.y);
    // A one-axis view takes the wheel's stronger direction.
    if (vertical && !horizontal && std::abs(d.x) > std::abs(d.y)) d.y = d.x;
    if (horizontal && !vertical && std::abs(d.y) > std::abs(d.x)) d.x = d.y;
    Vector2 move = d * scrollSensitivity;
    // Only Clamped stops at the edge here; an Elastic content may pass it and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) move += CalculateOffset(move);
    SetContentAnchoredPosition(c->anchoredPosition() + ViewToContent(move));
    Sync();
}

// ---- Frames ----

void ScrollRect::OnEnable() {
    // Forgets the position from before the field was off, which would otherwise read as one
    // frame's jump and give a false speed.
    havePrev_ = false;
    Sync(true);
}

void ScrollRect::OnDisable() {
    // A drag left marked as running would hold back the glide and the spring after the next
    // enable.
    dragging_ = false;
    velocity_ = Vector2(0, 0);
}

void ScrollRect::OnDestroy() {
    // The listeners hold `this`, so they have to leave bars that outlive this object.
    for (int a = 0; a < 2; ++a)
        if (Scrollbar* bar = bars_[a].get(); bar && barListener_[a]) bar->onValueChanged.RemoveListener(barListener_[a]);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.live();
    if (!c) return;
    // Unscaled time keeps scrolling alive while the game's time is slowed or stopped.
    float dt = Time::unscaledDeltaTime();
    if (dt > 0.f) {
        Vector2 offset = ViewToContent(CalculateOffset(Vector2(0, 0)));
        if (!dragging_ && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
            Vector2 pos = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                float& speed = At(velocity_, a);
                if (movementType == MovementType::Elastic && At(offset, a) != 0.f) {
                    // An axis past its edge springs back, whatever inertia says, while the other
                    // axis may still glide.
                    At(pos, a) = SmoothDamp(At(pos, a), At(pos, a) + At(offset, a), speed, elasticity, dt);
                    if (std::abs(speed) < kStopSpeed) speed = 0.f;
                } else if (inertia) {
                    // decelerationRate is the share of speed left after one second, so the power
                    // makes the slowing independent of frame rate: a rate of 0.25 leaves half
                    // after 0.5 s.
                    speed *= std::pow(decelerationRate, dt);
                    if (std::abs(speed) < kStopSpeed) speed = 0.f;
                    At(pos, a) += speed * dt;
                } else {
                    speed = 0.f;
                }
            }
            if (movementType == MovementType::Clamped) {
                // CalculateOffset measures from where the content is now, so it is given the step
                // about to be made, not the new position.
                Vector2 back = CalculateOffset(ContentToView(pos - c->anchoredPosition()));
                pos += ViewToContent(back);
                // Stopped by an edge: the glide ends there.
                if (back.x != 0.f) velocity_.x = 0.f;
                if (back.y != 0.f) velocity_.y = 0.f;
            }
            SetContentAnchoredPosition(pos);
        }
        if (dragging_ && inertia && havePrev_) {
            Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
            // Blending evens out jerky pointer input: at dt 0.02 the speed moves a fifth of the
            // way to the newest reading.
            velocity_ = Vector2::Lerp(velocity_, now, dt * 10.f);
        }
    }
    if (!horizontal) velocity_.x = 0.f;
    if (!vertical) velocity_.y = 0.f;
    // Taken after this frame's movement, as the starting point for the next speed reading.
    prevPosition_ = c->anchoredPosition();
    havePrev_ = true;
    // Runs even when nothing moved here, so the bars also follow a content or viewport resized
    // elsewhere.
    Sync();
}

}  // namespace eng
