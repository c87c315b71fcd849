// A fresh world for one test: a new engine, temporary app folders and settings, the app's statics reset,
// the log captured (and kept off the terminal), and frame stepping with a fixed frame time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace qmtest {

class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so sums of frame times stay exact

    TestWorld();
    ~TestWorld();

    eng::Engine& engine() { return *engine_; }
    eng::LogCapture& log() { return *log_; }
    const std::string& folder() const { return folder_; }  // removed at the end

    // Runs frames of the fixed length.
    void Step(int frames = 1);
    // Runs frames until at least `seconds` of game time passed.
    void Run(double seconds);
    // Builds objects outside any scene builder, as a scene builder would (callbacks after the build).
    template <class F>
    void Build(F&& f) {
        engine_->BeginBuild();
        f();
        engine_->EndBuild();
    }

private:
    std::string folder_;
    std::unique_ptr<eng::LogCapture> log_;
    std::unique_ptr<eng::Engine> engine_;
};

// A test fixture holding a TestWorld.
class WorldTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace qmtest
