#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <stdexcept>
#include <unordered_set>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Transform.h"

namespace eng {

Engine* Engine::current_ = nullptr;

struct Engine::Timer {
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string method;
    std::int64_t due = 0;
    std::int64_t period = 0;
    bool repeating = false;
    bool done = false;  // cancelled, fired (one-shot) or owner gone
    std::uint64_t seq = 0;
    std::int64_t issueFrame = 0;  // armed in this frame: due from the next one on
};

struct Engine::RoutineState {
    std::uint64_t id = 0;
    Ref<Component> owner;
    const Component* ownerRaw = nullptr;
    std::string name;
    std::vector<Routine::Handle> stack;  // outermost first; the top is the one that runs
    WaitKind kind = WaitKind::None;
    std::int64_t resumeAt = 0;
    std::function<bool()> until;
    std::shared_ptr<AsyncOperation> op;
    std::int64_t issueFrame = 0;
    bool issuedAtEndOfFrame = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;

    // Off the stack first: a frame's locals may stop this routine again while they are destroyed.
    void DestroyFrames() {
        while (!stack.empty()) {
            Routine::Handle h = stack.back();
            stack.pop_back();
            h.destroy();
        }
    }
};

namespace {
std::int64_t ToMicros(double seconds) { return static_cast<std::int64_t>(std::llround(seconds * 1e6)); }
}  // namespace

Engine::Engine() {
    if (current_) throw std::logic_error("an engine already exists");
    current_ = this;
    Resources::ResetCounters();
}

Engine::~Engine() {
    Guard("scene teardown", nullptr, [&] { TearDownScene(); });
    for (auto& r : routines_) r->DestroyFrames();
    routines_.clear();
    timers_.clear();
    assetObjects_.clear();
    assets_.clear();
    serviceOrder_.clear();
    services_.clear();
    settings_.reset();
    current_ = nullptr;
}

Engine& Engine::Current() {
    if (!current_) throw std::logic_error("no engine");
    return *current_;
}
Engine* Engine::CurrentOrNull() { return current_; }

void Engine::LogException(const char* what, const EngineObject* who, const char* message) {
    std::string line = std::string("Exception in ") + what;
    if (who) line += " of " + who->ToString();
    line += ": ";
    line += message;
    Log::Error(line);
}

// ---------------------------------------------------------------------------------------------------
// Frames

void Engine::Step(double seconds) { StepMicros(ToMicros(seconds)); }

void Engine::AdvanceRealTime(std::int64_t micros) {
    if (micros > 0) realTime_ += micros;
}

void Engine::StepMicros(std::int64_t micros) {
    if (micros < 0) micros = 0;
    ++frame_;
    unscaledDelta_ = micros;
    unscaledTime_ += micros;
    gameDelta_ = static_cast<std::int64_t>(std::llround(static_cast<double>(micros) * timeScale_));
    gameTime_ += gameDelta_;
    realTime_ += micros;

    step_ = Step_::Input;
    PhaseServices(FramePhase::Input);
    step_ = Step_::Focus;
    DeliverAppEvents();
    PhaseServices(FramePhase::Focus);
    step_ = Step_::Pointer;
    PhaseServices(FramePhase::Pointer);
    step_ = Step_::Devices;
    PhaseServices(FramePhase::Devices);
    step_ = Step_::Triggers;
    PhaseServices(FramePhase::Triggers);
    step_ = Step_::Timers;
    RunTimers();
    step_ = Step_::Starts;
    RunStarts();
    step_ = Step_::Updates;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->liveNotified_ && c->started_ && c->IsAlive()) Guard("Update", c, [c] { c->Update(); });
    }
    step_ = Step_::Routines;
    RunRoutines(false);
    step_ = Step_::LateUpdates;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->liveNotified_ && c->started_ && c->IsAlive()) Guard("LateUpdate", c, [c] { c->LateUpdate(); });
    }
    step_ = Step_::Render;
    PhaseServices(FramePhase::Render);
    step_ = Step_::EndOfFrame;
    RunRoutines(true);
    step_ = Step_::Sweep;
    Sweep();
    step_ = Step_::SceneLoad;
    if (sceneLoadPending_) DoSceneLoad();
    step_ = Step_::Idle;
}

void Engine::PhaseServices(FramePhase p) {
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        EngineService* s = serviceOrder_[i];
        Guard("service phase", nullptr, [&] { s->OnPhase(p); });
    }
}

