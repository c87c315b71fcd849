// The video player on FFmpeg against FFmpeg's command line, on the same 1080p H.264 clip made at start:
// decoding plus conversion to RGBA in frames per second, and a frame grab (open, first frame, texture).
// Figures are printed, not checked; the targets are the player at 80% of the command line's rate and a
// grab under 100 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/media/VideoPlayer.h"
#include "support/ClipMaker.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFps = 30;
constexpr int kFrames = 300;
std::string gClip;
double gPlayerFps = 0, gGrabMs = 0;

struct Run {
    eng::Engine engine;
    eng::VideoPlayer* player = nullptr;
    Run() {
        engine.BeginBuild();
        player = eng::Object::Create("Player")->AddComponent<eng::VideoPlayer>();
        engine.EndBuild();
    }
    // Opens the clip and steps until its first frame is a texture.
    bool Open() {
        if (!player->OpenMedia(gClip)) return false;
        for (int i = 0; i < 4 && !player->GetTexture(); ++i) engine.Step(1.0 / kFps);
        return player->GetTexture() != nullptr;
    }
};

// Every frame decoded and converted: one engine frame per video frame, from the open to the last.
void PlayerDecodesTheClip(benchmark::State& state) {
    int last = -1;
    double best = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Run run;
        if (!run.Open()) {
            state.SkipWithError("the player did not open the clip");
            return;
        }
        run.player->Play();
        for (int i = 1; i < kFrames; ++i) run.engine.Step(1.0 / kFps);
        best = std::max(best, kFrames / std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        last = qmtest::ReadFrameNumber(run.player->GetTexture()->image());
    }
    if (last != kFrames - 2 && last != kFrames - 1) state.SkipWithError(("ended on frame " + std::to_string(last)).c_str());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
    gPlayerFps = best;
}
BENCHMARK(PlayerDecodesTheClip)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void FrameGrab(benchmark::State& state) {
    double best = 1e9;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        Run run;
        if (!run.Open()) {
            state.SkipWithError("the player did not open the clip");
            return;
        }
        benchmark::DoNotOptimize(run.player->GetTexture()->image().data());
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    gGrabMs = best;
}
BENCHMARK(FrameGrab)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// FFmpeg's own command line on the same work; the best of three runs.
double CommandLineFps() {
    std::string cmd = "ffmpeg -hide_banner -loglevel error -nostdin -i '" + gClip + "' -f rawvideo -pix_fmt rgba -y /dev/null";
    double best = 0;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        if (std::system(cmd.c_str()) != 0) return 0;
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::max(best, kFrames / s);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::SetEcho(false);
    fs::path dir = fs::temp_directory_path() / ("qm-bench-player-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    gClip = (dir / "clip1080.mp4").string();
    qmtest::ClipSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.fps = kFps;
    spec.frames = kFrames;
    spec.keyInterval = 60;
    spec.codec = "libx264";
    spec.detail = true;
    std::printf("making a %dx%d H.264 clip of %d frames...\n", spec.width, spec.height, spec.frames);
    std::fflush(stdout);
    if (std::string e = qmtest::MakeClip(gClip, spec); !e.empty()) {
        std::fprintf(stderr, "player_bench: cannot make the clip: %s\n", e.c_str());
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double cli = CommandLineFps();
    std::printf("\n1080p H.264 to RGBA, %d frames, %ld KiB:\n", kFrames, static_cast<long>(fs::file_size(gClip) / 1024));
    std::printf("  player        %8.1f fps   (best of 3, from the open to the last frame)\n", gPlayerFps);
    std::printf("  command line  %8.1f fps   (ffmpeg -i clip -f rawvideo -pix_fmt rgba -y /dev/null)\n", cli);
    std::printf("  ratio         %8.1f %%    (target >= 80 %%)\n", cli > 0 ? 100 * gPlayerFps / cli : 0.0);
    std::printf("  frame grab    %8.1f ms    (open, first frame, texture; best of 10; target < 100 ms)\n", gGrabMs);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
