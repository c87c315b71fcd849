/*
 * Finds a graphic's rect and canvas, tests points against the rect, and brings up the UI services
 * it depends on.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace eng {

RectTransform* Graphic::rectTransform() const { return gameObject() ? gameObject()->rectTransform() : nullptr; }

Canvas* Graphic::canvas() const {
    for (Object* o = gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screenPoint);
}

void Graphic::OnEnable() {
    // Called for their side effect: the first call creates the service, so enabling any graphic is
    // enough to get pointer events and layout.
    EventSystem::current();
    UiLayout::current();
}

}  // namespace eng
