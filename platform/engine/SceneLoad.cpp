// Scene loading: requests that load at the end of the frame (the last one wins), the immediate load of
// start-up and tests, and the teardown of the old scene before the new one is built.
#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace eng {

namespace {
void LogUnknownScene(const std::string& name) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
}
}  // namespace

bool Engine::RequestSceneLoad(const std::string& name) {
    if (!Scenes::Find(name)) {
        LogUnknownScene(name);
        return false;
    }
    pendingScene_ = name;
    sceneLoadPending_ = true;
    return true;
}

bool Engine::RequestSceneLoad(int buildIndex) {
    const SceneInfo* s = Scenes::Find(buildIndex);
    if (!s) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return RequestSceneLoad(s->name);
}

bool Engine::LoadSceneNow(const std::string& name) {
    // Inside a frame or an open build the world is being walked: tearing it down there would free what
    // the step or the build still holds.
    const bool inBuild = buildDepth_ > 0 || buildCallbacks_ > 0;
    if (step_ != Step_::Idle || inBuild) {
        Log::Error("LoadSceneNow('" + name + "') refused inside a " + (inBuild ? "build" : "frame") +
                   "; RequestSceneLoad loads it at the frame's end");
        return false;
    }
    const SceneInfo* info = Scenes::Find(name);
    if (!info) {
        LogUnknownScene(name);
        return false;
    }
    BuildScene(*info);
    return true;
}

void Engine::DoSceneLoad() {
    sceneLoadPending_ = false;
    if (const SceneInfo* info = Scenes::Find(pendingScene_)) BuildScene(*info);
}

void Engine::BuildScene(const SceneInfo& info) {
    TearDownScene();
    sceneName_ = info.name;
    sceneIndex_ = info.buildIndex;
    sceneStart_ = gameTime_;
    BeginBuild();
    Guard("scene build", nullptr, [&] { info.build(); });
    EndBuild();
}

void Engine::TearDownScene() {
    if (objects_.empty() && routines_.empty()) return;
    tearingDown_ = true;
    // Every old object is dead at once, so messages between them during the callbacks are dropped.
    for (auto& o : objects_) {
        o->MarkDead();
        for (auto& c : o->components_) c->MarkDead();
    }
    std::vector<Component*> comps;
    for (Component* c : components_)
        if (c) comps.push_back(c);
    for (Component* c : comps)
        if (c->life_.live) {
            c->life_.live = false;
            Guard("OnDisable", c, [c] { c->OnDisable(); });
        }
    for (Component* c : comps)
        if (c->life_.awoken()) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    routines_.StopAll();
    timers_.CancelAll();
    for (EngineService* s : serviceOrder_) Guard("service scene unload", nullptr, [s] { s->OnSceneUnload(); });
    for (auto& o : objects_) {
        o->transform_->children_.clear();
        o->transform_->parent_ = nullptr;
    }
    objects_.clear();
    components_.clear();
    startQueue_.clear();
    buildPending_.clear();
    delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                          [](const DelayedDestroy& d) { return !d.thing.get(); }),
                           delayedDestroys_.end());
    std::vector<Ref<EngineObject>> keep;
    for (auto& r : sweepQueue_)
        if (r.get()) keep.push_back(r);
    sweepQueue_ = std::move(keep);
    routines_.Prune();
    tearingDown_ = false;
}

}  // namespace eng
