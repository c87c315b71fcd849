// The base of every collider, and the world-space box that colliders answer rays and overlaps with.
//
// A collider takes part in raycasts and triggers only while it is live: enabled, its object active in
// the hierarchy and not destroyed, and not part of a loaded template. Going off live ends its trigger
// pairs silently (see Physics.h for the full rules).
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/render/Ray.h"

namespace eng {

// A box in world space: centre, three orthonormal axes and the half size along each (may be 0: flat
// boxes, such as buttons on a canvas, still overlap and stop rays).
struct OrientedBox {
    Vector3 center;
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3 halfExtents;

    // Whether the boxes overlap or touch (separating-axis test over the 15 candidate axes).
    bool Overlaps(const OrientedBox& other) const;
    // Where the ray (unit direction) first meets the box within [0, maxDistance]. A ray that starts
    // inside or on the box meets it at distance 0 with the normal -direction; otherwise the normal is
    // the outward normal of the face it enters through.
    bool IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const;
};

class PhysicsService;

// Made through Object::AddComponent; registers itself with the physics service as it is made.
class Collider : public Component {
    QM_COMPONENT(Collider, Component)
public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps with any other box; two non-trigger boxes never report.
    bool isTrigger = false;

    // The object the collider is on.
    Object* attachedObject() const { return gameObject(); }
    // Enabled, its object active in the hierarchy, not destroyed and not part of a loaded template.
    bool isLive() const;

    // The collider's shape in world space, from its object's current transform.
    virtual OrientedBox WorldBox() const = 0;

    // Ends the collider's trigger pairs silently. Final so no subclass can skip it.
    void OnDisable() final;

private:
    friend class PhysicsService;
    std::uint64_t physicsSeq_ = 0;  // creation order among colliders; 0 = not registered
};

}  // namespace eng
