/*
 * Answers where a canvas stands among the canvases above it, and fits a screen-space root to the
 * screen. Nothing about the nesting is cached: each query climbs the parent chain through
 * ParentCanvas, so a reparented or disabled canvas counts from the next call on. The mode and
 * scale setters store their value first and then call UpdateRootRect, which reads the stored
 * fields.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace eng {
namespace {
// The nearest live canvas strictly above `c`.
Canvas* ParentCanvas(const Canvas* c) {
    for (Object* o = c->gameObject()->parent(); o; o = o->parent())
        if (Canvas* p = o->GetComponent<Canvas>(); p && p->enabled()) return p;
    return nullptr;
}
}  // namespace

void Canvas::SetRenderMode(RenderMode m) {
    renderMode_ = m;
    UpdateRootRect();
}

void Canvas::SetScaleFactor(float s) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too;
    // UpdateRootRect divides by this value.
    if (!(s > 0.f) || !std::isfinite(s)) {
        Log::Warning("Canvas " + gameObject()->name() + ": scale factor " + std::to_string(s) +
                     " refused; it must be positive");
        return;
    }
    scaleFactor_ = s;
    UpdateRootRect();
}

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* p = ParentCanvas(c)) c = p;
    return const_cast<Canvas*>(c);
}

// The mode is read from the root, so a nested canvas's own renderMode_ has no say here.
bool Canvas::isScreenSpace() const { return rootCanvas()->renderMode_ != RenderMode::WorldSpace; }

int Canvas::effectiveSortingOrder() const {
    const Canvas* c = this;
    // A plain canvas below an overriding one of order 5, itself below a root of order 1, gets 5:
    // the climb stops at the first canvas that overrides.
    while (!c->overrideSorting) {
        Canvas* p = ParentCanvas(c);
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

void Canvas::UpdateRootRect() {
    if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
    RectTransform* rt = gameObject()->rectTransform();
    if (!rt) return;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    float s = scaleFactor_;
    rt->SetAnchors(Vector2(0, 0), Vector2(0, 0));
    rt->SetPivot(Vector2(0.5f, 0.5f));
    // Size times scale gives the screen back: 1920x1080 at scale 2 makes a 960x540 rect that
    // covers 1920x1080 world units.
    rt->SetSizeDelta(Vector2(w / s, h / s));
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetLocalScale(Vector3(s, s, s));
    // The root's position is in world space (its parent, if any, is not part of the UI).
    Vector3 p = rt->position();
    rt->SetPosition(Vector3(w * 0.5f, h * 0.5f, p.z));
}

void Canvas::OnEnable() {
    // The first canvas brings the UI services up.
    EventSystem::current();
    UiLayout::current();
    UpdateRootRect();
}

}  // namespace eng
