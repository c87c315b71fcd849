/*
 * Checks scripted runs of the program, from the text it is given to what a whole run logs. The
 * first tests feed scripts and command lines to the parsers and compare the values or the error
 * messages; one of them goes on to a runner, for options that parse but cannot work. The
 * end-to-end tests fill the options by hand, each in a data folder named after the process id, and
 * create the log capture before the runner. They judge a run by its exit status, its scene lines
 * and the captured log, and remove the folder at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Runner.h"
#include "platform/engine/Log.h"
#include "tests/support/ClipMaker.h"

namespace {

TEST(RunnerScript, ReadsEveryActionInTimeOrderKeepingFileOrderWithinASecond) {
    std::vector<qm::ScriptAction> a;
    std::string error;
    ASSERT_TRUE(qm::ParseScript("# a comment\n"
                                "at 2 back\n"
                                "\n"
                                "at 1.5 tap 100 200\r\n"
                                "at 2 key Space\n"
                                "at 0 double-tap 5 6\n"
                                "at 3 fire1 down\n"
                                "at 3.5 axis Horizontal 1\n"
                                "at 4 gyro 10 20 30\n"
                                "at 4 gyro-rate 0 1 0\n",
                                a, error))
        << error;
    // Ten lines of text give eight actions: the comment and the blank line produce none.
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a[0].verb, "double-tap");
    EXPECT_EQ(a[1].verb, "tap");
    // This line of the script ends in \r\n, so an exact "200" shows that the carriage return does
    // not stick to the last argument.
    EXPECT_EQ(a[1].args, (std::vector<std::string>{"100", "200"}));
    EXPECT_EQ(a[2].verb, "back");
    // Both actions at second 2 keep their file order, back before key, so the sort by time has to
    // be stable.
    EXPECT_EQ(a[3].verb, "key");
    // Skipped lines still count: comment 1, back 2, blank 3, tap 4, key 5. The number is therefore
    // the one an editor shows, whatever place the action has after sorting.
    EXPECT_EQ(a[3].line, 5);
    EXPECT_DOUBLE_EQ(a[5].at, 3.5);
}

TEST(RunnerScript, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 1 tap 1\n", "line 1: \"tap\" takes 2 argument(s)"},
        {"at 1 back\nat x back\n", "line 2: expected \"at SECONDS ACTION ...\""},
        {"at -1 back\n", "line 1: expected \"at SECONDS ACTION ...\""},
        {"at 1 jump\n", "line 1: unknown action \"jump\""},
        {"at 1 key Nope\n", "line 1: no key named \"Nope\""},
        {"at 1 fire1 sideways\n", "line 1: fire1 takes down or up"},
        {"at 1 tap 1 y\n", "line 1: \"y\" is not a number"},
        {"tap 1 2\n", "line 1: expected \"at SECONDS ACTION ...\""},
        {"at 1 drag 1 2 3 4\n", "line 1: \"drag\" takes 5 argument(s)"},
        {"at 1 drag 1 2 3 4 soon\n", "line 1: \"soon\" is not a number"},
    };
    for (const auto& c : cases) {
        // The list starts with one default action, so a size of 1 afterwards shows it was neither
        // cleared nor added to. The second case matters most here: its first line is good, and
        // must not reach the list when the next one fails.
        std::vector<qm::ScriptAction> a{{}};
        std::string error;
        EXPECT_FALSE(qm::ParseScript(c.text, a, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(a.size(), 1u) << "a failed parse leaves the old actions";
    }
}

TEST(RunnerOptions, ReadsValuesAndRefusesBadOnes) {
    auto parse = [](std::vector<std::string> args, qm::RunOptions& o, bool& help, std::string& error) {
        std::vector<char*> argv{const_cast<char*>("quelmora")};
        for (auto& s : args) argv.push_back(s.data());
        return qm::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, help, error);
    };
    qm::RunOptions o;
    bool help = false;
    std::string error;
    ASSERT_TRUE(parse({"--seconds", "3", "--fps", "30", "--control", "controller", "--locale", "en",
                       "--scene", "SceneGeneralLR", "--wechat", "cancel", "--wechat", "0a1B"},
                      o, help, error));
    EXPECT_DOUBLE_EQ(o.seconds, 3);
    EXPECT_DOUBLE_EQ(o.fps, 30);
    EXPECT_EQ(o.control, "controller");
    EXPECT_EQ(o.locale, "en");
    EXPECT_EQ(o.scene, "SceneGeneralLR");
    // A repeated --wechat adds to the list in the order given instead of replacing the earlier
    // value.
    EXPECT_EQ(o.wechat, (std::vector<std::string>{"cancel", "0a1B"}));
    EXPECT_FALSE(help);

    // Besides bad values this covers a flag with its value missing, an unknown flag, and an empty
    // value, which differs from a missing one.
    for (auto bad : std::vector<std::vector<std::string>>{
             {"--fps", "0"}, {"--seconds", "abc"}, {"--control", "mouse"}, {"--scene"}, {"--bogus"},
             {"--wechat", "state,code"}, {"--wechat", ""}}) {
        qm::RunOptions x;
        EXPECT_FALSE(parse(bad, x, help, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
    // Asking for help is a successful parse; the help flag alone tells the caller about it.
    ASSERT_TRUE(parse({"--help"}, o, help, error));
    EXPECT_TRUE(help);
}

// Options that name what cannot work end the program with status 2 and a message before anything runs.
TEST(RunnerOptions, RefusesWhatCannotWorkBeforeTheRun) {
    const std::string dir = testing::TempDir() + "quelmora-options-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    // One byte is enough, because these cases turn on whether a path is a file or a folder and the
    // clip is not played.
    std::ofstream(dir + "/clip.mp4") << "x";
    auto parse = [](std::vector<std::string> args, qm::RunOptions& o, std::string& error) {
        std::vector<char*> argv{const_cast<char*>("quelmora")};
        for (auto& s : args) argv.push_back(s.data());
        bool help = false;
        return qm::ParseOptions(static_cast<int>(argv.size()), argv.data(), o, help, error);
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;  // empty: accepted
    };
    // In the --pick case the first pick is a good file, so the error has to come from checking the
    // later one too. The last case joins valid options, with --fps exactly at its limit of 1000.
    const std::vector<Case> cases = {
        {{"--scene", "SceneNowhere"}, "--scene: no scene named \"SceneNowhere\" (there are: StartScene, "},
        {{"--screenshot", dir + "/missing/shot.png"}, "--screenshot: no folder " + dir + "/missing to write into"},
        {{"--screenshot", dir}, "--screenshot: " + dir + " is a folder, not a file"},
        {{"--gallery", dir + "/nope"}, "--gallery: no folder " + dir + "/nope"},
        {{"--gallery", dir + "/clip.mp4"}, "--gallery: no folder " + dir + "/clip.mp4"},
        {{"--pick", dir + "/clip.mp4", "--pick", dir}, "--pick: " + dir + " is a folder; a pick answers with a file"},
        {{"--frames", "1.5"}, "--frames needs a whole number above 0, not \"1.5\""},
        {{"--frames", "0"}, "--frames needs a whole number above 0, not \"0\""},
        {{"--frames", "2x"}, "--frames needs a whole number above 0, not \"2x\""},
        {{"--fps", "1000.5"}, "--fps takes at most 1000 frames a second, not \"1000.5\""},
        {{"--fps", "1e9"}, "--fps takes at most 1000 frames a second, not \"1e9\""},
        {{"--scene", "SceneGeneralLR", "--screenshot", dir + "/shot.png", "--gallery", dir, "--pick", "cancel",
          "--pick", dir + "/clip.mp4", "--fps", "1000", "--frames", "3"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        qm::RunOptions o;
        o.data = dir + "/data";
        o.quiet = true;
        std::string error;
        // A refusal can come at two stages. When parsing already fails, the message must match in
        // full and there is nothing to run; otherwise the runner has to refuse below.
        if (!parse(c.args, o, error)) {
            EXPECT_EQ(error, c.message);  // main prints it and ends with 2
            continue;
        }
        // The accepted options go through the check alone, as running them would start the whole
        // program.
        if (c.message.empty()) {
            EXPECT_TRUE(qm::CheckOptions(o, error)) << error;
            continue;
        }
        // Capturing starts before the runner is built, so a message printed by its constructor
        // would be caught as well.
        testing::internal::CaptureStderr();
        qm::Runner run(o);
        EXPECT_EQ(run.Run(), 2);
        const std::string printed = testing::internal::GetCapturedStderr();
        // rfind with position 0 tests for a prefix. The expected scene message stops inside the
        // list of scene names, so the test need not change when a scene is added further on.
        EXPECT_EQ(printed.rfind("quelmora: " + c.message, 0), 0u) << printed;
        EXPECT_TRUE(run.sceneLines().empty()) << "the run started";
        // Nothing in this test creates the data folder, so finding it would mean that the run got
        // past the check.
        EXPECT_FALSE(std::filesystem::exists(dir + "/data")) << "the run started";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// The program end to end: a first run answers the control-method panel and reaches the flat scene; a
// second run on the same data folder goes there straight away.
TEST(RunnerRun, FirstRunAsksForTheControlMethodLaterRunsDoNot) {
    std::string data = testing::TempDir() + "quelmora-runner-" + std::to_string(::getpid());
    // An answer saved by an earlier process with the same id would keep the panel from showing in
    // the first run.
    std::filesystem::remove_all(data);
    qm::RunOptions o;
    o.data = data;
    o.cache = data + "/cache";
    o.config = data + "/none.json";
    o.seconds = 3;
    o.quiet = true;
    o.control = "controller";

    eng::LogCapture first;
    qm::Runner run1(o);
    ASSERT_EQ(run1.Run(), 0);
    EXPECT_EQ(run1.sceneLines(), (std::vector<std::string>{"scene: StartScene", "scene: SceneGeneral"}));
    EXPECT_TRUE(first.Contains("runner: answered the control-method panel with controller"));

    // A capture of its own is needed because the first one holds the panel line that must be
    // absent here.
    eng::LogCapture second;
    // Same options, same folder: just what the first run left on disk can make this run differ.
    qm::Runner run2(o);
    ASSERT_EQ(run2.Run(), 0);
    EXPECT_EQ(run2.sceneLines(), (std::vector<std::string>{"scene: StartScene", "scene: SceneGeneral"}));
    EXPECT_FALSE(second.Contains("runner: answered the control-method panel"));
    std::filesystem::remove_all(data);
}

}  // namespace

namespace {

// The stereo scene through the program: a scripted head turn moves the tracking object, the eye
// cameras' viewports are logged, and the headset button opens the in-view menu.
TEST(RunnerRun, StereoSceneFollowsTheHeadAndTheHeadsetButton) {
    std::string data = testing::TempDir() + "quelmora-runner-lr-" + std::to_string(::getpid());
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::string script = data + "/script.txt";
    // The stream is a temporary, closed at the end of this statement, so the script is fully
    // written before the runner reads it.
    std::ofstream(script) << "at 2 gyro 0 40 0 1\n"
                             "at 3.5 fire1 down\n"
                             "at 3.6 fire1 up\n";
    qm::RunOptions o;
    o.data = data;
    o.config = data + "/none.json";
    o.seconds = 4.5;
    o.fps = 30;
    o.quiet = true;
    o.control = "touch";
    o.scene = "SceneGeneralLR";
    o.script = script;

    eng::LogCapture log;
    qm::Runner run(o);
    ASSERT_EQ(run.Run(), 0);
    EXPECT_EQ(run.sceneLines().back(), "scene: SceneGeneralLR");
    // The default 1920 x 1080 screen gives each eye half the width, 960. A 960 square leaves 120
    // rows free, 60 below and 60 above.
    EXPECT_TRUE(log.Contains("eyes: LeftEye (0, 60, 960 x 960) RightEye (960, 60, 960 x 960)"));
    EXPECT_TRUE(log.Contains("Gyroscope at (0.0, 0.0, 0.0)"));
    // The view turns toward yaw 40 with the head (the driver smooths, so it ends close to it).
    float lastYaw = -1;
    // Each match overwrites the last, so the final logged angle remains. The text after the first
    // comma is the second number: "(0.0, 38.5, 0.0)" gives 38.5, as stof stops at the next comma.
    // With no match, lastYaw stays -1 and the check below fails.
    for (const auto& line : log.Lines()) {
        auto at = line.find("Gyroscope at (");
        if (at != std::string::npos) lastYaw = std::stof(line.substr(line.find(", ", at) + 2));
    }
    EXPECT_GT(lastYaw, 35.f);
    EXPECT_LT(lastYaw, 41.f);
    EXPECT_TRUE(log.Contains("runner: the world menu is open"));
    std::filesystem::remove_all(data);
}

}  // namespace

namespace {

// A scripted one-finger drag reaches the playback panel as a person's would: dragged sideways over
// the playing video, it scrubs (0.1 s per pixel), so the video ends far beyond where playing alone
// would have brought it.
TEST(RunnerRun, ADragAcrossThePlayingVideoScrubsIt) {
    std::string data = testing::TempDir() + "quelmora-runner-drag-" + std::to_string(::getpid());
    std::filesystem::remove_all(data);
    std::string camera = data + "/phone/storage/emulated/0/DCIM/Camera";
    std::filesystem::create_directories(camera);
    qmtest::ClipSpec clip;
    // About 2 s played plus 6 s scrubbed comes to 8 s, so the clip is long enough that its end
    // does not cut the drag short.
    clip.frames = 300;  // 10 s
    // MakeClip returns an error text, and an empty one means success.
    ASSERT_EQ(qmtest::MakeClip(camera + "/clip.mp4", clip), "");
    std::string script = data + "/script.txt";
    std::ofstream(script) << "at 2 double-tap 960 540\n"
                             "at 3 tap 420 150\n"
                             "at 4 drag 600 540 660 540 0.3\n";
    qm::RunOptions o;
    o.data = data;
    o.config = data + "/none.json";
    // The drag starts at 4 and lasts 0.3 s, which leaves time for the new position to be logged
    // before the run ends.
    o.seconds = 5;
    o.fps = 30;
    o.quiet = true;
    o.control = "touch";
    o.script = script;
    o.gallery = data + "/phone";
    o.permissions = "granted";
    o.picks = {camera + "/clip.mp4"};

    eng::LogCapture log;
    qm::Runner run(o);
    ASSERT_EQ(run.Run(), 0);
    double position = -1;
    // The searched text is 15 characters long, so at + 15 is the start of the word after it. The
    // number is read after the space that ends that word, and the last matching line wins.
    for (const auto& line : log.Lines()) {
        auto at = line.find("clip.mp4 video ");
        if (at != std::string::npos) position = std::stod(line.substr(line.find(' ', at + 15) + 1));
    }
    EXPECT_GT(position, 5.0) << "playing alone reaches about 2 s; the 60-pixel drag adds 6 s";
    std::filesystem::remove_all(data);
}

}  // namespace
