// The real viewing scenes at a phone screen of 1920 x 1080 (--screen=WxH for another size), each with a 1080p H.264 clip (made at start)
// playing through its panel's "LoadMovie" and the screen menu open over it:
//   - "SceneGeneral": the video on the flat screen, the menu over it, and the eye cameras' world canvas
//     under the overlay;
//   - the split eye view. The flat scene's eye cameras see only its world canvas (the panel is a
//     screen overlay), so the eyes drawing the video are measured in "SceneGeneralLR": each eye camera
//     draws its eye's mesh screen with the video on the screen material, then its lens distortion.
// For each: the whole engine frame (video clock and decode, scripts, layout, compositing) and the
// compositor's part alone (Compositor::RenderFrame of the same state), then where the compositor's
// frame goes. Figures are printed, not checked (target: under 10 ms a frame); wall times swing with
// the machine's other load, the CPU time of all threads less so. --shots=DIR writes each measured
// frame as a PNG; --threads=N draws on N threads (1: the calling thread only).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "media/playback/EventPanelBase.h"
#include "platform/device/Screen.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Statics.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/RenderService.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/UiLayout.h"
#include "shell/CanvasScene.h"
#include "support/ClipMaker.h"

namespace {

namespace fs = std::filesystem;

int kW = 1920, kH = 1080;  // --screen=WxH
constexpr double kStep = 1.0 / 64.0;
constexpr int kClipFps = 30, kClipFrames = 600;  // 20 s: longer than every measured run
constexpr int kIterations = 320;                 // 5 s of game time a run

std::string gClip, gShots;
struct Figures {
    double median = 0, p95 = 0;  // wall milliseconds a frame
    double cpu = 0;              // CPU milliseconds a frame, all threads (steadier on a busy machine)
    std::vector<std::string> parts;  // the compositor's frame by part
};
std::map<std::string, Figures> gFigures;  // by benchmark

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double Millis(const std::function<void()>& f, int times) {
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / times;
}

// Where the compositor's frame goes: the UI layout, each camera (content, then its image effects) and
// the overlay.
std::vector<std::string> Parts(eng::Engine& engine) {
    constexpr int kTimes = 40;
    auto& render = engine.Service<eng::RenderService>();
    std::vector<std::string> out;
    char line[160];
    std::snprintf(line, sizeof line, "UI layout %26s %6.2f ms", "",
                  Millis([&] { engine.Service<eng::UiLayout>().Rebuild(); }, kTimes));
    out.push_back(line);
    for (eng::Camera* cam : eng::Camera::allCameras()) {
        if (!cam->isActiveAndEnabled()) continue;
        double all = Millis([&] { render.RenderCamera(*cam); }, kTimes);
        std::vector<eng::ImageEffect*> effects = cam->imageEffects();
        for (eng::ImageEffect* e : effects) e->SetEnabled(false);
        double content = Millis([&] { render.RenderCamera(*cam); }, kTimes);
        for (eng::ImageEffect* e : effects) e->SetEnabled(true);
        eng::Rect r = cam->pixelRect();
        std::snprintf(line, sizeof line, "camera %-12s %4.0fx%-4.0f %6.2f ms, its %zu effect(s) %6.2f ms",
                      cam->gameObject()->name().c_str(), r.width, r.height, content, effects.size(), all - content);
        out.push_back(line);
    }
    auto& compositor = engine.Service<eng::Compositor>();
    std::snprintf(line, sizeof line, "overlay canvases %19s %6.2f ms", "",
                  Millis([&] { compositor.DrawOverlay(render.ScreenImage()); }, kTimes));
    out.push_back(line);
    return out;
}

// One scene with the clip playing in slot 0, ready to measure.
struct SceneRun {
    // Each run starts as the app does: the previous run's playback state is not carried over.
    bool reset = (eng::Statics::ResetAll(), true);
    eng::Engine engine;
    eng::VideoPlayer* player = nullptr;
    std::string error;

    SceneRun(const std::string& scene, bool openMenu) {
        eng::ImageCodec::InstallTextureDecoder();
        engine.Service<eng::ScreenService>().SetSize(kW, kH);
        eng::Compositor::Install();
        if (!engine.LoadSceneNow(scene)) {
            error = "cannot load " + scene;
            return;
        }
        Run(1.0);  // start-up: the start panel goes, the eye viewports are placed
        eng::Object* hubObj = eng::Object::Find("CanvasScene");
        auto* hub = hubObj ? hubObj->GetComponent<qm::CanvasScene>() : nullptr;
        auto* panel = hub && hubObj->childCount() > 0 ? hubObj->child(0)->GetComponent<qm::EventPanelBase>() : nullptr;
        if (!panel) {
            error = "no playback panel at CanvasScene's child 0";
            return;
        }
        panel->gameObject()->SendMessage("LoadMovie", gClip);
        player = panel->mediaPlayer[0].live();
        for (int i = 0; i < 5 * 64 && !(player && player->IsPlaying() && !hub->LoadingVoideoClone); ++i)
            engine.Step(kStep);
        if (!player || !player->IsPlaying() || hub->LoadingVoideoClone || hub->FormatErrorClone) {
            error = "the clip did not start playing through LoadMovie";
            return;
        }
        if (openMenu) {
            hub->OnOpenMenu(0);
            Run(0.5);
            if (!hub->menuScrClone) {
                error = "the screen menu did not open";
                return;
            }
        }
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) engine.Step(kStep);
    }
};

