// Placement of a UI element inside its parent's rectangle.
//
// The anchors (anchorMin..anchorMax, fractions of the parent rect) mark the anchor area; the element's
// pivot point, which is its local position, is
//     anchor-area min + anchor-area size * pivot + anchoredPosition,
// and its size is anchor-area size + sizeDelta. The parent rect is the parent RectTransform's rect;
// an element whose parent is not a RectTransform (or that has no parent) has an empty parent rect at
// the origin, so its local x, y are its anchored position. A screen-space root canvas drives its own
// RectTransform to cover the screen (see Canvas). Local x and y always follow from these values; setting
// the local (or world) position changes the anchored position. z is kept apart and untouched by the
// anchored layout.
//
// New elements have the anchors and pivot at (0.5, 0.5) and a size of 100 x 100.
#pragma once
#include <array>

#include "platform/engine/Maths.h"
#include "platform/engine/Transform.h"

namespace eng {

class RectTransform : public Transform {
    QM_COMPONENT(RectTransform, Transform)
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
    // Both anchors at once.
    void SetAnchors(const Vector2& min, const Vector2& max) { anchorMin_ = min; anchorMax_ = max; }
    Vector2 pivot() const { return pivot_; }
    // Moves the pivot only: the anchored position is kept, so the rectangle shifts around it.
    void SetPivot(const Vector2& v) { pivot_ = v; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }

    // The rectangle in local space, relative to the pivot: (-pivot.x * width, -pivot.y * height, width,
    // height).
    Rect rect() const;
    // The rect of the parent that the anchors refer to (empty at the origin without a RectTransform parent).
    Rect parentRect() const;

    // Lower-left and upper-right corners of the rect relative to the lower-left and upper-right anchors.
    // Setting one keeps the other corner where it is.
    Vector2 offsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // Makes the rect this wide (or tall) with the current anchors, around the pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of the parent, `inset` from it and `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners of the rect: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Screen helpers for screen-space canvases, where world x, y are screen pixels.
    // The screen point in this element's local space (the plane z = 0 of the element).
    Vector2 ScreenToLocal(const Vector2& screenPoint) const;
    // Whether the screen point lies inside the rect (min edges inside, max edges not).
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // The bounding box of the world corners in x, y.
    Rect WorldRect() const;

    Vector3 localPosition() const override;
    void SetLocalPosition(const Vector3& p) override;

private:
    // anchor-area min + anchor-area size * pivot, in the parent's space.
    Vector2 PivotReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};
};

}  // namespace eng
