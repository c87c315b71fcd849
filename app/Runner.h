// The program's runner: runs the app headless from the first scene at a fixed frame rate for a span of
// game time, plays a script of timed user actions, and prints the engine log and one line
// "scene: NAME" at every scene load.
//
// Script lines (blank lines and lines starting with '#' are skipped):
//   at SECONDS tap X Y            a finger down at pixel (X, Y) (from the bottom-left), up a frame later
//   at SECONDS double-tap X Y     two such taps 0.1 s apart
//   at SECONDS back               the back key, pressed and released
//   at SECONDS key NAME           any key by name ("Escape", "Space", "A", ...)
//   at SECONDS fire1 down|up      the controller button "Fire1"
//   at SECONDS axis NAME VALUE    holds an input axis ("Horizontal", "Vertical") at VALUE; 0 releases it
//   at SECONDS gyro X Y Z [T]     the gyroscope attitude as Euler angles in degrees; with T, turned
//                                 there from the current attitude over T seconds
//   at SECONDS gyro-rate X Y Z [T]  the gyroscope rotation rate in rad/s; with T, back to 0 after T s
//   at SECONDS pinch X Y FROM TO T  two fingers about (X, Y), FROM pixels apart, moving to TO apart over
//                                 T seconds, then lifted
//   at SECONDS drag X Y X2 Y2 T   one finger down at (X, Y), moved to (X2, Y2) over T seconds, then lifted
// A gyro action moves the head; the runner feeds it to every head sensor in that sensor's own frame
// (the XR head pose, the phone's attitude and, while a turn runs, its rotation rate, and the sensor
// plug-in's angles), so each tracking type sees the same turn. The head starts looking straight ahead.
// While a head turn or a timed rate runs (and half a second after), the runner logs the tracking
// object's orientation every quarter second ("head: ..."); at each scene load it logs the eye cameras'
// pixel rectangles ("eyes: ...").
// Actions run in the first frame whose game time has reached SECONDS, in file order.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/engine/Ref.h"

namespace qm {
class CanvasScene;
}

namespace qm {

struct RunOptions {
    double seconds = 20.0;
    double fps = 60.0;
    long frames = -1;  // overrides seconds when set
    bool realtime = false;
    std::string scene;    // content scene to switch to once start-up has reached "SceneGeneral"
    std::string data, cache, config;
    std::string locale;   // the phone's system language ("zh-CN", "en", "unknown")
    std::string control;  // "touch" or "controller": answers the control-method panel of a first run
    std::string script;   // file of timed actions
    std::string gallery;  // the phone storage root
    std::vector<std::string> picks;  // answers to the gallery's picks, in order ("cancel" = none)
    std::string permissions;         // granted, ask or denied: read permission of pictures and videos
    std::string screenshot;          // PNG of the composited screen, written at the end
    double shotEvery = 0;            // with shotDir: a numbered screenshot every this many seconds
    std::string shotDir;
    bool xrFail = false;             // the XR facility fails to initialise
    // Answers of the WeChat stand-in to the sign-in's attempts, in order: "cancel", "deny", "fail" or
    // an authorisation code.
    std::vector<std::string> wechat;
    std::string camera = "pattern";  // the camera's picture: pattern, none (no camera), or a picture or video file
    std::string cameraPermission = "granted";  // granted, allow (asked, allowed) or deny (asked, refused)
    int screenWidth = 1920, screenHeight = 1080;  // the phone's screen in pixels
    bool quiet = false;
};

struct ScriptAction {
    double at = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

inline constexpr double kMaxFps = 1000;

// The options' help text.
std::string Usage();
// Reads the command line; false with a message for a bad option. `help` is set for --help.
bool ParseOptions(int argc, char** argv, RunOptions& out, bool& help, std::string& error);
// Checks what the options name before a run: the scene exists, the screenshot's folder takes a file,
// the gallery folder exists, no pick is a folder. False with a message for the first that fails.
bool CheckOptions(const RunOptions& options, std::string& error);
// Reads a script; false with "line N: ..." for the first bad line.
bool ParseScript(const std::string& text, std::vector<ScriptAction>& out, std::string& error);

class Runner {
public:
    explicit Runner(RunOptions options);
    // Runs the app; the process exit status (0; 1 when start-up failed; 2, with a message on stderr and
    // before anything runs, when CheckOptions refuses the options or the script cannot be read).
    int Run();

    // Each "scene: NAME" line printed so far (tests read it).
    const std::vector<std::string>& sceneLines() const { return sceneLines_; }

private:
    void Apply(const ScriptAction& a);
    void AnswerControlPanel();
    void SwitchScene();
    void NoteScene();
    void StepMotion();
    void SetHead(const eng::Quaternion& q);
    void SetHeadRate(const eng::Quaternion& from, const eng::Quaternion& to, double frameSeconds);
    void TraceHead();
    void NoteWorldMenu();
    qm::CanvasScene* Hub();
    void NoteEyes();
    void StepPinch();
    void StepDrag();
    void ShotSeries();
    void Finish();

    // A head turn in progress (gyro ... T).
    struct Motion {
        bool active = false;
        double from = 0, to = 0;  // game seconds
        float start[3] = {}, end[3] = {};
    } turn_;
    eng::Quaternion head_ = eng::Quaternion::identity();  // the head, in the engine's frame
    bool turnRate_ = false;  // the gyroscope's rate is the turn's, to be ended when the turn is
    double rateUntil_ = -1;  // game seconds at which a timed rotation rate ends
    double traceUntil_ = -1, nextTrace_ = 0;
    struct Pinch {
        bool active = false;
        double from = 0, to = 0;
        float x = 0, y = 0, d0 = 0, d1 = 0;
    } pinch_;
    struct Drag {
        bool active = false;
        double start = 0, end = 0;
        eng::Vector2 from, to;
    } drag_;
    static constexpr int kDragFinger = 10;  // apart from the taps (0 to 7) and the pinch (8, 9)
    double nextShot_ = 0;
    int shotCount_ = 0;

    RunOptions o_;
    std::vector<ScriptAction> script_;
    std::size_t nextAction_ = 0;
    std::vector<std::string> sceneLines_;
    std::string lastScene_;
    double lastSceneTime_ = 0;
    bool controlAnswered_ = false;
    bool switched_ = false;
    bool sceneNoted_ = false;
    bool worldMenuOpen_ = false;
    eng::Ref<qm::CanvasScene> hub_;  // of the current scene  // a scene was loaded and its eye cameras are still to be logged
};

}  // namespace qm
