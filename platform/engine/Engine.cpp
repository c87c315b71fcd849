/*
 * Runs the frame: StepMicros advances the clocks first, then walks the steps in a fixed order,
 * calling the services at their phases and the timer, routine and lifecycle code in between. step_
 * is set ahead of each step, so work issued inside a callback is stamped with where it came from.
 * Application events wait in a queue until the focus step. Callbacks go through Guard, so one that
 * throws costs a log line and not the frame.
 */
#include "platform/engine/Engine.h"

#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"

namespace eng {

Engine* Engine::current_ = nullptr;

Engine::Engine() {
    if (current_) throw std::logic_error("an engine already exists");
    current_ = this;
    Resources::ResetCounters();
}

Engine::~Engine() {
    // Goes first, while timers, services and current_ are still there for the destroy callbacks.
    // An exception leaving a destructor would end the program, hence the Guard.
    Guard("scene teardown", nullptr, [&] { TearDownScene(); });
    routines_.Clear();
    timers_.Clear();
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

void Engine::Step(double seconds) { StepMicros(SecondsToMicros(seconds)); }

void Engine::AdvanceRealTime(std::int64_t micros) {
    if (micros > 0) realTime_ += micros;
}

void Engine::StepMicros(std::int64_t micros) {
    if (micros < 0) micros = 0;
    ++frame_;
    unscaledDelta_ = micros;
    unscaledTime_ += micros;
    // Rounded to whole microseconds: 16667 at a time scale of 0.5 adds 8334 to game time, while
    // unscaled and real time get the full 16667.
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
    RunDelayedDestroys();  // delayed destroys come due with the timers
    // Follows the destroys, which cancel the timers of what they kill: a timer due in the same
    // frame as its owner's delayed destroy does not fire.
    timers_.Run();
    step_ = Step_::Starts;
    RunStarts();
    step_ = Step_::Updates;
    RunUpdates(false);
    step_ = Step_::Routines;
    routines_.Run(false);
    step_ = Step_::LateUpdates;
    RunUpdates(true);
    step_ = Step_::Render;
    PhaseServices(FramePhase::Render);
    step_ = Step_::EndOfFrame;
    routines_.Run(true);
    step_ = Step_::Sweep;
    Sweep();
    step_ = Step_::SceneLoad;
    if (sceneLoadPending_) DoSceneLoad();
    step_ = Step_::Idle;
}

void Engine::PhaseServices(FramePhase p) {
    // By index, with the size read each round: a service first made during a phase is appended,
    // which may move the array, and still gets this phase.
    for (std::size_t i = 0; i < serviceOrder_.size(); ++i) {
        EngineService* s = serviceOrder_[i];
        Guard("service phase", nullptr, [&] { s->OnPhase(p); });
    }
}

void Engine::QueueApplicationFocus(bool focused) { appEvents_.push_back({true, focused}); }
void Engine::QueueApplicationPause(bool paused) { appEvents_.push_back({false, paused}); }

void Engine::DeliverAppEvents() {
    // Taken out before delivery, so an event queued by one of these callbacks waits for the next
    // frame.
    auto events = std::move(appEvents_);
    appEvents_.clear();
    for (auto [isFocus, value] : events) {
        (isFocus ? focused_ : paused_) = value;
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i];
            if (!c || !c->life_.live || !c->IsAlive()) continue;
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
    // Lets go of the old settings before the new file is opened; references handed out by
    // settings() end here.
    settings_.reset();
    settings_ = std::make_unique<Settings>(databaseFile);
}

}  // namespace eng
