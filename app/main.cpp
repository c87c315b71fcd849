// The program: builds the first scene and runs frames headless.
//
//   quelmora [--frames N] [--seconds S] [--frame-time SECONDS] [--realtime] [--scene NAME]
//            [--data DIR] [--cache DIR] [--config FILE] [--quiet]
//
// By default it runs the scene at build index 0 for 10 s of fixed 1/60-s frames (reproducible), or until
// the app quits.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace {

struct Options {
    long frames = -1;
    double seconds = 10.0;
    double frameTime = 1.0 / 60.0;
    bool realtime = false;
    std::string scene;
    std::string data, cache, config;
    bool quiet = false;
};

void Usage() {
    std::puts(
        "usage: quelmora [--frames N] [--seconds S] [--frame-time SECONDS] [--realtime] [--scene NAME]\n"
        "                [--data DIR] [--cache DIR] [--config FILE] [--quiet]");
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quelmora: %s needs a value\n", what);
                return nullptr;
            }
            return argv[++i];
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else if (a == "--frames") {
            if (!(v = next("--frames"))) return false;
            o.frames = std::strtol(v, nullptr, 10);
        } else if (a == "--seconds") {
            if (!(v = next("--seconds"))) return false;
            o.seconds = std::strtod(v, nullptr);
        } else if (a == "--frame-time") {
            if (!(v = next("--frame-time"))) return false;
            o.frameTime = std::strtod(v, nullptr);
            if (!(o.frameTime > 0)) {
                std::fprintf(stderr, "quelmora: --frame-time must be above 0\n");
                return false;
            }
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--scene") {
            if (!(v = next("--scene"))) return false;
            o.scene = v;
        } else if (a == "--data") {
            if (!(v = next("--data"))) return false;
            o.data = v;
        } else if (a == "--cache") {
            if (!(v = next("--cache"))) return false;
            o.cache = v;
        } else if (a == "--config") {
            if (!(v = next("--config"))) return false;
            o.config = v;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else {
            std::fprintf(stderr, "quelmora: unknown option %s\n", a.c_str());
            Usage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 2;
    eng::Log::SetEcho(!o.quiet);
    if (!o.data.empty()) eng::AppFolders::SetDataFolder(o.data);
    if (!o.cache.empty()) eng::AppFolders::SetCacheFolder(o.cache);

    eng::AppConfig::Load(o.config);
    eng::Engine engine;
    std::string first = o.scene;
    if (first.empty()) {
        const eng::SceneInfo* s = eng::Scenes::Find(0);
        if (!s) {
            eng::Log::Info("quelmora: no scene is registered yet; running an empty world");
        } else {
            first = s->name;
        }
    }
    if (!first.empty() && !engine.LoadSceneNow(first)) return 1;

    long frames = o.frames >= 0 ? o.frames : static_cast<long>(o.seconds / o.frameTime + 0.5);
    auto last = std::chrono::steady_clock::now();
    long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        if (o.realtime) {
            auto due = last + std::chrono::duration<double>(o.frameTime);
            std::this_thread::sleep_until(due);
            auto now = std::chrono::steady_clock::now();
            engine.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        } else {
            engine.Step(o.frameTime);
        }
    }
    eng::Log::Info("quelmora: ran " + std::to_string(ran) + " frames" +
                   (engine.sceneName().empty() ? std::string() : " in " + engine.sceneName()) +
                   (engine.quitRequested() ? " (the app quit)" : ""));
    return 0;
}
