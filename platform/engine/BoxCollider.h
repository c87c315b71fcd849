// A box collider: a box in the object's local space, placed by the object's transform.
#pragma once
#include "platform/engine/Collider.h"

namespace eng {

// Follows the object's world position, rotation and lossy scale (an oriented box; a negative scale or
// size mirrors it onto itself). A size of 0 on an axis makes a flat box.
class BoxCollider : public Collider {
    QM_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    OrientedBox WorldBox() const override;
};

}  // namespace eng
