/*
 * Builds and tears down the surroundings of one test. The constructor resets shared app state
 * before it creates the engine; the destructor works backwards, and Run turns seconds into Step's
 * fixed frames.
 */
#include "support/TestWorld.h"

#include <atomic>
#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"

namespace qmtest {
namespace fs = std::filesystem;

TestWorld::TestWorld() {
    // With the process id, the counter keeps folders apart both within a process and between
    // parallel ones.
    static std::atomic<int> n{0};
    fs::path dir = fs::temp_directory_path() /
                   ("qm-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "cache");
    folder_ = dir.string();
    eng::Log::SetEcho(std::getenv("QM_TEST_LOG") != nullptr);
    log_ = std::make_unique<eng::LogCapture>();
    eng::AppFolders::SetDataFolder((dir / "data").string());
    eng::AppFolders::SetCacheFolder((dir / "cache").string());
    eng::Clock::Reset();
    eng::AppConfig::Clear();
    eng::Statics::ResetAll();
    engine_ = std::make_unique<eng::Engine>();
    engine_->OpenSettings((dir / "data" / "settings.db").string());
}

TestWorld::~TestWorld() {
    // The engine goes first, while its log capture and folders still exist.
    engine_.reset();
    log_.reset();
    eng::AppFolders::Reset();
    eng::Resources::SetRoot(QM_RESOURCE_DIR);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
}

void TestWorld::Run(double seconds) {
    // Rounds up: 0.1 s is 6.4 frames, so 7 run. The small slack stops rounding error from adding a
    // frame.
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-9));
    Step(frames);
}

}  // namespace qmtest
