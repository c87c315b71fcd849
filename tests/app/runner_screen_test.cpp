// The program's screen size: --screen WxH is read and checked, and the eye viewports of the first
// content scene follow it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "platform/engine/Log.h"

namespace {

// The pointers in argv lead into args, this function's own copy, so they are valid just until it
// returns. The program name fills slot 0, as in a real command line.
bool Parse(std::vector<std::string> args, qm::RunOptions& o, std::string& error) {
    std::vector<char*> argv{const_cast<char*>("quelmora")};
    for (auto& s : args) argv.push_back(s.data());
    bool help = false;
    return qm::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, help, error);
}

TEST(RunnerScreen, ReadsWidthByHeightAndRefusesAnythingElse) {
    qm::RunOptions o;
    std::string error;
    EXPECT_EQ(o.screenWidth, 1920);
    EXPECT_EQ(o.screenHeight, 1080);
    ASSERT_TRUE(Parse({"--screen", "2400x1080"}, o, error)) << error;
    EXPECT_EQ(o.screenWidth, 2400);
    EXPECT_EQ(o.screenHeight, 1080);
    // One parse covers both ends of the range: 1 and 16384 are themselves allowed.
    ASSERT_TRUE(Parse({"--screen", "1x16384"}, o, error)) << error;

    // Each text breaks the form in its own way: a missing side, a zero, a sign, a third number, a
    // stray letter, one past the limit, a capital X, a leading space, a number too big for 32
    // bits.
    for (const char* bad : {"1920", "1920x", "x1080", "0x1080", "-5x10", "1920x1080x2", "19a0x1080", "16385x100",
                            "1920X1080", " 1920x1080", "99999999999x1"}) {
        SCOPED_TRACE(bad);
        // Fresh options for each case, since o already holds an accepted size and could not show
        // that the default survived.
        qm::RunOptions x;
        EXPECT_FALSE(Parse({"--screen", bad}, x, error));
        EXPECT_EQ(error, std::string("--screen takes WIDTHxHEIGHT in pixels (1 to 16384 each), not \"") + bad + "\"");
        EXPECT_EQ(x.screenWidth, 1920) << "a refused size leaves the default";
    }
    qm::RunOptions x;
    EXPECT_FALSE(Parse({"--screen"}, x, error));
    EXPECT_EQ(error, "--screen needs a value");
}

// A 2400 x 1080 screen (wider than two squares) keeps the separation at 1: two 1080 squares at x = 120
// and x = 1200.
TEST(RunnerScreen, TheEyeViewportsFollowTheScreen) {
    std::string data = testing::TempDir() + "quelmora-runner-screen-" + std::to_string(::getpid());
    std::filesystem::remove_all(data);
    qm::RunOptions o;
    o.data = data;
    o.cache = data + "/cache";
    o.config = data + "/none.json";
    o.seconds = 1.5;
    o.fps = 30;
    o.quiet = true;
    o.control = "touch";
    o.screenWidth = 2400;
    o.screenHeight = 1080;
    eng::LogCapture log;
    qm::Runner run(o);
    ASSERT_EQ(run.Run(), 0);
    // Gathered just for the failure message, to show which viewports were logged instead.
    std::string eyes;
    for (const auto& line : log.Lines())
        if (line.find("eyes:") != std::string::npos) eyes += line + "\n";
    // Two 1080 squares take 2160 of the 2400 pixels; the 240 left are split into 120 on each outer
    // side, so the right eye starts at 120 + 1080 = 1200.
    EXPECT_TRUE(log.Contains("(120, 0, 1080 x 1080)")) << eyes;
    EXPECT_TRUE(log.Contains("(1200, 0, 1080 x 1080)"));
    std::filesystem::remove_all(data);
}

}  // namespace
