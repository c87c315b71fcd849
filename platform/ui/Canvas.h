// The root of a UI tree: where and how its graphics are drawn and hit.
//
// A screen-space root canvas (overlay, or camera) covers the screen: it drives its own RectTransform so
// that one world unit is one screen pixel, the root sits at the screen centre, scaled by the scale
// factor, and its rect is the screen size divided by the scale factor (anchors and pivot at the centre).
// That is redone whenever the UI is laid out (each frame's pointer and render steps) and when the canvas
// is enabled or its scale factor or mode changes. A world-space canvas is placed by its transform like
// any object; the pointer event system does not hit it (the world UI is hit by physics rays).
//
// A camera canvas is laid out and hit as an overlay one; its camera only tells the compositor where to
// draw it. A canvas below another canvas (a nested canvas) belongs to its root's mode and scale; with
// overrideSorting it ranks its graphics by its own sortingOrder.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {

class Camera;
class RectTransform;

class Canvas : public Component {
    QM_COMPONENT(Canvas, Component)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    // Higher orders are drawn (and hit) on top.
    int sortingOrder = 0;
    // For a nested canvas: rank by its own sortingOrder rather than its root's.
    bool overrideSorting = false;
    Ref<Camera> worldCamera;
    float planeDistance = 100.f;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m);
    // Screen pixels per canvas unit of a screen-space root. Must be positive (refused with a log line).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float s);

    // No live canvas above it.
    bool isRootCanvas() const;
    // The topmost live canvas on the way to the root (itself for a root).
    Canvas* rootCanvas() const;
    // Its root is drawn over the screen (overlay or camera mode).
    bool isScreenSpace() const;
    // The order its graphics are ranked by: its own for a root or an overriding canvas, else its parent
    // canvas's.
    int effectiveSortingOrder() const;

    // For a screen-space root: makes its rect cover the current screen. Nothing for other canvases.
    void UpdateRootRect();

    void OnEnable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    float scaleFactor_ = 1.f;
};

}  // namespace eng
