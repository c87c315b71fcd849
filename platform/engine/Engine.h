// The engine: owns the objects of the current scene, the clocks, the timers and routines, the services
// of the platform layer, and runs the frame.
//
// One frame, in this order:
//   input snapshot -> application focus/pause -> UI pointer events -> device stand-ins and video players
//   tick -> triggers (all exits, then all enters) -> due timers -> pending starts -> updates -> routines
//   -> late updates -> rendering and image effects -> end-of-frame routines -> destroy sweep -> pending
//   scene load.
// Within a step, components run in build order. An exception escaping a callback is logged and the
// frame goes on; one escaping a routine is logged and ends that routine. Work that a step hands to a
// later one (timers, routine waits) comes due by one rule: issued in frame N, due from frame N+1
// (Issued.h).
//
// The mechanisms live apart: the lifecycle, destroy and sweep (Lifecycle.cpp, ComponentLife.h), timers
// (TimerQueue.h), routines (RoutineScheduler.h), scene loading (SceneLoad.cpp); this file is their
// common face, and Engine.cpp runs the frame.
//
// There is one engine at a time (Engine::Current()); tests make a fresh one per test.
#pragma once
#include <exception>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Issued.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/TimerQueue.h"

namespace eng {

class Settings;
struct SceneInfo;

// The phases of the frame in which platform services do their work.
enum class FramePhase { Input, Focus, Pointer, Devices, Triggers, Render };

class Engine;

// A platform service (input, UI events, physics, renderer, device stand-ins...). Made on first use by
// Engine::Service<T>() (T is made with the engine as its only argument), lives as long as the engine, and is told each phase of every frame, in the
// order the services were made.
class EngineService {
public:
    virtual ~EngineService() = default;
    virtual void OnPhase(FramePhase) {}
    // The scene is about to be torn down (its objects are already dead).
    virtual void OnSceneUnload() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();   // throws when there is none
    static Engine* CurrentOrNull();

    // ---- Frames ----
    // Runs one frame of the given length (seconds of unscaled time; game time advances by it times the
    // time scale). Real time advances by the same amount unless the caller drives it (AdvanceRealTime).
    void Step(double seconds);
    void StepMicros(std::int64_t micros);
    // Advances only real time (the app in the background).
    void AdvanceRealTime(std::int64_t micros);
    std::int64_t frameCount() const { return frame_; }
    // Which step the frame is in (for the few rules that depend on it).
    enum class Step_ { Idle, Input, Focus, Pointer, Devices, Triggers, Timers, Starts, Updates, Routines,
                       LateUpdates, Render, EndOfFrame, Sweep, SceneLoad };
    Step_ currentStep() const { return step_; }
    // The stamp of work issued now (a timer armed, a wait begun).
    Issued IssueNow() const { return {frame_, step_ == Step_::EndOfFrame}; }

    // ---- Clocks (integer microseconds) ----
    std::int64_t gameTime() const { return gameTime_; }
    std::int64_t gameDelta() const { return gameDelta_; }
    std::int64_t unscaledTime() const { return unscaledTime_; }
    std::int64_t unscaledDelta() const { return unscaledDelta_; }
    std::int64_t realTime() const { return realTime_; }
    std::int64_t sceneTime() const { return gameTime_ - sceneStart_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // ---- Application events, delivered at the next frame's focus step ----
    void QueueApplicationFocus(bool focused);
    void QueueApplicationPause(bool paused);
    // The state after the events delivered so far (focused and not paused at start).
    bool applicationFocused() const { return focused_; }
    bool applicationPaused() const { return paused_; }

    // ---- Services ----
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it != services_.end()) return static_cast<T&>(*it->second);
        auto s = std::make_unique<T>(*this);
        T& ref = *s;
        serviceOrder_.push_back(s.get());
        services_.emplace(std::type_index(typeid(T)), std::move(s));
        return ref;
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // ---- Settings (opened on first use in the app's data folder) ----
    Settings& settings();
    // Opens the settings at this file instead (tests, the runner's --data option).
    void OpenSettings(const std::string& databaseFile);

    // ---- Builds ----
    // While a build is open, new objects and components get no callbacks. When the outermost build
    // closes, the created callbacks of its components run, then the enable callbacks of the live ones,
    // in build order.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // ---- Destroy ----
    // Marks the thing (an object with its subtree, a component, or an asset such as a texture) dead at
    // once, runs the disable callbacks (in tree order), and frees it at the end-of-frame sweep, where the
    // destroy callbacks run; an object that a disable callback moves out of the subtree is freed all the
    // same, where it is. Twice is harmless. A delay schedules the destroy.
    void Destroy(EngineObject* thing, float delaySeconds = 0.f);
    // Takes ownership of an asset (texture, material...) so Destroy and the sweep can free it.
    template <class T>
    T* Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        assets_.push_back(std::move(asset));
        return raw;
    }

