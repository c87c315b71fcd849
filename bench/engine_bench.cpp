// The engine's hot paths: a frame of many updating components, one named-message delivery, and a frame
// in which many timers and routines come due. Figures are printed, not checked.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace {

// Gives the benchmarks a component whose callbacks do almost nothing but count, so the measured
// time is mostly the engine's own dispatch. Update is driven by each engine step, Add by a named
// message, Tick by a timer and Wait by a coroutine that resumes a frame later. Bind ties the names
// to the methods; the strings passed to SendMessage and Invoke must match them.
class Spinner : public eng::Component {
    QM_COMPONENT(Spinner, eng::Component)
public:
    static void Bind(eng::ClassBinder<Spinner>& b) {
        b.Method("Add", &Spinner::Add).Method("Tick", &Spinner::Tick).Method("Wait", &Spinner::Wait);
    }
    void Update() override { ++updates; }
    void Add(int n) { sum += n; }
    void Tick() { ++ticks; }
    eng::Routine Wait() {
        co_await eng::NextFrame();
        ++resumed;
    }
    long updates = 0, sum = 0, ticks = 0, resumed = 0;
};

constexpr double kFrame = 1.0 / 64.0;

void FrameWithUpdatingComponents(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    const int n = static_cast<int>(state.range(0));
    engine.BeginBuild();
    for (int i = 0; i < n; ++i) eng::Object::Create("c" + std::to_string(i))->AddComponent<Spinner>();
    engine.EndBuild();
    engine.Step(kFrame);  // the starts
    for (auto _ : state) engine.Step(kFrame);
    state.SetLabel(std::to_string(n) + " components");
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(5000)->Unit(benchmark::kMillisecond);

void NamedMessageDelivery(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    eng::Object* o = eng::Object::Create("target");
    Spinner* s = o->AddComponent<Spinner>();
    const std::string method = "Add";
    // The name and the argument are built once, outside the loop, so that only the delivery is
    // timed.
    const eng::Value arg{1};
    for (auto _ : state) o->SendMessage(method, arg);
    benchmark::DoNotOptimize(s->sum);
}
BENCHMARK(NamedMessageDelivery)->Unit(benchmark::kNanosecond);

void FrameWithDueTimersAndRoutines(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Engine engine;
    const int timers = 10000, routines = 1000;
    std::vector<Spinner*> comps;
    for (int i = 0; i < routines; ++i) comps.push_back(eng::Object::Create("t")->AddComponent<Spinner>());
    // Gets the components' first frame over before anything is measured.
    engine.Step(kFrame);
    for (auto _ : state) {
        // Timers and routines are spent by the step, so each pass must queue them again; the pause
        // keeps that out of the figure.
        state.PauseTiming();
        // Ten timers fall to each component: number 7 gets i = 7, 1007, up to 9007.
        for (int i = 0; i < timers; ++i) comps[i % routines]->Invoke("Tick", 0.f);
        for (Spinner* c : comps) c->StartCoroutine(c->Wait());
        state.ResumeTiming();
        engine.Step(kFrame);  // every timer and every routine comes due in this frame
    }
    state.SetLabel("10000 timers, 1000 routines");
}
BENCHMARK(FrameWithDueTimersAndRoutines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
