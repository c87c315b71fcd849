/*
 * Answers ray queries and reports trigger overlaps by testing every live collider's world box in
 * turn. The static Physics calls go through the current engine's service and report a miss when
 * there is none. Each trigger step builds the current overlap list, merges it with the previous
 * step's list to find ended and new pairs, then delivers the callbacks. Both lists must stay
 * sorted by (lo, hi), which rests on colliders_ keeping registration order. Callbacks may re-enter
 * the service through EndPairs or OnSceneUnload, so pairs awaiting delivery are flagged, not
 * erased.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

namespace {

bool InMask(int layer, int mask) {
    // The range test comes first because shifting a 32-bit value by a negative count or by 32 or
    // more is undefined. Layer 5 with mask 32 gives (32 >> 5) & 1 = 1, a match.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

// Lexicographic order: (1, 9) comes before (2, 3), which comes before (2, 5). The merge in
// RunTriggers and the search in HasPair must share this order.
template <class P>
bool KeyLess(const P& p, std::uint64_t lo, std::uint64_t hi) {
    return p.lo < lo || (p.lo == lo && p.hi < hi);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Ray queries

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    Engine* e = Engine::CurrentOrNull();
    if (PhysicsService* s = e ? e->FindService<PhysicsService>() : nullptr)
        return s->Raycast(ray, hit, maxDistance, layerMask);
    hit = RaycastHit{};
    Ray unit;
    PhysicsService::CheckRay(ray, maxDistance, unit);  // still logs a bad ray
    return false;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    Engine* e = Engine::CurrentOrNull();
    if (PhysicsService* s = e ? e->FindService<PhysicsService>() : nullptr)
        return s->RaycastAll(ray, maxDistance, layerMask);
    Ray unit;
    PhysicsService::CheckRay(ray, maxDistance, unit);
    return {};
}

bool PhysicsService::CheckRay(const Ray& ray, float maxDistance, Ray& unit) {
    if (!Finite(ray.origin) || !Finite(ray.direction)) {
        Log::Warning("Physics.Raycast: the ray is not finite; nothing is hit");
        return false;
    }
    Vector3 d = ray.direction.Normalized();
    if (d.SqrMagnitude() == 0.f) {
        Log::Warning("Physics.Raycast: the ray has no direction; nothing is hit");
        return false;
    }
    // Written as a negated >= because comparisons with NaN are false. Infinity, the default
    // length, passes.
    if (!(maxDistance >= 0.f)) return false;  // negative or NaN length: nothing within it
    // `unit` is written only on success, so callers must not use it after a false result.
    unit.origin = ray.origin;
    unit.direction = d;
    return true;
}

bool PhysicsService::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
    // Cleared before any check, so every path that returns false leaves an empty hit.
    hit = RaycastHit{};
    Ray unit;
    if (!CheckRay(ray, maxDistance, unit)) return false;
    Collider* best = nullptr;
    float bestDistance = 0.f;
    Vector3 bestNormal;
    for (const Ref<Collider>& r : colliders_) {
        Collider* c = r.live();
        // The order matters: live() gives null for a destroyed collider, so the later tests only
        // run on a pointer that is still valid.
        if (!c || !c->isLive() || !InMask(c->gameObject()->layer(), layerMask)) continue;
        float d;
        Vector3 n;
        if (!c->WorldBox().IntersectRay(unit, maxDistance, d, n)) continue;
        // Strictly nearer only: ties stay with the older collider.
        if (!best || d < bestDistance) {
            best = c;
            bestDistance = d;
            bestNormal = n;
        }
    }
    if (!best) return false;
    hit.gameObject = Ref<Object>(best->gameObject());
    hit.collider = Ref<Component>(best);
    hit.point = bestDistance == 0.f ? unit.origin : unit.GetPoint(bestDistance);
    hit.normal = bestNormal;
    hit.distance = bestDistance;
    return true;
}

// Keeps every hit and sorts at the end: distances 5, 2, 5 in creation order come back as 2, then
// the older 5, then the younger 5.
std::vector<RaycastHit> PhysicsService::RaycastAll(const Ray& ray, float maxDistance, int layerMask) const {
    std::vector<RaycastHit> hits;
    Ray unit;
    if (!CheckRay(ray, maxDistance, unit)) return hits;
    for (const Ref<Collider>& r : colliders_) {
        Collider* c = r.live();
        if (!c || !c->isLive() || !InMask(c->gameObject()->layer(), layerMask)) continue;
        RaycastHit h;
        if (!c->WorldBox().IntersectRay(unit, maxDistance, h.distance, h.normal)) continue;
        h.gameObject = Ref<Object>(c->gameObject());
        h.collider = Ref<Component>(c);
        h.point = h.distance == 0.f ? unit.origin : unit.GetPoint(h.distance);
        hits.push_back(std::move(h));
    }
    // Stable: colliders_ is in creation order, so ties keep the older collider first.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

// ---------------------------------------------------------------------------------------------------
// Colliders and pairs

PhysicsService::PhysicsService(Engine& /*engine*/) {}

