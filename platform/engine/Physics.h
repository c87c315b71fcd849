// Physics for the world-space UI: box colliders, raycasts and trigger enter/exit.
//
// There are no rigid bodies: colliders are placed by their objects' transforms and only answer rays and
// report overlaps.
// - A collider takes part (is "live") while its component is enabled and its object is active in the
//   hierarchy and not destroyed. Raycasts and triggers ignore every other collider.
// - Raycasts hit trigger boxes too (the world buttons are triggers).
// - Triggers: at the trigger step of each frame the service finds, from the current transforms, every
//   pair of live boxes on different objects that overlap (touching counts) where at least one is a
//   trigger. Pairs that ended are reported first (OnTriggerExit), then new pairs (OnTriggerEnter). Each
//   participant's object gets the call on every live component, with the other collider as argument.
//   Pairs are reported in the order the colliders were created (by the older collider, then the
//   younger), and within a pair the older collider's object is called first.
// - A collider that stops being live (disabled, object deactivated or destroyed, scene unloaded) ends
//   its pairs silently: no exit. Once live again, whatever it overlaps reports enter at the next
//   trigger step. No trigger call is made for a pair once either collider has stopped being live, even
//   later in the same step.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Value.h"
#include "platform/render/Ray.h"

namespace eng {

// Ray queries against the live colliders of the current engine.
class Physics {
public:
    // The nearest collider the ray meets within maxDistance whose object's layer is in layerMask (bit
    // 1 << layer; layers outside 0..31 match no mask). Distance ties go to the older collider. On a
    // hit `hit` holds the object, the collider, the world point, the normal and the distance; on a
    // miss it is reset. A ray starting inside a box hits it at distance 0, at the ray's origin, with
    // the normal -direction. A ray without a usable direction (zero, not finite) logs and misses.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity, int layerMask = ~0);
    // Every collider the ray meets, nearest first (ties: older collider first).
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int layerMask = ~0);
};

// The engine service behind colliders: holds weak handles to every collider made and runs the trigger
// step (FramePhase::Triggers). Made by the first collider, so a world without colliders pays nothing.
class PhysicsService : public EngineService {
public:
    explicit PhysicsService(Engine& engine);

    void OnPhase(FramePhase phase) override;
    // Forgets every pair without reporting exits.
    void OnSceneUnload() override;

    // Called by Collider as it is made.
    void Register(Collider* collider);
    // Drops every pair the collider is in, without reporting exits (also the ones still to be reported
    // in the current trigger step).
    void EndPairs(const Collider* collider);

    // Nearest hit and all hits, as Physics::Raycast and Physics::RaycastAll describe.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const;
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int layerMask) const;

    // Whether the two colliders are currently an overlapping pair (as of the last trigger step).
    bool Touching(const Collider* a, const Collider* b) const;

    // Checks a query's ray and length: false (a bad direction or origin also logs) when nothing can be
    // hit; otherwise `unit` is the ray with a unit direction.
    static bool CheckRay(const Ray& ray, float maxDistance, Ray& unit);

private:
    struct Pair {
        std::uint64_t lo = 0, hi = 0;  // creation order of the two colliders, lo < hi
        Ref<Collider> a, b;            // a is the older one
        bool ended = false;            // ended silently during the step that reports it
    };
    struct Live {
        Collider* collider;
        OrientedBox box;
        float radius;
        bool trigger;
    };

    void RunTriggers();
    void Prune();
    bool HasPair(std::uint64_t lo, std::uint64_t hi) const;
    void Deliver(const Pair& p, bool enter);

    std::vector<Ref<Collider>> colliders_;  // creation order
    std::uint64_t nextSeq_ = 1;
    std::vector<Pair> pairs_;               // sorted by (lo, hi)
    // Reused each step, so a steady frame allocates nothing.
    std::vector<Live> live_;
    std::vector<Pair> current_;
    std::vector<Pair> exits_, enters_;
    std::vector<Ref<Component>> receivers_;
    bool stepping_ = false;
};

}  // namespace eng
