// The program's head turns: a scripted turn moves each sensor in its own frame (the XR head pose, the
// phone's attitude and rotation rate, the sensor plug-in's angles), so the view follows it with every
// tracking type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

namespace {

struct HeadCase {
    int gyroType;
    const char* control;
};

void PrintTo(const HeadCase& c, std::ostream* os) { *os << "type " << c.gyroType << ", " << c.control; }

class RunnerHead : public testing::TestWithParam<HeadCase> {};

// The tracking object's last logged orientation.
bool LastHead(const eng::LogCapture& log, float& x, float& y, float& z) {
    bool found = false;
    for (const auto& line : log.Lines()) {
        auto at = line.find("Gyroscope at (");
        if (at == std::string::npos) continue;
        found = std::sscanf(line.c_str() + at, "Gyroscope at (%f, %f, %f)", &x, &y, &z) == 3;
    }
    return found;
}

float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

TEST_P(RunnerHead, AScriptedTurnTurnsTheViewWithEveryTrackingType) {
    const HeadCase c = GetParam();
    std::string data = testing::TempDir() + "quelmora-runner-head-" + std::to_string(c.gyroType) + "-" +
                       c.control + "-" + std::to_string(::getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    eng::Settings(data + "/settings.db").SetInt("GyroType", c.gyroType);
    std::string script = data + "/script.txt";
    std::ofstream(script) << "at 3.5 gyro 0 40 0 1\n";
    qm::RunOptions o;
    o.data = data;
    o.config = data + "/none.json";
    o.seconds = 5.5;
    o.fps = 20;
    o.quiet = true;
    o.control = c.control;
    o.scene = "SceneGeneralLR";
    o.script = script;

    eng::LogCapture log;
    qm::Runner run(o);
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.sceneLines().back(), "scene: SceneGeneralLR");
    float x = 0, y = 0, z = 0;
    ASSERT_TRUE(LastHead(log, x, y, z));
    EXPECT_LT(AngleGap(y, 40), 5.f) << "yaw " << y;
    EXPECT_LT(AngleGap(x, 0), 5.f) << "pitch " << x;
    EXPECT_LT(AngleGap(z, 0), 5.f) << "roll " << z;
    std::filesystem::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Types, RunnerHead,
                         // Controller mode: types 1 and 3 recentre when the scene starts, type 2 does
                         // not, and no gaze-mode recentre falls inside the turn.
                         testing::Values(HeadCase{1, "controller"}, HeadCase{2, "controller"},
                                         HeadCase{3, "controller"}),
                         [](const auto& info) {
                             return "Type" + std::to_string(info.param.gyroType) + "_" + info.param.control;
                         });

}  // namespace