// Sequence 0 means not registered, so a second call changes nothing. Numbers only rise and handles
// are appended, which keeps colliders_ sorted by sequence.
void PhysicsService::Register(Collider* collider) {
    if (!collider || collider->physicsSeq_ != 0) return;
    collider->physicsSeq_ = nextSeq_++;
    colliders_.emplace_back(collider);
}

void PhysicsService::EndPairs(const Collider* collider) {
    std::uint64_t seq = collider ? collider->physicsSeq_ : 0;
    if (seq == 0) return;
    auto involves = [seq](const Pair& p) { return p.lo == seq || p.hi == seq; };
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), involves), pairs_.end());
    // Outside delivery exits_ and enters_ are empty. During it they are being walked by index and
    // Deliver holds a reference to an element, so entries are marked instead of erased.
    if (!stepping_) return;
    // Calls of this step still to come for these pairs are dropped too.
    for (Pair& p : exits_)
        if (involves(p)) p.ended = true;
    for (Pair& p : enters_)
        if (involves(p)) p.ended = true;
}

void PhysicsService::OnSceneUnload() {
    pairs_.clear();
    if (stepping_) {
        for (Pair& p : exits_) p.ended = true;
        for (Pair& p : enters_) p.ended = true;
    }
    // Drops only dead handles; a collider that survives the unload stays registered and can enter
    // pairs again.
    Prune();
}

// remove_if keeps the relative order of what remains, so colliders_ and pairs_ stay sorted.
// Disabled colliders are kept, since they may become live again.
void PhysicsService::Prune() {
    // A destroyed collider never comes back, so its handle can go at once.
    colliders_.erase(std::remove_if(colliders_.begin(), colliders_.end(), [](const Ref<Collider>& r) { return !r; }),
                     colliders_.end());
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.a || !p.b; }),
                 pairs_.end());
}

bool PhysicsService::HasPair(std::uint64_t lo, std::uint64_t hi) const {
    auto it = std::lower_bound(pairs_.begin(), pairs_.end(), std::make_pair(lo, hi),
                               [](const Pair& p, const std::pair<std::uint64_t, std::uint64_t>& k) {
                                   return KeyLess(p, k.first, k.second);
                               });
    // lower_bound finds the first pair not below the key, which may be another pair: with (1, 2)
    // and (1, 5) stored, a search for (1, 3) lands on (1, 5).
    return it != pairs_.end() && it->lo == lo && it->hi == hi;
}

bool PhysicsService::Touching(const Collider* a, const Collider* b) const {
    if (!a || !b || a->physicsSeq_ == 0 || b->physicsSeq_ == 0 || a == b) return false;
    // Ordering the two numbers makes the answer independent of argument order.
    std::uint64_t lo = std::min(a->physicsSeq_, b->physicsSeq_), hi = std::max(a->physicsSeq_, b->physicsSeq_);
    return HasPair(lo, hi);
}

// ---------------------------------------------------------------------------------------------------
// The trigger step

void PhysicsService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Triggers) RunTriggers();
}