void Engine::QueueApplicationFocus(bool focused) { appEvents_.push_back({true, focused}); }
void Engine::QueueApplicationPause(bool paused) { appEvents_.push_back({false, paused}); }

void Engine::DeliverAppEvents() {
    auto events = std::move(appEvents_);
    appEvents_.clear();
    for (auto [isFocus, value] : events) {
        (isFocus ? focused_ : paused_) = value;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || !c->liveNotified_ || !c->IsAlive()) continue;
            if (isFocus) Guard("OnApplicationFocus", c, [c, v = value] { c->OnApplicationFocus(v); });
            else Guard("OnApplicationPause", c, [c, v = value] { c->OnApplicationPause(v); });
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Settings

Settings& Engine::settings() {
    if (!settings_) settings_ = std::make_unique<Settings>(Settings::DefaultFile());
    return *settings_;
}

void Engine::OpenSettings(const std::string& databaseFile) {
    settings_.reset();
    settings_ = std::make_unique<Settings>(databaseFile);
}

// ---------------------------------------------------------------------------------------------------
// Objects, builds and the lifecycle

void Engine::RegisterObject(std::unique_ptr<Object> o) {
    if (o->asset_) assetObjects_.push_back(std::move(o));
    else objects_.push_back(std::move(o));
}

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
    auto pending = std::move(buildPending_);
    buildPending_.clear();
    for (Component* c : pending) c->building_ = false;
    for (Component* c : pending) {
        if (c->IsAlive() && !c->awoken_ && c->object_->activeInHierarchy()) {
            c->awoken_ = true;
            Guard("Awake", c, [c] { c->Awake(); });
        }
    }
    for (Component* c : pending) RefreshLive(c);
}

void Engine::RefreshLive(Component* c) {
    if (c->building_ || c->asset_) return;
    bool live = c->IsAlive() && c->enabled_ && c->object_->activeInHierarchy();
    if (live == c->liveNotified_) return;
    if (live) {
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard("Awake", c, [c] { c->Awake(); });
            if (!(c->IsAlive() && c->enabled_ && c->object_->activeInHierarchy()) || c->liveNotified_) return;
        }
        c->liveNotified_ = true;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(Ref<Component>(c));
        }
        Guard("OnEnable", c, [c] { c->OnEnable(); });
    } else {
        c->liveNotified_ = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
}

void Engine::CollectSubtree(Object* o, std::vector<Object*>& objs, std::vector<Component*>& comps) {
    objs.push_back(o);
    for (auto& c : o->components_)
        if (c.get() != o->transform_) comps.push_back(c.get());
    for (Transform* t : o->transform_->children_) CollectSubtree(t->gameObject(), objs, comps);
}

void Engine::OnActivationChanged(Object* o) {
    if (o->asset_) return;
    std::vector<Object*> objs;
    std::vector<Component*> comps;
    CollectSubtree(o, objs, comps);
    for (Component* c : comps) {
        if (c->IsAlive() && !c->building_ && !c->awoken_ && c->object_->activeInHierarchy()) {
            c->awoken_ = true;
            Guard("Awake", c, [c] { c->Awake(); });
        }
    }
    // Whose object this change left inactive, and which routines existed then: a callback that undoes
    // the change stops them all the same, and keeps what it starts afterwards.
    std::vector<Component*> stopping;
    for (Component* c : comps)
        if (!c->object_->activeInHierarchy()) stopping.push_back(c);
    const std::uint64_t startedBefore = routineSeq_;
    for (Component* c : comps) RefreshLive(c);
    for (Component* c : stopping) StopRoutines(c, nullptr, startedBefore);
}

