/*
 * Works out rectangles and positions on demand from the anchors, pivot, anchored position and size
 * delta, going up through the parents' rects. No result is cached, so a parent's change shows in
 * its descendants at the next call. The setters go the other way and solve for the stored values
 * that give the wanted place or size. The base Transform holds only z; x and y come from
 * anchoredPosition_.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace eng {
namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

Rect RectTransform::parentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return Rect();
}

Rect RectTransform::rect() const {
    Rect pr = parentRect();
    // With a parent 400 wide, anchors 0 and 1 and a size delta of -20, the width is 380; a pivot
    // of 0.5 then puts the left edge at -190.
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return Rect(-pivot_.x * w, -pivot_.y * h, w, h);
}

Vector2 RectTransform::PivotReference() const {
    Rect pr = parentRect();
    Vector2 areaMin(pr.x + pr.width * anchorMin_.x, pr.y + pr.height * anchorMin_.y);
    Vector2 areaSize(pr.width * (anchorMax_.x - anchorMin_.x), pr.height * (anchorMax_.y - anchorMin_.y));
    return areaMin + Vector2::Scale(areaSize, pivot_);
}

Vector3 RectTransform::localPosition() const {
    Vector2 p = PivotReference() + anchoredPosition_;
    return Vector3(p.x, p.y, Transform::localPosition().z);
}

void RectTransform::SetLocalPosition(const Vector3& p) {
    // The inverse of localPosition, so it holds for the anchors, pivot and parent size of this
    // moment; a later change to them moves the element.
    anchoredPosition_ = Vector2(p.x, p.y) - PivotReference();
    Transform::SetLocalPosition(Vector3(0, 0, p.z));
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 d = v - offsetMin();
    // The pivot point must follow by its share for the far corner to stay. Size 100 at position 0,
    // pivot 0.5, has its minimum at -50; asking for -30 gives size 80 at position 10, and the
    // maximum is still 50.
    sizeDelta_ -= d;
    anchoredPosition_ += Vector2::Scale(d, Vector2(1, 1) - pivot_);
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Vector2::Scale(d, pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = axis == Axis::Horizontal ? 0 : 1;
    Rect pr = parentRect();
    float parentSize = a == 0 ? pr.width : pr.height;
    // Takes off what the anchors already stretch: 300 wanted in a parent of 400 with anchors 0 and
    // 1 stores -100.
    At(sizeDelta_, a) = size - parentSize * (At(anchorMax_, a) - At(anchorMin_, a));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.f : 0.f;
    At(anchorMin_, a) = anchor;
    At(anchorMax_, a) = anchor;
    At(sizeDelta_, a) = size;
    float p = At(pivot_, a);
    // y grows upward, so an inset from the top or right is negative: inset 10, size 30 and pivot
    // 0.5 give -25 from the top, but 25 from the left.
    At(anchoredPosition_, a) = fromEnd ? -inset - size * (1.f - p) : inset + size * p;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c = GetLocalCorners();
    Matrix4x4 m = localToWorldMatrix();
    for (Vector3& v : c) v = m.MultiplyPoint3x4(v);
    return c;
}

Vector2 RectTransform::ScreenToLocal(const Vector2& screenPoint) const {
    // A screen point has no depth, so it borrows the element's own world z.
    Vector3 l = InverseTransformPoint(Vector3(screenPoint.x, screenPoint.y, position().z));
    return Vector2(l.x, l.y);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    return rect().Contains(ScreenToLocal(screenPoint));
}

Rect RectTransform::WorldRect() const {
    float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first corner sets all four limits; every corner is looked at
    // because rotation can make any of them the outermost.
    float x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    for (const Vector3& v : GetWorldCorners()) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace eng