void PhysicsService::RunTriggers() {
    // A callback that triggers this phase again would overwrite the lists being delivered, so the
    // nested call does nothing.
    if (stepping_) return;
    Prune();

    live_.clear();
    for (const Ref<Collider>& r : colliders_) {
        Collider* c = r.live();
        if (!c || !c->isLive()) continue;
        OrientedBox box = c->WorldBox();
        // The length of the half extents is the radius of the sphere around the box: (3, 4, 0)
        // gives 5. Box and radius are computed once per collider, not once per pair.
        live_.push_back({c, box, box.halfExtents.Magnitude(), c->isTrigger});
    }

    // Overlapping pairs now; live_ is in creation order, so these come out sorted by (lo, hi).
    current_.clear();
    for (std::size_t i = 0; i < live_.size(); ++i) {
        const Live& x = live_[i];
        for (std::size_t j = i + 1; j < live_.size(); ++j) {
            const Live& y = live_[j];
            if (!x.trigger && !y.trigger) continue;
            if (x.collider->gameObject() == y.collider->gameObject()) continue;
            // Bounding spheres first, with more slack than the box test so it never rejects a touch.
            float reach = x.radius + y.radius;
            // Slack grows with size and position because float rounding does. With reach 2 and
            // largest centre coordinates 97 and 0, it is 1e-4 * 100 = 0.01.
            float slack = 1e-4f * (1.f + reach + MaxAbs(x.box.center) + MaxAbs(y.box.center));
            if ((y.box.center - x.box.center).Magnitude() > reach + slack) continue;
            if (!x.box.Overlaps(y.box)) continue;
            current_.push_back({x.collider->physicsSeq_, y.collider->physicsSeq_, Ref<Collider>(x.collider),
                                Ref<Collider>(y.collider), false});
        }
    }

    // Old pairs missing now exit; new ones enter.
    exits_.clear();
    enters_.clear();
    std::size_t i = 0, j = 0;
    // Merges two sorted lists. Old (1, 2), (1, 5) against current (1, 5), (2, 3): (1, 2) exits,
    // (1, 5) is in both and stays silent, (2, 3) enters.
    while (i < pairs_.size() || j < current_.size()) {
        // The end-of-list tests come before KeyLess so that neither list is read past its end.
        if (j == current_.size() || (i < pairs_.size() && KeyLess(pairs_[i], current_[j].lo, current_[j].hi))) {
            const Pair& p = pairs_[i++];
            Collider* a = p.a.live();
            Collider* b = p.b.live();
            // Normally gone already through OnDisable; a pair that is not live ends silently.
            if (a && b && a->isLive() && b->isLive()) exits_.push_back(p);
        } else if (i == pairs_.size() || KeyLess(current_[j], pairs_[i].lo, pairs_[i].hi)) {
            enters_.push_back(current_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before any callback, so Touching already gives this step's answer and EndPairs edits
    // the list the next step will compare against.
    pairs_.swap(current_);
    current_.clear();

    stepping_ = true;
    for (std::size_t k = 0; k < exits_.size(); ++k) Deliver(exits_[k], false);
    for (std::size_t k = 0; k < enters_.size(); ++k) Deliver(enters_[k], true);
    stepping_ = false;
    exits_.clear();
    enters_.clear();
    receivers_.clear();
}

void PhysicsService::Deliver(const Pair& p, bool enter) {
    // The pair may end during any call (a callback disables, deactivates or destroys either side, or
    // loads a scene): check before every call.
    auto stillOn = [&p] {
        // The flag catches what the liveness test cannot: a collider disabled and enabled again
        // inside a callback is live, yet its pair has ended.
        if (p.ended) return false;
        Collider* a = p.a.live();
        Collider* b = p.b.live();
        return a && b && a->isLive() && b->isLive();
    };
    for (int side = 0; side < 2; ++side) {
        if (!stillOn()) return;
        const Ref<Collider>& self = side == 0 ? p.a : p.b;
        const Ref<Collider>& other = side == 0 ? p.b : p.a;
        // Receivers are fixed before the first call, as for messages.
        receivers_.clear();
        // Weak handles, so a component destroyed by an earlier call reads as null below. The
        // second side's list is built after the first side's calls and sees their changes.
        for (const auto& c : self.get()->gameObject()->components()) receivers_.emplace_back(c.get());
        for (std::size_t k = 0; k < receivers_.size(); ++k) {
            if (!stillOn()) return;
            Component* c = receivers_[k].live();
            if (!c || !c->isActiveAndEnabled()) continue;
            Collider* with = other.get();
            if (enter) Engine::Guard("OnTriggerEnter", c, [c, with] { c->OnTriggerEnter(with); });
            else Engine::Guard("OnTriggerExit", c, [c, with] { c->OnTriggerExit(with); });
        }
    }
}

}  // namespace eng
