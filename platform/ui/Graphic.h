// The base of everything a canvas draws: a colour, a material, and whether pointer rays hit it.
//
// A graphic is hit when it is live (enabled, active), raycastTarget is on, no canvas group above it
// blocks raycasts, and the pointer lies inside its rect and inside every mask above it (see
// EventSystem). The colour's alpha does not matter for hits.
#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {

class Canvas;
class Material;
class RectTransform;

class Graphic : public Component {
    QM_COMPONENT(Graphic, Component)
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Null: the compositor's default UI material.
    std::shared_ptr<Material> material;

    RectTransform* rectTransform() const;
    // The nearest enabled canvas on its object or above it; null when there is none.
    Canvas* canvas() const;
    // Whether the screen point lies inside its rect (screen-space canvases).
    virtual bool Raycast(const Vector2& screenPoint) const;

    void OnEnable() override;
};

}  // namespace eng