    // ---- Named timers (TimerQueue.h; scripts use Component's Invoke) ----
    void AddTimer(Component* owner, const std::string& method, std::int64_t firstDelay, std::int64_t period,
                  bool repeating) {
        timers_.Add(owner, method, firstDelay, period, repeating);
    }
    void CancelTimers(const Component* owner, const std::string* method) { timers_.Cancel(owner, method); }
    bool HasTimer(const Component* owner, const std::string* method) const { return timers_.Has(owner, method); }

    // ---- Routines (RoutineScheduler.h; scripts use Component's StartCoroutine) ----
    RoutineHandle StartRoutine(Component* owner, Routine routine, const std::string& name) {
        return routines_.Start(owner, std::move(routine), name);
    }
    void StopRoutine(RoutineHandle handle) { routines_.Stop(handle); }
    void StopRoutines(const Component* owner, const std::string* name) { routines_.StopOf(owner, name); }
    std::size_t runningRoutines() const { return routines_.running(); }

    // ---- Scenes ----
    // Loads a registered scene at the end of this frame (the last request of a frame wins).
    bool RequestSceneLoad(const std::string& name);
    bool RequestSceneLoad(int buildIndex);
    // Builds a scene now, tearing down the current one (start-up and tests). Refused, with a log line,
    // inside a frame or an open build (a callback of a scene being built): use RequestSceneLoad there.
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }

    // ---- Template assets ----
    // While an asset build is open, new objects belong to a loaded template: they are in no scene and
    // never get callbacks.
    void BeginAssetBuild() { ++assetBuildDepth_; }
    void EndAssetBuild() { --assetBuildDepth_; }
    bool assetBuilding() const { return assetBuildDepth_ > 0; }

    // ---- Objects ----
    const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
    std::vector<Object*> RootObjects() const;

    // Quit request (the runner stops; tests read it).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // Runs a callback body, logging an escaping exception with the place it came from.
    template <class F>
    static void Guard(const char* what, const EngineObject* who, F&& body) {
        try {
            body();
        } catch (const std::exception& e) {
            LogException(what, who, e.what());
        } catch (...) {
            LogException(what, who, "unknown exception");
        }
    }
    static void LogException(const char* what, const EngineObject* who, const char* message);

private:
    friend class Object;
    friend class Component;
    friend class Transform;
    friend struct WaitAwaiter;
    friend struct Routine::NestedAwaiter;

    // Lifecycle.cpp
    void RegisterObject(std::unique_ptr<Object> o);
    void RegisterComponent(Component* c);
    static void RunAwake(Component* c);
    void RefreshLive(Component* c);
    void OnActivationChanged(Object* o);
    void CollectSubtree(Object* o, std::vector<Object*>& objs, std::vector<Component*>& comps);
    void FreeObjects(const std::vector<Object*>& objs);
    void RunDelayedDestroys();
    void RunStarts();
    void RunUpdates(bool late);
    void Sweep();
    // SceneLoad.cpp
    void DoSceneLoad();
    void BuildScene(const SceneInfo& info);
    void TearDownScene();
    // Engine.cpp
    void PhaseServices(FramePhase p);
    void DeliverAppEvents();

    static Engine* current_;

    std::int64_t frame_ = 0;
    Step_ step_ = Step_::Idle;
    std::int64_t gameTime_ = 0, gameDelta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0, realTime_ = 0;
    std::int64_t sceneStart_ = 0;
    float timeScale_ = 1.f;

    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<std::unique_ptr<Object>> assetObjects_;
    int assetBuildDepth_ = 0;
    std::vector<Component*> components_;  // build order; null holes filled at the sweep
    bool componentHoles_ = false;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> buildPending_;
    int buildDepth_ = 0;
    int buildCallbacks_ = 0;  // the callbacks of a closing build are running

    std::vector<Ref<EngineObject>> sweepQueue_;
    struct DelayedDestroy {
        Ref<EngineObject> thing;
        std::int64_t due;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<std::unique_ptr<EngineObject>> assets_;

    TimerQueue timers_{*this};
    RoutineScheduler routines_{*this};
    std::uint64_t componentSeq_ = 0;

    std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
    std::vector<EngineService*> serviceOrder_;

    std::unique_ptr<Settings> settings_;

    std::string sceneName_;
    int sceneIndex_ = -1;
    std::string pendingScene_;
    bool sceneLoadPending_ = false;
    bool tearingDown_ = false;

    std::vector<std::pair<bool, bool>> appEvents_;  // (isFocus, value)
    bool quitRequested_ = false;
    bool focused_ = true;
    bool paused_ = false;
};

// Shorthands for scripts.
inline void Destroy(EngineObject* thing, float delaySeconds = 0.f) { Engine::Current().Destroy(thing, delaySeconds); }
template <class T>
void Destroy(const Ref<T>& thing, float delaySeconds = 0.f) {
    if (T* p = thing.get()) Engine::Current().Destroy(p, delaySeconds);
}

}  // namespace eng
