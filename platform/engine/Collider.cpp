#include "platform/engine/Collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Physics.h"

namespace eng {

namespace {
// Relative slack for float rounding, so boxes that touch (adjacent buttons, a pointer resting on a
// face) count as touching even far from the origin.
constexpr float kTolerance = 1e-5f;

float Abs(float f) { return std::fabs(f); }
}  // namespace

bool OrientedBox::Overlaps(const OrientedBox& o) const {
    const float ha[3] = {Abs(halfExtents.x), Abs(halfExtents.y), Abs(halfExtents.z)};
    const float hb[3] = {Abs(o.halfExtents.x), Abs(o.halfExtents.y), Abs(o.halfExtents.z)};
    const Vector3 t = o.center - center;
    const float scale = 1.f + std::max({Abs(center.x), Abs(center.y), Abs(center.z), Abs(o.center.x),
                                        Abs(o.center.y), Abs(o.center.z)});
    // Separated along a unit axis when the centres' distance exceeds the sum of the projected radii.
    auto separated = [&](const Vector3& l) {
        float ra = 0.f, rb = 0.f;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * Abs(Vector3::Dot(axis[i], l));
            rb += hb[i] * Abs(Vector3::Dot(o.axis[i], l));
        }
        return Abs(Vector3::Dot(t, l)) > ra + rb + kTolerance * (scale + ra + rb);
    };
    for (int i = 0; i < 3; ++i)
        if (separated(axis[i]) || separated(o.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            Vector3 l = Vector3::Cross(axis[i], o.axis[j]);
            float len = l.Magnitude();
            // Near-parallel edges: the face axes already decide.
            if (len < 1e-4f) continue;
            if (separated(l / len)) return false;
        }
    return true;
}

bool OrientedBox::IntersectRay(const Ray& ray, float maxDistance, float& distance, Vector3& normal) const {
    const float h[3] = {Abs(halfExtents.x), Abs(halfExtents.y), Abs(halfExtents.z)};
    const Vector3 rel = ray.origin - center;
    float tmin = 0.f, tmax = maxDistance;
    int enterAxis = -1;
    float enterSign = 0.f;
    for (int i = 0; i < 3; ++i) {
        float o = Vector3::Dot(rel, axis[i]);
        float d = Vector3::Dot(ray.direction, axis[i]);
        if (Abs(d) < 1e-8f) {
            // Parallel to this slab: inside it or never.
            if (Abs(o) > h[i] + kTolerance * (1.f + h[i] + Abs(o))) return false;
            continue;
        }
        float t1 = (-h[i] - o) / d, t2 = (h[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            enterAxis = i;
            enterSign = d > 0 ? -1.f : 1.f;
        }
        if (t2 < tmax) tmax = t2;
        // A little slack so rays along an edge or through a corner still hit.
        if (tmin > tmax + kTolerance * (1.f + Abs(tmax))) return false;
    }
    if (tmin > maxDistance) return false;
    distance = tmin;
    normal = enterAxis < 0 ? -ray.direction : axis[enterAxis] * enterSign;
    return true;
}

Collider::Collider() {
    if (Engine* e = Engine::CurrentOrNull()) e->Service<PhysicsService>().Register(this);
}

Collider::~Collider() = default;

bool Collider::isLive() const {
    const Object* o = gameObject();
    return IsAlive() && enabled() && o && !o->isAsset() && o->activeInHierarchy();
}

void Collider::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (PhysicsService* s = e->FindService<PhysicsService>()) s->EndPairs(this);
}

}  // namespace eng