void Engine::RunStarts() {
    // Starts of components made during this step run in the same step.
    while (!startQueue_.empty()) {
        auto batch = std::move(startQueue_);
        startQueue_.clear();
        auto seq = [](const Ref<Component>& r) { return r.get() ? r.get()->seq_ : 0; };
        std::stable_sort(batch.begin(), batch.end(),
                         [&](const Ref<Component>& a, const Ref<Component>& b) { return seq(a) < seq(b); });
        for (auto& r : batch) {
            Component* c = r.live();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->liveNotified_) continue;
            c->started_ = true;
            Guard("Start", c, [c] { c->Start(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// Destroy and the sweep

void Engine::Destroy(EngineObject* thing, float delaySeconds) {
    if (!thing || !thing->IsAlive()) return;
    if (delaySeconds > 0.f) {
        delayedDestroys_.push_back({Ref<EngineObject>(thing), gameTime_ + ToMicros(delaySeconds)});
        return;
    }
    if (auto* o = dynamic_cast<Object*>(thing)) {
        std::vector<Object*> objs;
        std::vector<Component*> comps;
        CollectSubtree(o, objs, comps);
        for (Object* x : objs) x->MarkDead();
        for (Component* c : comps) c->MarkDead();
        if (o->transform_) o->transform_->MarkDead();
        for (Object* x : objs)
            if (x->transform_) x->transform_->MarkDead();
        for (Component* c : comps) {
            CancelTimers(c, nullptr);
            StopRoutines(c, nullptr);
        }
        for (Component* c : comps) RefreshLive(c);
        // Each object on its own: one moved out of the subtree by a disable callback is swept where it is.
        for (Object* x : objs) sweepQueue_.push_back(Ref<EngineObject>(x));
    } else if (auto* c = dynamic_cast<Component*>(thing)) {
        if (c->object_ && c == c->object_->transform_) {
            Log::Error("Can't destroy the Transform of " + c->object_->ToString() + "; destroy the object instead");
            return;
        }
        c->MarkDead();
        CancelTimers(c, nullptr);
        StopRoutines(c, nullptr);
        RefreshLive(c);
        sweepQueue_.push_back(Ref<EngineObject>(c));
    } else {
        thing->MarkDead();
        sweepQueue_.push_back(Ref<EngineObject>(thing));
    }
}

void Engine::FreeObjects(const std::vector<Object*>& objs) {
    std::unordered_set<const Object*> doomed(objs.begin(), objs.end());
    std::unordered_set<const Component*> doomedComps;
    for (Object* o : objs)
        for (auto& c : o->components_) doomedComps.insert(c.get());
    for (auto& c : components_)
        if (c && doomedComps.count(c)) {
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
    while (!sweepQueue_.empty()) {
        auto batch = std::move(sweepQueue_);
        sweepQueue_.clear();
        for (auto& ref : batch) {
            EngineObject* thing = ref.get();
            if (!thing) continue;  // freed with an ancestor already
            if (auto* o = dynamic_cast<Object*>(thing)) {
                std::vector<Object*> objs;
                std::vector<Component*> comps;
                CollectSubtree(o, objs, comps);
                for (Component* c : comps) {
                    if (c->awoken_ && !c->destroyCalled_) {
                        c->destroyCalled_ = true;
                        Guard("OnDestroy", c, [c] { c->OnDestroy(); });
                    }
                }
                // The destroy callbacks may have added children; collect again before freeing.
                objs.clear();
                comps.clear();
                CollectSubtree(o, objs, comps);
                for (Object* x : objs) {
                    x->MarkDead();
                    for (auto& c : x->components_) c->MarkDead();
                }
                o->transform_->DetachFromParent();
                FreeObjects(objs);
            } else if (auto* c = dynamic_cast<Component*>(thing)) {
                if (c->awoken_ && !c->destroyCalled_) {
                    c->destroyCalled_ = true;
                    Guard("OnDestroy", c, [c] { c->OnDestroy(); });
                }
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
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& r) { return r->finished && !r->running; }),
                    routines_.end());
}

// ---------------------------------------------------------------------------------------------------
// Timers

void Engine::AddTimer(Component* owner, const std::string& method, std::int64_t firstDelay, std::int64_t period,
                      bool repeating) {
    if (!owner || !owner->IsAlive()) return;
    if (repeating && period <= 0) {
        Log::Error("InvokeRepeating " + method + " on " + owner->ToString() + ": the period must be above 0");
        return;
    }
    auto t = std::make_unique<Timer>();
    t->owner = Ref<Component>(owner);
    t->ownerRaw = owner;
    t->method = method;
    t->period = period;
    t->repeating = repeating;
    t->seq = ++timerSeq_;
    t->issueFrame = frame_;
    Timer* raw = t.get();
    timers_.push_back(std::move(t));
    if (repeating && firstDelay <= 0) {
        // A repeating timer without a first delay makes its first call now.
        raw->due = gameTime_ + period;
        Ref<Component> keep(owner);
        Guard("timer", owner, [&] { owner->CallHandler(method); });
        return;
    }
    raw->due = gameTime_ + std::max<std::int64_t>(firstDelay, 0);
}

void Engine::CancelTimers(const Component* owner, const std::string* method) {
    for (auto& t : timers_)
        if (!t->done && t->ownerRaw == owner && (!method || t->method == *method)) t->done = true;
}

bool Engine::HasTimer(const Component* owner, const std::string* method) const {
    for (auto& t : timers_)
        if (!t->done && t->ownerRaw == owner && t->owner && (!method || t->method == *method)) return true;
    return false;
}

void Engine::RunTimers() {
    // Delayed destroys come due with the timers.
    if (!delayedDestroys_.empty()) {
        std::vector<Ref<EngineObject>> due;
        auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [&](const DelayedDestroy& d) { return d.due > gameTime_; });
        for (auto j = it; j != delayedDestroys_.end(); ++j) due.push_back(j->thing);
        delayedDestroys_.erase(it, delayedDestroys_.end());
        for (auto& d : due)
            if (EngineObject* p = d.live()) Destroy(p);
    }
    if (timers_.empty()) return;
    inTimerPass_ = true;
    using Entry = std::tuple<std::int64_t, std::uint64_t, Timer*>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    for (auto& t : timers_)
        if (!t->done && t->due <= gameTime_ && frame_ > t->issueFrame) queue.emplace(t->due, t->seq, t.get());
    while (!queue.empty()) {
        Timer* t = std::get<2>(queue.top());
        queue.pop();
        // Checked just before it runs: a cancel earlier in this pass stops it.
        if (t->done) continue;
        Component* owner = t->owner.live();
        if (!owner) {
            t->done = true;
            continue;
        }
        if (t->repeating) {
            t->due += t->period;
            if (t->due <= gameTime_) queue.emplace(t->due, t->seq, t);
        } else {
            t->done = true;
        }
        std::string method = t->method;  // the call may arm timers and grow the list
        Guard("timer", owner, [&] { owner->CallHandler(method); });
    }
    inTimerPass_ = false;
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const std::unique_ptr<Timer>& t) { return t->done; }),
                  timers_.end());
}

// ---------------------------------------------------------------------------------------------------
// Routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine, const std::string& name) {
    if (!routine.valid()) return {};
    if (!owner || !owner->IsAlive() || owner->asset_ || !owner->object_->activeInHierarchy()) {
        std::string who = owner && owner->object_ ? owner->object_->name() : std::string("?");
        Log::Warning("Coroutine couldn't be started because the game object '" + who + "' is inactive!");
        return {};
    }
    auto s = std::make_unique<RoutineState>();
    s->id = ++routineSeq_;
    s->owner = Ref<Component>(owner);
    s->ownerRaw = owner;
    s->name = name;
    s->stack.push_back(routine.Release());
    RoutineState* raw = s.get();
    routines_.push_back(std::move(s));
    RoutineHandle h{raw->id};
    Drive(*raw);
    return h;
}

void Engine::Drive(RoutineState& s) {
    s.running = true;
    while (!s.stack.empty() && !s.stopped) {
        Routine::Handle h = s.stack.back();
        s.kind = WaitKind::None;
        RoutineState* prev = running_;
        running_ = &s;
        h.resume();
        running_ = prev;
        if (s.stopped) break;
        if (h.done()) {
            std::exception_ptr err = h.promise().error;
            h.destroy();
            s.stack.pop_back();
            if (err) {
                EndRoutineWithError(s, err);
                break;
            }
            continue;  // the awaiting routine goes on at once
        }
        if (s.stack.back() != h) continue;  // a nested routine was pushed: it starts now
        break;                              // waiting
    }
    s.running = false;
    if (s.stopped || s.stack.empty()) {
        s.DestroyFrames();
        s.finished = true;
    }
}

// Logged once; the routine ends (at once, or when the running step returns).
void Engine::EndRoutineWithError(RoutineState& s, std::exception_ptr error) {
    const std::string what = "routine " + s.name;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        LogException(what.c_str(), s.owner.get(), e.what());
    } catch (...) {
        LogException(what.c_str(), s.owner.get(), "unknown exception");
    }
    s.stopped = true;
    if (!s.running) {
        s.DestroyFrames();
        s.finished = true;
    }
}

