// The component lifecycle (ComponentLife.h): builds, live state along the object tree, starts and
// updates; destroy at the call, and the end-of-frame sweep that frees.
#include <algorithm>
#include <unordered_set>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace eng {

// The stage moves before the callback, so a change of live state made inside Awake finds the
// component awoken and can't run Awake again, and an Awake that throws is not retried.
void Engine::RunAwake(Component* c) {
    c->life_.stage = LifeStage::Awake;
    Guard("Awake", c, [c] { c->Awake(); });
}

// ---------------------------------------------------------------------------------------------------
// Objects, builds and the live state

void Engine::RegisterObject(std::unique_ptr<Object> o) {
    if (o->asset_) assetObjects_.push_back(std::move(o));
    else objects_.push_back(std::move(o));
}

// Numbers start at 1 and only grow, and the list is only appended to, so its order is the build
// order. The pointer is not owned here; the component's object owns it.
void Engine::RegisterComponent(Component* c) {
    c->seq_ = ++componentSeq_;
    components_.push_back(c);
}

std::vector<Object*> Engine::RootObjects() const {
    std::vector<Object*> out;
    for (auto& o : objects_)
        if (o->IsAlive() && !o->transform()->parent()) out.push_back(o.get());
    return out;
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
    if (buildDepth_ <= 0) return;
    if (--buildDepth_ > 0) return;
    // Moved out first: a callback below may open and close a build of its own, which then fills
    // and drains a fresh list.
    auto pending = std::move(buildPending_);
    buildPending_.clear();
    ++buildCallbacks_;
    // All leave Building before the first callback, because RefreshLive ignores a component in
    // that stage; an Awake that enables or disables a sibling from the same build would otherwise
    // have no effect.
    for (Component* c : pending) c->life_.stage = LifeStage::Dormant;
    // Awake goes by the object's activity alone, so a disabled component gets it too. The stage is
    // checked again each time, as an earlier Awake may already have woken this one by activating
    // its object.
    for (Component* c : pending)
        if (c->IsAlive() && !c->life_.awoken() && c->object_->activeInHierarchy()) RunAwake(c);
    for (Component* c : pending) RefreshLive(c);
    --buildCallbacks_;
}