void Report(benchmark::State& state, SceneRun& run, const std::string& key, const std::string& what) {
    const eng::Compositor::Stats& s = run.engine.Service<eng::Compositor>().lastFrameStats();
    char label[256];
    std::snprintf(label, sizeof label, "%s; %d threads, %d graphics, %d triangles, video at %.2f s", what.c_str(),
                  eng::Compositor::threadCount(), s.graphics, s.triangles, run.player->GetCurrentTime());
    state.SetLabel(label);
    if (!run.player->IsPlaying()) state.SkipWithError("the video stopped playing during the run");
    if (!gShots.empty()) {
        fs::create_directories(gShots);
        eng::ScreenCapture::CaptureScreenshot((fs::path(gShots) / (key + ".png")).string());
    }
}

void Measure(benchmark::State& state, const std::string& key, const char* scene, bool openMenu, bool compositorOnly,
             const std::string& what) {
    SceneRun run(scene, openMenu);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    eng::Compositor& compositor = run.engine.Service<eng::Compositor>();
    std::vector<double> ms;
    const double cpu0 = ProcessCpuMs();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (compositorOnly)
            benchmark::DoNotOptimize(compositor.RenderFrame().data());
        else
            run.engine.Step(kStep);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    Figures& f = gFigures[key];
    f.cpu = (ProcessCpuMs() - cpu0) / static_cast<double>(std::max<std::size_t>(1, ms.size()));
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        f.median = ms[ms.size() / 2];
        f.p95 = ms[ms.size() * 95 / 100];
    }
    Report(state, run, key, what);
    if (compositorOnly) f.parts = Parts(run.engine);
}

void FlatFrame(benchmark::State& state) {
    Measure(state, "FlatFrame", "SceneGeneral", true, false, "SceneGeneral, video + screen menu, engine frame");
}
void FlatComposite(benchmark::State& state) {
    Measure(state, "FlatComposite", "SceneGeneral", true, true, "SceneGeneral, video + screen menu, compositor only");
}
void EyesFrame(benchmark::State& state) {
    Measure(state, "EyesFrame", "SceneGeneralLR", true, false,
            "SceneGeneralLR, eyes + lens distortion + screen menu, engine frame");
}
void EyesComposite(benchmark::State& state) {
    Measure(state, "EyesComposite", "SceneGeneralLR", true, true,
            "SceneGeneralLR, eyes + lens distortion + screen menu, compositor only");
}

BENCHMARK(FlatFrame)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(FlatComposite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(EyesFrame)->Unit(benchmark::kMillisecond)->Iterations(kIterations);
BENCHMARK(EyesComposite)->Unit(benchmark::kMillisecond)->Iterations(kIterations);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetEcho(false);
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--shots=", 8) == 0) {
            gShots = argv[i] + 8;
        } else if (std::strncmp(argv[i], "--threads=", 10) == 0) {
            eng::Compositor::SetThreadCount(std::atoi(argv[i] + 10));  // 1: the calling thread only, steadier figures
        } else if (std::strncmp(argv[i], "--screen=", 9) == 0) {
            if (std::sscanf(argv[i] + 9, "%dx%d", &kW, &kH) != 2 || kW < 16 || kH < 16 || kW > 8192 || kH > 8192) {
                std::fprintf(stderr, "scene_bench: --screen wants WxH (16..8192), not \"%s\"\n", argv[i] + 9);
                return 1;
            }
        } else {
            args.push_back(argv[i]);
        }
    }
    int n = static_cast<int>(args.size());

    fs::path dir = fs::temp_directory_path() / ("qm-bench-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "cache");
    eng::AppFolders::SetDataFolder((dir / "data").string());  // settings and logs stay out of the user's folders
    eng::AppFolders::SetCacheFolder((dir / "cache").string());
    gClip = (dir / "clip1080.mp4").string();
    qmtest::ClipSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.fps = kClipFps;
    spec.frames = kClipFrames;
    spec.keyInterval = 60;
    spec.codec = "libx264";
    spec.detail = true;
    std::printf("making a %dx%d H.264 clip of %d frames...\n", spec.width, spec.height, spec.frames);
    std::fflush(stdout);
    if (std::string e = qmtest::MakeClip(gClip, spec); !e.empty()) {
        std::fprintf(stderr, "scene_bench: cannot make the clip: %s\n", e.c_str());
        return 1;
    }

    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%dx%d composited frames with a playing 1080p H.264 video (%d frames each, target < 10 ms):\n",
                kW, kH, kIterations);
    const char* rows[][2] = {{"FlatFrame", "SceneGeneral + screen menu, engine frame"},
                             {"FlatComposite", "SceneGeneral + screen menu, compositor only"},
                             {"EyesFrame", "SceneGeneralLR eye view, engine frame"},
                             {"EyesComposite", "SceneGeneralLR eye view, compositor only"}};
    for (auto& r : rows) {
        auto it = gFigures.find(r[0]);
        if (it == gFigures.end()) continue;
        const Figures& f = it->second;
        std::printf("  %-44s median %6.2f ms, 95%% under %6.2f ms, CPU %6.2f ms  %s\n", r[1], f.median, f.p95,
                    f.cpu, f.median < 10 ? "ok" : "over");
        for (const std::string& part : f.parts) std::printf("      %s\n", part.c_str());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