void Routine::NestedAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !e->running_) {
        Log::Error("a nested routine was awaited outside a running routine");
        if (child) child.destroy();
        return;
    }
    e->running_->stack.push_back(child);
}

void WaitAwaiter::await_suspend(std::coroutine_handle<>) const {
    Engine* e = Engine::CurrentOrNull();
    if (!e || !e->running_) {
        Log::Error("a wait was awaited outside a running routine");
        return;
    }
    auto& s = *e->running_;
    s.kind = kind;
    s.issueFrame = e->frame_;
    s.issuedAtEndOfFrame = e->step_ == Engine::Step_::EndOfFrame;
    s.until = until;
    s.op = op;
    if (kind == WaitKind::Seconds) s.resumeAt = e->gameTime_ + micros;
    else if (kind == WaitKind::RealSeconds) s.resumeAt = e->realTime_ + micros;
}

// By index: destroying a frame may start or stop routines.
void Engine::StopRoutine(RoutineHandle handle) {
    if (!handle) return;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if (r->id != handle.id || r->finished) continue;
        r->stopped = true;
        if (!r->running) {
            r->DestroyFrames();
            r->finished = true;
        }
    }
}

void Engine::StopRoutines(const Component* owner, const std::string* name, std::uint64_t startedUpTo) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* r = routines_[i].get();
        if (r->finished || r->ownerRaw != owner || (name && r->name != *name) || r->id > startedUpTo) continue;
        r->stopped = true;
        if (!r->running) {
            r->DestroyFrames();
            r->finished = true;
        }
    }
}