// Compares the state the component should have with the one last reported and calls back only on a
// difference, so calling it too often is harmless. A dead component counts as not live, which is
// how Destroy gets its OnDisable.
void Engine::RefreshLive(Component* c) {
    ComponentLife& life = c->life_;
    if (life.stage == LifeStage::Building || life.stage == LifeStage::Asset) return;
    bool live = c->IsAlive() && c->enabled_ && c->object_->activeInHierarchy();
    if (live == life.live) return;
    if (live) {
        if (!life.awoken()) {
            RunAwake(c);
            // Awake may have disabled, deactivated or destroyed the component, which leaves
            // nothing to enable. It may also have caused a nested refresh that already ran
            // OnEnable; then life.live is set and a second call is avoided.
            if (!(c->IsAlive() && c->enabled_ && c->object_->activeInHierarchy()) || life.live) return;
        }
        life.live = true;
        // Only from Awake: a component switched off and on again while StartQueued is in the queue
        // already, and one that is Started needs no second start.
        if (life.stage == LifeStage::Awake) {
            life.stage = LifeStage::StartQueued;
            startQueue_.push_back(Ref<Component>(c));
        }
        Guard("OnEnable", c, [c] { c->OnEnable(); });
    } else {
        life.live = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
}

// Tree order: the object's components, then each child's subtree, depth first.
void Engine::CollectSubtree(Object* o, std::vector<Object*>& objs, std::vector<Component*>& comps) {
    objs.push_back(o);
    // The transform is left out, so it gets no callbacks through this list; Destroy marks
    // transforms dead separately.
    for (auto& c : o->components_)
        if (c.get() != o->transform_) comps.push_back(c.get());
    for (Transform* t : o->transform_->children_) CollectSubtree(t->gameObject(), objs, comps);
}

void Engine::OnActivationChanged(Object* o) {
    if (o->asset_) return;
    std::vector<Object*> objs;
    std::vector<Component*> comps;
    CollectSubtree(o, objs, comps);
    // A pass of its own ahead of the refresh, so the newly active part of the tree is awake before
    // the OnEnable pass begins. Components still in a build are left to EndBuild.
    for (Component* c : comps) {
        LifeStage st = c->life_.stage;
        if (c->IsAlive() && st != LifeStage::Building && !c->life_.awoken() && c->object_->activeInHierarchy())
            RunAwake(c);
    }
    // Whose object this change left inactive, and which routines existed then: a callback that undoes
    // the change stops them all the same, and keeps what it starts afterwards.
    std::vector<Component*> stopping;
    for (Component* c : comps)
        if (!c->object_->activeInHierarchy()) stopping.push_back(c);
    const std::uint64_t startedBefore = routines_.lastStarted();
    for (Component* c : comps) RefreshLive(c);
    for (Component* c : stopping) routines_.StopOf(c, nullptr, startedBefore);
}

void Engine::RunStarts() {
    // Starts of components made during this step run in the same step.
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        // A reference whose component has been freed sorts as 0, ahead of every real number, and
        // is skipped in the loop below.
        auto seq = [](const Ref<Component>& r) { return r.get() ? r.get()->seq_ : 0; };
        // Build order wins over the order of enabling: if component 7 was enabled before component
        // 3, 3 still starts first.
        std::stable_sort(batch.begin(), batch.end(),
                         [&](const Ref<Component>& a, const Ref<Component>& b) { return seq(a) < seq(b); });
        for (auto& r : batch) {
            Component* c = r.live();
            if (!c || c->life_.stage != LifeStage::StartQueued) continue;
            // Not live at this step: the next change to live queues it again.
            if (!c->life_.live) {
                // RefreshLive queues a start only from Awake, so without this step back the
                // component would never start.
                c->life_.stage = LifeStage::Awake;
                continue;
            }
            c->life_.stage = LifeStage::Started;
            Guard("Start", c, [c] { c->Start(); });
        }
    }
}

void Engine::RunUpdates(bool late) {
    // The size is read each round because an update may add components. One added here is visited
    // but not started yet, so its first Update comes in a later frame.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->life_.live || !c->life_.started() || !c->IsAlive()) continue;
        if (late) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
        else Guard("Update", c, [c] { c->Update(); });
    }
}

// ---------------------------------------------------------------------------------------------------
// Destroy and the sweep

void Engine::Destroy(EngineObject* thing, float delaySeconds) {
    if (!thing || !thing->IsAlive()) return;
    if (delaySeconds > 0.f) {
        // Due in game time, so it follows the time scale: 2 seconds asked at game time 5,000,000
        // comes due at 7,000,000, and a scale of 0 holds it back. Until then the thing stays
        // alive.
        delayedDestroys_.push_back({Ref<EngineObject>(thing), gameTime_ + SecondsToMicros(delaySeconds)});
        return;
    }
    if (auto* o = dynamic_cast<Object*>(thing)) {
        std::vector<Object*> objs;
        std::vector<Component*> comps;
        CollectSubtree(o, objs, comps);
        // The whole subtree is dead before the first OnDisable runs, so no callback finds one half
        // of it alive, and a repeated Destroy from inside one returns at the top.
        for (Object* x : objs) x->MarkDead();
        for (Component* c : comps) c->MarkDead();
        if (o->transform_) o->transform_->MarkDead();
        for (Object* x : objs)
            if (x->transform_) x->transform_->MarkDead();
        for (Component* c : comps) {
            timers_.Cancel(c, nullptr);
            routines_.StopOf(c, nullptr);
        }
        for (Component* c : comps) RefreshLive(c);
        // Each object on its own: one moved out of the subtree by a disable callback is swept where it is.
        for (Object* x : objs) sweepQueue_.push_back(Ref<EngineObject>(x));
    } else if (auto* c = dynamic_cast<Component*>(thing)) {
        // The tree code reaches every object through its transform, so an object can't be left
        // without one.
        if (c->object_ && c == c->object_->transform_) {
            Log::Error("Can't destroy the Transform of " + c->object_->ToString() + "; destroy the object instead");
            return;
        }
        c->MarkDead();
        timers_.Cancel(c, nullptr);
        routines_.StopOf(c, nullptr);
        RefreshLive(c);
        sweepQueue_.push_back(Ref<EngineObject>(c));
    } else {
        thing->MarkDead();
        sweepQueue_.push_back(Ref<EngineObject>(thing));
    }
}

