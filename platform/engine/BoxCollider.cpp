#include "platform/engine/BoxCollider.h"

#include <cmath>

#include "platform/engine/Transform.h"

namespace eng {

OrientedBox BoxCollider::WorldBox() const {
    OrientedBox box;
    const Transform* t = transform();
    if (!t) return box;
    Quaternion r = t->rotation().Normalized();
    Vector3 s = t->lossyScale();
    box.center = t->TransformPoint(center);
    box.axis[0] = r * Vector3(1, 0, 0);
    box.axis[1] = r * Vector3(0, 1, 0);
    box.axis[2] = r * Vector3(0, 0, 1);
    box.halfExtents = Vector3(std::fabs(size.x * s.x), std::fabs(size.y * s.y), std::fabs(size.z * s.z)) * 0.5f;
    return box;
}

}  // namespace eng