std::size_t Engine::runningRoutines() const {
    std::size_t n = 0;
    for (auto& r : routines_)
        if (!r->finished) ++n;
    return n;
}

void Engine::RunRoutines(bool endOfFrame) {
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineState& s = *routines_[i];
        if (s.finished || s.running) continue;
        if (!s.owner) {
            s.stopped = true;
            s.DestroyFrames();
            s.finished = true;
            continue;
        }
        bool later = frame_ > s.issueFrame;
        bool ready = false;
        switch (s.kind) {
            case WaitKind::EndOfFrame: ready = endOfFrame && (!s.issuedAtEndOfFrame || later); break;
            case WaitKind::NextFrame: ready = !endOfFrame && later; break;
            case WaitKind::Seconds: ready = !endOfFrame && later && gameTime_ >= s.resumeAt; break;
            case WaitKind::RealSeconds: ready = !endOfFrame && later && realTime_ >= s.resumeAt; break;
            case WaitKind::Async: ready = !endOfFrame && later && (!s.op || s.op->isDone()); break;
            case WaitKind::Until:
                // A throwing condition is an exception escaping the routine: it ends it.
                if (!endOfFrame && later) {
                    try {
                        ready = !s.until || s.until();
                    } catch (...) {
                        EndRoutineWithError(s, std::current_exception());
                    }
                }
                break;
            case WaitKind::None: ready = !endOfFrame && later; break;
        }
        if (ready) Drive(*routines_[i]);
    }
}

// ---------------------------------------------------------------------------------------------------
// Scenes

bool Engine::RequestSceneLoad(const std::string& name) {
    if (!Scenes::Find(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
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

void Engine::DoSceneLoad() {
    sceneLoadPending_ = false;
    if (const SceneInfo* info = Scenes::Find(pendingScene_)) BuildScene(*info);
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
        if (c->liveNotified_) {
            c->liveNotified_ = false;
            Guard("OnDisable", c, [c] { c->OnDisable(); });
        }
    for (Component* c : comps)
        if (c->awoken_ && !c->destroyCalled_) {
            c->destroyCalled_ = true;
            Guard("OnDestroy", c, [c] { c->OnDestroy(); });
        }
    for (auto& r : routines_) {
        if (r->running) {
            r->stopped = true;
        } else {
            r->DestroyFrames();
            r->finished = true;
        }
    }
    for (auto& t : timers_) t->done = true;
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
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const std::unique_ptr<RoutineState>& r) { return r->finished && !r->running; }),
                    routines_.end());
    if (!inTimerPass_) timers_.clear();
    tearingDown_ = false;
}

bool Engine::LoadSceneNow(const std::string& name) {
    // Inside a frame the world is being walked: tearing it down there would free what the step holds.
    if (step_ != Step_::Idle) {
        Log::Error("LoadSceneNow('" + name + "') refused inside a frame; RequestSceneLoad loads it at the frame's end");
        return false;
    }
    const SceneInfo* info = Scenes::Find(name);
    if (!info) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
        return false;
    }
    BuildScene(*info);
    return true;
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

}  // namespace eng