void Engine::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    std::vector<Ref<EngineObject>> due;
    // Puts those still waiting in front and the due ones behind, both in the order they were asked
    // for.
    auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                    [&](const DelayedDestroy& d) { return d.due > gameTime_; });
    for (auto j = it; j != delayedDestroys_.end(); ++j) due.push_back(j->thing);
    // Erased before any destroy runs, since a disable callback may schedule another and grow this
    // list.
    delayedDestroys_.erase(it, delayedDestroys_.end());
    for (auto& d : due)
        if (EngineObject* p = d.live()) Destroy(p);
}

// Needs a non-empty list, all assets or all scene objects, since the first one picks the owning
// list. The caller must have detached the top object from a surviving parent; only links inside
// the list are cleared here.
void Engine::FreeObjects(const std::vector<Object*>& objs) {
    std::unordered_set<const Object*> doomed(objs.begin(), objs.end());
    std::unordered_set<const Component*> doomedComps;
    for (Object* o : objs)
        for (auto& c : o->components_) doomedComps.insert(c.get());
    for (auto& c : components_)
        if (c && doomedComps.count(c)) {
            // A hole instead of an erase keeps the other indexes in place; Sweep closes the holes
            // at its end.
            c = nullptr;
            componentHoles_ = true;
        }
    auto isDoomed = [&](const std::unique_ptr<Object>& o) { return doomed.count(o.get()) > 0; };
    // Children go with their parents: unlink them first so no destructor walks a freed parent.
    for (Object* o : objs) {
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    auto& list = objs.front()->asset_ ? assetObjects_ : objects_;
    list.erase(std::remove_if(list.begin(), list.end(), isDoomed), list.end());
}

void Engine::Sweep() {
    // Just before the free, so once; a component that never woke gets none.
    auto runDestroy = [](Component* c) {
        if (c->life_.awoken()) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    };
    // Repeats because an OnDestroy may destroy more things; those are freed in this same sweep.
    while (!sweepQueue_.empty()) {
        auto batch = std::move(sweepQueue_);
        sweepQueue_.clear();
        for (auto& ref : batch) {
            // Uses get() and not live(), because what is queued here is already marked dead and
            // only a freed thing must be skipped.
            EngineObject* thing = ref.get();
            if (!thing) continue;  // freed with an ancestor already
            if (auto* o = dynamic_cast<Object*>(thing)) {
                std::vector<Object*> objs;
                std::vector<Component*> comps;
                CollectSubtree(o, objs, comps);
                for (Component* c : comps) runDestroy(c);
                // The destroy callbacks may have added children; collect again before freeing.
                objs.clear();
                comps.clear();
                CollectSubtree(o, objs, comps);
                for (Object* x : objs) {
                    x->MarkDead();
                    for (auto& c : x->components_) c->MarkDead();
                }
                // Takes the top object out of a surviving parent's child list, which would
                // otherwise keep a pointer to freed memory.
                o->transform_->DetachFromParent();
                FreeObjects(objs);
            } else if (auto* c = dynamic_cast<Component*>(thing)) {
                runDestroy(c);
                // The slot is emptied before the erase below, which deletes the component.
                for (auto& slot : components_)
                    if (slot == c) {
                        slot = nullptr;
                        componentHoles_ = true;
                    }
                auto& owned = c->object_->components_;
                owned.erase(std::remove_if(owned.begin(), owned.end(),
                                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                            owned.end());
            } else {
                assets_.erase(std::remove_if(assets_.begin(), assets_.end(),
                                             [thing](const std::unique_ptr<EngineObject>& p) { return p.get() == thing; }),
                              assets_.end());
            }
        }
    }
    if (componentHoles_) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        componentHoles_ = false;
    }
    routines_.Prune();
}

}  // namespace eng
