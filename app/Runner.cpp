/*
 * Turns command-line options and an optional timed script into one run of the app with simulated
 * device services. Run checks the options, parses the script, sets up the services, loads the
 * first scene and then drives the frame loop. Script actions that are due, and head motion, go in
 * before the engine steps; pinch and drag movement, logging and screenshots follow the step, so
 * touch movement is seen by the frame after. Longer gestures are kept as small records that Apply
 * starts and the Step methods advance by game time. The helpers reach the engine through
 * Engine::Current(), so they need the engine that Run holds.
 */
#include "app/Runner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <unistd.h>

#include "media/playback/EventPanelBase.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"
#include "platform/device/Gallery.h"
#include "platform/device/Permission.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "shell/CanvasScene.h"
#include "vrview/CanvasWorld.h"
#include "vrview/gyroscope_Acc.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/WebCamTexture.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Compositor.h"
#include "platform/render/Image.h"
#include "platform/render/ScreenCapture.h"
#include "platform/ui/RawImage.h"

namespace qm {
namespace {

// The whole text has to be a number: strtod stops at the first character it can't use, so "12x" is
// refused, and isfinite refuses "inf", "nan" and an overflow such as "1e999". The empty text needs
// its own test because strtod would leave end at the terminator and it would pass as 0. A refused
// text may still have changed out.
bool ToDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// "WxH" with both sides from 1 to the largest image side; a refused text leaves w and h as they were.
bool ToScreenSize(const std::string& s, int& w, int& h) {
    // The split is at the first x. "1920x1080x2" is refused because its second half, "1080x2", is
    // not read to the end.
    const std::size_t x = s.find('x');
    if (x == std::string::npos) return false;
    auto side = [](const std::string& t, int& out) {
        // from_chars skips no leading spaces, and the end test refuses trailing ones. A minus sign
        // does parse, so the lower bound of 1 is what refuses "-5".
        const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && end == t.data() + t.size() && out >= 1 && out <= eng::Image::kMaxSide;
    };
    // Both sides are read into locals first, so "800xabc" cannot change w and leave h behind.
    int sw = 0, sh = 0;
    if (!side(s.substr(0, x), sw) || !side(s.substr(x + 1), sh)) return false;
    w = sw;
    h = sh;
    return true;
}

// Arguments each verb takes; -1 for "checked by the verb itself".
int Arity(const std::string& verb) {
    if (verb == "tap" || verb == "double-tap") return 2;
    if (verb == "back") return 0;
    if (verb == "key" || verb == "fire1") return 1;
    if (verb == "axis") return 2;
    // The count here is the one without a span; ParseScript lets the fourth argument through on
    // its own.
    if (verb == "gyro" || verb == "gyro-rate") return 3;  // or 4 with a span
    if (verb == "pinch" || verb == "drag") return 5;
    // ParseScript reports a negative count as an unknown action, so a new verb needs an entry here
    // before a script can use it.
    return -1;
}

// The part before the first '-' picks the language, so "en-US" and "en" give the same answer.
// Chinese needs the whole code: zh-TW and zh-HK are Traditional, while plain "zh" and "zh-CN" are
// Simplified. The comparison is case-sensitive, and a code not listed here gives Unknown.
eng::SystemLanguage LanguageOf(const std::string& code) {
    if (code == "unknown" || code.empty()) return eng::SystemLanguage::Unknown;
    std::string lang = code.substr(0, code.find('-'));
    if (lang == "zh") return code == "zh-TW" || code == "zh-HK" ? eng::SystemLanguage::ChineseTraditional
                                                                 : eng::SystemLanguage::ChineseSimplified;
    if (lang == "en") return eng::SystemLanguage::English;
    if (lang == "ja") return eng::SystemLanguage::Japanese;
    if (lang == "ko") return eng::SystemLanguage::Korean;
    if (lang == "de") return eng::SystemLanguage::German;
    if (lang == "fr") return eng::SystemLanguage::French;
    if (lang == "es") return eng::SystemLanguage::Spanish;
    if (lang == "ru") return eng::SystemLanguage::Russian;
    return eng::SystemLanguage::Unknown;
}

}  // namespace

// The limits, defaults and verbs in this text are typed by hand. A change to kMaxFps, to a default
// in RunOptions or to the verbs in Arity has to be repeated here.
std::string Usage() {
    return "usage: quelmora [options]\n"
           "  --seconds S         game time to run (default 20)\n"
           "  --fps N             fixed frame rate, at most 1000 (default 60)\n"
           "  --frames N          run N frames (a whole number) instead of --seconds\n"
           "  --realtime          pace frames by the wall clock\n"
           "  --locale CODE       the phone's system language: zh-CN (default), en, unknown, ...\n"
           "  --control MODE      touch or controller: answers the control-method panel of a first run\n"
           "  --scene NAME        after start-up, switch to this content scene (e.g. SceneGeneralLR)\n"
           "  --gallery DIR       the phone's storage root (DIR/storage/emulated/0/...)\n"
           "  --pick PATH         answer the next gallery pick with PATH (repeatable; \"cancel\" cancels)\n"
           "  --permissions P     granted, ask or denied: read permission for pictures and videos\n"
           "  --screenshot FILE   at the end, a PNG of the screen as the phone shows it\n"
           "  --screenshot-every S DIR  a numbered screenshot (DIR/0001.png ...) every S seconds\n"
           "  --screen WxH        the phone's screen in pixels (default 1920x1080)\n"
           "  --xr-fail           the XR facility fails to initialise\n"
           "  --wechat ANSWER     the WeChat app's answer to the next WeChat sign-in (repeatable): cancel,\n"
           "                      deny, fail, or an authorisation code, sent back with the attempt's state\n"
           "  --camera SOURCE     the phone camera's picture: pattern (moving, default), none (no camera),\n"
           "                      or a picture or video file\n"
           "  --camera-permission P  granted (default), allow or deny: the answer when the camera is asked for\n"
           "  --script FILE       timed user actions, one a line: at SECONDS tap X Y | double-tap X Y |\n"
           "                      back | key NAME | fire1 down|up | axis NAME VALUE |\n"
           "                      gyro X Y Z [SPAN] | gyro-rate X Y Z [SPAN] | pinch X Y FROM TO SPAN |\n"
           "                      drag X Y X2 Y2 SPAN\n"
           "  --data DIR          the app's data folder (settings, favourites)\n"
           "  --cache DIR         the app's cache folder\n"
           "  --config FILE       the configuration file (else $QUELMORA_CONFIG, else DATA/quelmora.json)\n"
           "  --quiet             do not print the engine log\n"
           "  --help              this text\n";
}

// Values go straight into o, so after a failure the options before the bad one are already stored.
// A repeated option replaces its earlier value, except --pick and --wechat, which add to their
// lists in the order given. Checks that need the registered scenes or the output folders are left
// to CheckOptions.
bool ParseOptions(int argc, char** argv, RunOptions& o, bool& help, std::string& error) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Taking a value moves i on, so the loop's own increment then passes over it. The next
        // argument is taken as it stands, even when it starts with "--": "--scene --quiet" asks
        // for a scene called "--quiet".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Help ends the parsing with success, so arguments after it are not looked at, not
            // even unknown ones.
            help = true;
            return true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long n = 0;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            // Reading up to the end refuses "2.5" and "1e3", which would otherwise pass as 2 and
            // 1.
            if (ec != std::errc() || end != v.data() + v.size() || n <= 0) {
                error = "--frames needs a whole number above 0, not \"" + v + "\"";
                return false;
            }
            // A frame count of 0 or more takes the place of --seconds in Run, whichever of the two
            // options came first.
            o.frames = n;
        } else if (a == "--seconds" || a == "--fps") {
            double d = 0;
            if (!value(v)) return false;
            // Zero must not get through: Run divides 1 by the frame rate to get the frame time.
            if (!ToDouble(v, d) || d <= 0) {
                error = a + " needs a number above 0, not \"" + v + "\"";
                return false;
            }
            if (a == "--fps" && d > kMaxFps) {
                error = "--fps takes at most " + std::to_string(int(kMaxFps)) + " frames a second, not \"" + v + "\"";
                return false;
            }
            if (a == "--seconds") o.seconds = d;
            else o.fps = d;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--control") {
            if (!value(o.control)) return false;
            if (o.control != "touch" && o.control != "controller") {
                error = "--control takes touch or controller, not \"" + o.control + "\"";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(o.scene)) return false;
        } else if (a == "--locale") {
            if (!value(o.locale)) return false;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--gallery") {
            if (!value(o.gallery)) return false;
        } else if (a == "--pick") {
            if (!value(v)) return false;
            o.picks.push_back(v);
        } else if (a == "--permissions") {
            if (!value(o.permissions)) return false;
            if (o.permissions != "granted" && o.permissions != "ask" && o.permissions != "denied") {
                error = "--permissions takes granted, ask or denied, not \"" + o.permissions + "\"";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--screenshot-every") {
            // This option takes two values, the interval and then the folder. The interval is
            // checked before the folder is taken, so a bad number is reported ahead of a missing
            // folder.
            double d = 0;
            if (!value(v)) return false;
            if (!ToDouble(v, d) || d <= 0) {
                error = "--screenshot-every needs seconds above 0, not \"" + v + "\"";
                return false;
            }
            o.shotEvery = d;
            if (!value(o.shotDir)) return false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            if (!ToScreenSize(v, o.screenWidth, o.screenHeight)) {
                error = "--screen takes WIDTHxHEIGHT in pixels (1 to " + std::to_string(eng::Image::kMaxSide) +
                        " each), not \"" + v + "\"";
                return false;
            }
        } else if (a == "--xr-fail") {
            o.xrFail = true;
        } else if (a == "--wechat") {
            if (!value(v)) return false;
            // Run puts a comma between the state and the code when it queues the answer, so a
            // comma inside the code would add a second separator.
            if (v.empty() || v.find(',') != std::string::npos) {
                error = "--wechat takes cancel, deny, fail or an authorisation code without \",\", not \"" + v + "\"";
                return false;
            }
            o.wechat.push_back(v);
        } else if (a == "--camera") {
            if (!value(o.camera)) return false;
            // With an error code the file test does not throw; a path that can't be examined
            // counts as no file. The words pattern and none win over files of the same name, which
            // can still be given as "./pattern".
            std::error_code ec;
            if (o.camera != "pattern" && o.camera != "none" && !std::filesystem::is_regular_file(o.camera, ec)) {
                error = "--camera takes pattern, none or a picture or video file, not \"" + o.camera + "\"";
                return false;
            }
        } else if (a == "--camera-permission") {
            if (!value(o.cameraPermission)) return false;
            if (o.cameraPermission != "granted" && o.cameraPermission != "allow" && o.cameraPermission != "deny") {
                error = "--camera-permission takes granted, allow or deny, not \"" + o.cameraPermission + "\"";
                return false;
            }
        } else if (a == "--data") {
            if (!value(o.data)) return false;
        } else if (a == "--cache") {
            if (!value(o.cache)) return false;
        } else if (a == "--config") {
            if (!value(o.config)) return false;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// Lines are collected in a local list that replaces out once the whole text has passed, so a
// failure leaves out as it was. Parsing stops at the first bad line. Arguments are checked here
// because Apply converts them later without looking for errors.
bool ParseScript(const std::string& text, std::vector<ScriptAction>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int n = 0;
    std::vector<ScriptAction> actions;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number in messages matches
        // the line in the file.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(n) + ": " + why;
            return false;
        };
        ScriptAction a;
        a.line = n;
        // The size test comes first and guards w[1] and w[2]. The verb is the third word, so an
        // action without arguments, "at 3 back", has exactly the three words needed.
        if (w.size() < 3 || w[0] != "at" || !ToDouble(w[1], a.at) || a.at < 0)
            return fail("expected \"at SECONDS ACTION ...\"");
        a.verb = w[2];
        a.args.assign(w.begin() + 3, w.end());
        int arity = Arity(a.verb);
        if (arity < 0) return fail("unknown action \"" + a.verb + "\"");
        // The optional span: "at 2 gyro 0 90 0 1.5" has four arguments against an arity of 3 and
        // passes, while a fourth argument to another verb does not excuse a wrong count.
        bool span = (a.verb == "gyro" || a.verb == "gyro-rate") && a.args.size() == 4;
        if (static_cast<int>(a.args.size()) != arity && !span)
            return fail("\"" + a.verb + "\" takes " + std::to_string(arity) + " argument(s)");
        double d = 0;
        if (a.verb == "tap" || a.verb == "double-tap" || a.verb == "gyro" || a.verb == "gyro-rate" ||
            a.verb == "pinch" || a.verb == "drag") {
            for (auto& s : a.args)
                if (!ToDouble(s, d)) return fail("\"" + s + "\" is not a number");
        } else if (a.verb == "axis") {
            if (!ToDouble(a.args[1], d)) return fail("\"" + a.args[1] + "\" is not a number");
        } else if (a.verb == "fire1") {
            if (a.args[0] != "down" && a.args[0] != "up") return fail("fire1 takes down or up");
        } else if (a.verb == "key") {
            // Apply dereferences the result of the same lookup without a test, so an unknown key
            // name has to be stopped here.
            if (!eng::ParseKeyCode(a.args[0])) return fail("no key named \"" + a.args[0] + "\"");
        }
        actions.push_back(std::move(a));
    }
    // Stable: actions of the same second keep their file order.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.at < y.at; });
    out = std::move(actions);
    return true;
}

// Checks what can be known before the engine exists, so a mistyped name ends the run at once and
// not after minutes of game time. The error text must be empty on entry, because the screenshot
// part tells success from failure by whether it is still empty.
bool CheckOptions(const RunOptions& o, std::string& error) {
    namespace fs = std::filesystem;
    // The file tests below use the overloads with an error code: a path that can't be examined
    // gives false instead of an exception.
    std::error_code ec;
    if (!o.scene.empty() && !eng::Scenes::Find(o.scene)) {
        std::string names;
        for (const auto& n : eng::Scenes::Names()) names += (names.empty() ? "" : ", ") + n;
        error = "--scene: no scene named \"" + o.scene + "\" (there are: " + names + ")";
        return false;
    }
    if (!o.screenshot.empty()) {
        const fs::path shot(o.screenshot);
        // A bare name such as "end.png" has an empty parent path, and the folder tests need a real
        // path, so "." stands for the current folder.
        const fs::path folder = shot.parent_path().empty() ? fs::path(".") : shot.parent_path();
        // The tests run from the most specific message to the least. A new file needs a writable
        // folder; a file that is already there must be writable too.
        if (fs::is_directory(shot, ec)) error = "--screenshot: " + o.screenshot + " is a folder, not a file";
        else if (!fs::is_directory(folder, ec)) error = "--screenshot: no folder " + folder.string() + " to write into";
        else if (::access(folder.c_str(), W_OK) != 0 || (fs::exists(shot, ec) && ::access(shot.c_str(), W_OK) != 0))
            error = "--screenshot: " + o.screenshot + " cannot be written";
        if (!error.empty()) return false;
    }
    if (!o.gallery.empty() && !fs::is_directory(o.gallery, ec)) {
        error = "--gallery: no folder " + o.gallery;
        return false;
    }
    // A folder is refused, but a path that does not exist passes this test and is queued like the
    // rest.
    for (const auto& p : o.picks)
        if (p != "cancel" && fs::is_directory(p, ec)) {
            error = "--pick: " + p + " is a folder; a pick answers with a file";
            return false;
        }
    return true;
}

Runner::Runner(RunOptions options) : o_(std::move(options)) {}

// Carries out one script action when its time has come. Taps, keys and buttons are handed to the
// input service here; gyro with a span, pinch and drag set up a record that StepMotion, StepPinch
// or StepDrag then moves along frame by frame. A new gesture of the same kind overwrites the
// record of one still running.
void Runner::Apply(const ScriptAction& a) {
    eng::InputService* input = &eng::Engine::Current().Service<eng::InputService>();
    auto num = [&](std::size_t i) { return static_cast<float>(std::strtod(a.args[i].c_str(), nullptr)); };
    // A finger of its own per tap, so taps in a row never collide with one still lifting.
    static int finger = 0;
    if (a.verb == "tap" || a.verb == "double-tap") {
        eng::Vector2 at{num(0), num(1)};
        // Taps go round the ids 0 to 7, which keeps them clear of 8 and 9, the two fingers of a
        // pinch.
        int id = finger++ % 8;
        input->BeginTouch(id, at);
        input->EndTouch(id);
        if (a.verb == "double-tap") {
            // About 0.1 s between the taps, counted in frames and less one: at 60 fps 6 - 1 = 5
            // idle frames. At 10 fps the sum would be 0, so the lower bound keeps one idle frame
            // between the two touches.
            int gap = std::max(1, static_cast<int>(std::lround(0.1 * o_.fps)) - 1);
            int second = finger++ % 8;
            input->QueueIdleFrames(gap);
            // The queued step runs after Apply has returned, so it takes its finger id and
            // position by value and not from the action's arguments.
            input->QueueStep([input, second, at] {
                input->BeginTouch(second, at);
                input->EndTouch(second);
            });
        }
    } else if (a.verb == "back") {
        input->TapKey(eng::KeyCode::Escape);
    } else if (a.verb == "key") {
        input->TapKey(*eng::ParseKeyCode(a.args[0]));
    } else if (a.verb == "fire1") {
        if (a.args[0] == "down") input->PressButton("Fire1");
        else input->ReleaseButton("Fire1");
    } else if (a.verb == "axis") {
        float v = num(1);
        // A value of 0 gives up the scripted axis instead of setting it to 0.
        if (v == 0.f) input->ClearAxis(a.args[0]);
        else input->SetAxis(a.args[0], v);
    } else if (a.verb == "gyro") {
        double now = eng::Engine::Current().gameTime() / 1e6;
        if (a.args.size() == 4 && num(3) > 0) {
            // The turn starts from where the head is now, so a gyro action during another turn
            // carries on from the pose reached. A span of 0 or less falls to the jump below, which
            // also keeps StepMotion from dividing by a zero length.
            eng::Vector3 e = head_.eulerAngles();
            turn_ = {true, now, now + num(3), {e.x, e.y, e.z}, {num(0), num(1), num(2)}};
            // Tracing goes on for half a second past the turn, so the log also shows where the
            // head comes to rest.
            traceUntil_ = now + num(3) + 0.5;
        } else {
            // Without this a running turn would overwrite the new pose in the StepMotion call that
            // follows in the same frame.
            turn_.active = false;
            SetHead(eng::Quaternion::Euler(num(0), num(1), num(2)));
        }
    } else if (a.verb == "gyro-rate") {
        input->SetGyroRotationRate(eng::Vector3{num(0), num(1), num(2)});
        // -1 means no end time: the timed reset in StepMotion then leaves the rate alone. With a
        // span of 2 given at 5 s, the rate is set back to zero at 7 s.
        rateUntil_ = a.args.size() == 4 ? eng::Engine::Current().gameTime() / 1e6 + num(3) : -1;
        if (rateUntil_ >= 0) traceUntil_ = rateUntil_ + 0.5;
    } else if (a.verb == "pinch") {
        double now = eng::Engine::Current().gameTime() / 1e6;
        // The 0.05 s minimum keeps the length StepPinch divides by above zero. The fingers lie
        // level on both sides of the centre: "pinch 960 540 200 600 1" puts them down at x 860 and
        // 1060, and they end at 660 and 1260.
        pinch_ = {true, now, now + std::max(0.05f, num(4)), num(0), num(1), num(2), num(3)};
        input->BeginTouch(8, {pinch_.x - pinch_.d0 / 2, pinch_.y});
        input->BeginTouch(9, {pinch_.x + pinch_.d0 / 2, pinch_.y});
    } else if (a.verb == "drag") {
        double now = eng::Engine::Current().gameTime() / 1e6;
        // The same 0.05 s minimum as for the pinch, since StepDrag divides by this length.
        drag_ = {true, now, now + std::max(0.05f, num(4)), {num(0), num(1)}, {num(2), num(3)}};
        input->BeginTouch(kDragFinger, drag_.from);
    }
    eng::Log::Info("script: line " + std::to_string(a.line) + ": " + a.verb);
}

// The first run asks for the control method; the runner answers as a person would: it picks the
// option's mark and presses Done.
void Runner::AnswerControlPanel() {
    // Run calls this after each step, and it does nothing until the panel turns up. The flag is
    // set before the messages go out, so one panel is answered once, even if it stays findable for
    // some frames. The choice has to be sent before OnDone.
    if (controlAnswered_ || o_.control.empty()) return;
    eng::Object* panel = eng::Object::Find("OperateSetting(Clone)");
    if (!panel) return;
    controlAnswered_ = true;
    panel->SendMessage(o_.control == "controller" ? "OnChooseController" : "OnChooseGaze");
    panel->SendMessage("OnDone");
    eng::Log::Info("runner: answered the control-method panel with " + o_.control);
}

void Runner::SwitchScene() {
    if (switched_ || o_.scene.empty()) return;
    auto& engine = eng::Engine::Current();
    // Scene times are in microseconds, so the switch waits until SceneGeneral has run for one
    // second.
    if (engine.sceneName() != "SceneGeneral" || engine.sceneTime() < 1000000) return;
    // Set before the load is tried, so a failed or slow switch is not started again on the next
    // frame.
    switched_ = true;
    if (!eng::Scenes::Find(o_.scene)) {
        eng::Log::Error("runner: no scene named \"" + o_.scene + "\"");
        return;
    }
    // With a hub in the scene the request goes through its own OnLoadScenes handler, the app's
    // path; the direct load is for a scene without one.
    if (qm::CanvasScene* hub = Hub()) hub->gameObject()->SendMessage("OnLoadScenes", o_.scene);
    else eng::SceneManager::LoadScene(o_.scene);
}

// The head's orientation in the engine's frame, fed to each sensor in that sensor's own frame: the XR
// head pose takes it as it is; the phone's attitude is right-handed and identity with the phone lying
// flat, so a head looking ahead is the phone held upright (the type-1 driver mirrors x and y and turns
// by 90 degrees about x); the sensor plug-in answers angles (a0, a1, a2) that the type-3 driver reads
// as Euler angles (a2 + 90, a0, a1).
void Runner::SetHead(const eng::Quaternion& q) {
    auto& engine = eng::Engine::Current();
    // Kept as the start of the next turn and as the "before" pose for the rotation rate.
    head_ = q;
    const eng::Quaternion mirrored(-q.x, -q.y, q.z, q.w);
    engine.Service<eng::InputService>().SetGyroAttitude(eng::Quaternion::AngleAxis(90.f, {1, 0, 0}) * mirrored);
    engine.Service<eng::XRFacilityService>().SetHeadRotation(q);
    // The angles are arranged to undo what the type-3 driver does. Looking straight ahead, e is
    // (0, 0, 0) and the answer is {0, 0, -90}; the driver reads (-90 + 90, 0, 0), which is
    // straight ahead again.
    const eng::Vector3 e = q.eulerAngles();
    engine.Service<eng::AndroidBridgeService>().SetAnswer(
        qm::gyroscope_Acc::kPluginClass, "GetValue", eng::JavaAnswer::Returns(std::vector<float>{e.y, e.z, e.x - 90.f}));
}

// The rotation rate of a head moving from `from` to `to` in one frame, as the drivers integrate it: a
// rate of 1 (rad/s) held for 0.016 s turns the view by 1 degree, about (-x, -y, z) of the view's frame.
void Runner::SetHeadRate(const eng::Quaternion& from, const eng::Quaternion& to, double frameSeconds) {
    // The rotation is taken relative to the starting pose, Inverse(from) * to, because the drivers
    // turn about the view's own axes and not the world's.
    float degrees = 0;
    eng::Vector3 axis;
    (eng::Quaternion::Inverse(from) * to).ToAngleAxis(degrees, axis);
    // An angle above 180 is the long way round: 350 degrees becomes -10 about the same axis, so a
    // small turn does not give a huge rate.
    if (degrees > 180.f) degrees -= 360.f;
    // Scales the turn of one frame to the drivers' 0.016 s step. At 60 fps, 0.016 / (1/60) = 0.96,
    // so a turn of 1.5 degrees in a frame gives a rate of 1.44.
    const float k = static_cast<float>(0.016 / frameSeconds) * degrees;
    eng::Engine::Current().Service<eng::InputService>().SetGyroRotationRate(
        eng::Vector3{-axis.x * k, -axis.y * k, axis.z * k});
}

// Run calls this after the due actions and before the engine steps, so the frame about to run
// reads the new pose and rate together.
void Runner::StepMotion() {
    auto& engine = eng::Engine::Current();
    double now = engine.gameTime() / 1e6;
    auto& input = engine.Service<eng::InputService>();
    if (turn_.active) {
        // Clamping makes the final frame land exactly on the end angles, even when the frame falls
        // past the end of the turn.
        float t = static_cast<float>(std::clamp((now - turn_.from) / (turn_.to - turn_.from), 0.0, 1.0));
        // SetHead overwrites head_, so the old pose is saved first; the rate is worked out from
        // the two.
        const eng::Quaternion before = head_;
        SetHead(eng::Quaternion::Euler(eng::Mathf::LerpAngle(turn_.start[0], turn_.end[0], t),
                                       eng::Mathf::LerpAngle(turn_.start[1], turn_.end[1], t),
                                       eng::Mathf::LerpAngle(turn_.start[2], turn_.end[2], t)));
        // The gyroscope feels the turn as well: the drivers of types 1 and 3 integrate its rate.
        SetHeadRate(before, head_, 1.0 / o_.fps);
        turnRate_ = true;
        // The turn ends here but its rate stays set for the frame about to run. The next call,
        // finding no active turn, puts the rate back to zero through turnRate_; otherwise the
        // drivers would go on turning the view.
        if (t >= 1.f) turn_.active = false;
    } else if (turnRate_) {
        input.SetGyroRotationRate(eng::Vector3{0, 0, 0});
        turnRate_ = false;
    }
    if (rateUntil_ >= 0 && now >= rateUntil_) {
        input.SetGyroRotationRate(eng::Vector3{0, 0, 0});
        rateUntil_ = -1;
    }
}

namespace {

// The panel is looked for on the first child of the hub's object. A missing hub, child or
// component gives null, so Finish can still report when no panel is up.
qm::EventPanelBase* PanelOf(qm::CanvasScene* hub) {
    eng::Object* root = hub ? hub->gameObject() : nullptr;
    eng::Object* panel = root && root->childCount() > 0 ? root->child(0) : nullptr;
    return panel ? panel->GetComponent<qm::EventPanelBase>() : nullptr;
}

std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    return buf;
}

}  // namespace

// Runs after the last frame, while the engine and scene are still alive. The layout, current slot
// and paths are static members of the panel class, so they can be read without a panel; playing
// state and times need a live player, and without one a video slot reads just " video".
void Runner::Finish() {
    auto& engine = eng::Engine::Current();
    qm::EventPanelBase* panel = PanelOf(Hub());
    std::string status = "status: scene " + engine.sceneName() + ", layout " +
                         std::to_string(qm::EventPanelBase::doubleType) + ", current slot " +
                         std::to_string(qm::EventPanelBase::currScreen);
    for (int i = 0; i < 3; ++i) {
        const std::string& path = qm::EventPanelBase::TempPath[i];
        status += "; slot " + std::to_string(i) + ": ";
        if (path.empty()) {
            status += "empty";
            continue;
        }
        status += path;
        eng::VideoPlayer* player = panel ? panel->mediaPlayer[i].live() : nullptr;
        if (!qm::EventPanelBase::isVideoPath[i]) {
            status += " picture";
        } else if (player) {
            status += std::string(" video ") + (player->IsPlaying() ? "playing " : "paused ") +
                      Seconds(player->GetCurrentTime()) + "/" + Seconds(player->GetDuration()) + " s";
        } else {
            status += " video";
        }
    }
    eng::Log::Info(status);
    if (o_.quiet) std::printf("%s\n", status.c_str());  // the log is off: the status line still shows

    // The picture is taken after the status line, so the status is out even if writing the file
    // fails.
    if (o_.screenshot.empty()) return;
    if (eng::ScreenCapture::CaptureScreenshot(o_.screenshot)) eng::Log::Info("screenshot: " + o_.screenshot);
    else eng::Log::Error("screenshot: cannot write " + o_.screenshot);
}

// The in-view menu opening and closing, which has no log line of its own.
void Runner::NoteWorldMenu() {
    qm::CanvasScene* cs = Hub();
    qm::CanvasWorld* world = cs ? cs->canWorldScr.live() : nullptr;
    // Without a hub or a live menu this is false, so leaving a scene with the menu open is logged
    // as a close. Comparing with the last state gives one log line per change, not one per frame.
    bool open = world && world->MenuWorldClone.live();
    if (open != worldMenuOpen_) eng::Log::Info(open ? "runner: the world menu is open" : "runner: the world menu closed");
    worldMenuOpen_ = open;
}

void Runner::TraceHead() {
    auto& engine = eng::Engine::Current();
    double now = engine.gameTime() / 1e6;
    // Apply opens the tracing window for timed head movements; inside it there is at most one line
    // per 0.25 s of game time. Outside it the method returns before looking up the hub.
    if (now > traceUntil_ || now < nextTrace_) return;
    nextTrace_ = now + 0.25;
    qm::CanvasScene* cs = Hub();
    eng::Object* head = cs ? cs->gyroscopeG.live() : nullptr;
    if (!head) return;
    eng::Vector3 e = head->transform()->eulerAngles();
    char buf[160];
    std::snprintf(buf, sizeof buf, "head: %.2f s: %s at (%.1f, %.1f, %.1f)", now, head->name().c_str(), e.x, e.y, e.z);
    eng::Log::Info(buf);
}

void Runner::NoteEyes() {
    qm::CanvasScene* cs = Hub();
    // Run calls this once the scene has had time to place its cameras. A camera that isn't there
    // is left out, and if both are missing the line stays "eyes:" and is not logged.
    if (!cs) return;
    std::string line = "eyes:";
    for (auto* cam : {cs->camL.live(), cs->camR.live()}) {
        if (!cam) continue;
        eng::Rect r = cam->pixelRect();
        char buf[120];
        std::snprintf(buf, sizeof buf, " %s (%.0f, %.0f, %.0f x %.0f)", cam->gameObject()->name().c_str(), r.x, r.y,
                      r.width, r.height);
        line += buf;
    }
    if (line != "eyes:") eng::Log::Info(line);
}

// Runs after the engine step, so the first frame of a pinch sees the fingers where Apply put them
// down.
void Runner::StepPinch() {
    if (!pinch_.active) return;
    auto& engine = eng::Engine::Current();
    auto& input = engine.Service<eng::InputService>();
    double now = engine.gameTime() / 1e6;
    float t = static_cast<float>(std::clamp((now - pinch_.from) / (pinch_.to - pinch_.from), 0.0, 1.0));
    // The distance changes evenly over time. From 200 to 600, halfway through is 400, so each
    // finger is 200 from the centre.
    float d = pinch_.d0 + (pinch_.d1 - pinch_.d0) * t;
    input.MoveTouch(8, {pinch_.x - d / 2, pinch_.y});
    input.MoveTouch(9, {pinch_.x + d / 2, pinch_.y});
    // The fingers have just been moved to their final places; lifting them after that move makes
    // the gesture end at the full distance.
    if (t >= 1.f) {
        input.EndTouch(8);
        input.EndTouch(9);
        pinch_.active = false;
    }
}

void Runner::StepDrag() {
    if (!drag_.active) return;
    auto& engine = eng::Engine::Current();
    auto& input = engine.Service<eng::InputService>();
    double now = engine.gameTime() / 1e6;
    float t = static_cast<float>(std::clamp((now - drag_.start) / (drag_.end - drag_.start), 0.0, 1.0));
    // Moves along the straight line between the two points. At t = 1 the finger reaches the end
    // point before it is lifted below.
    input.MoveTouch(kDragFinger, drag_.from + (drag_.to - drag_.from) * t);
    if (t >= 1.f) {
        input.EndTouch(kDragFinger);
        drag_.active = false;
    }
}

void Runner::ShotSeries() {
    if (o_.shotEvery <= 0) return;
    double now = eng::Engine::Current().gameTime() / 1e6;
    // The small allowance stops a rounding error in the sum of intervals from putting a shot off
    // by a whole frame.
    if (now + 1e-9 < nextShot_) return;
    // Moves on by the interval and not from the current time, so late frames do not add up to a
    // drift. One call takes at most one shot, so an interval shorter than a frame gives one per
    // frame.
    nextShot_ += o_.shotEvery;
    std::error_code ec;
    std::filesystem::create_directories(o_.shotDir, ec);
    char name[32];
    // The counter goes up before it is used, so the first file is 0001.png. A shot that can't be
    // written still uses up its number.
    std::snprintf(name, sizeof name, "%04d.png", ++shotCount_);
    std::string path = (std::filesystem::path(o_.shotDir) / name).string();
    if (!eng::ScreenCapture::CaptureScreenshot(path)) eng::Log::Error("screenshot: cannot write " + path);
}

// The scene's hub, looked up once per scene load rather than by name every frame.
qm::CanvasScene* Runner::Hub() {
    // With an empty handle the lookup is made again on the next call, so a hub that appears late
    // is still found. The answer can be null, and callers have to test it.
    if (!hub_) hub_ = qm::CanvasScene::Of(nullptr, qm::CanvasScene::Reach::Named);
    return hub_.live();
}

void Runner::NoteScene() {
    auto& engine = eng::Engine::Current();
    double t = engine.sceneTime() / 1e6;
    // A scene loaded again keeps its name, so the second sign is its clock running backwards: 12.4
    // s at the last call and 0.02 s now means a fresh load.
    if (!engine.sceneName().empty() && (engine.sceneName() != lastScene_ || t < lastSceneTime_)) {
        std::string line = "scene: " + engine.sceneName();
        sceneLines_.push_back(line);
        sceneNoted_ = true;
        // The handle belongs to the scene that has gone; emptying it makes the next Hub() call
        // look in the new one.
        hub_.Reset();
        if (!o_.quiet) std::printf("%s\n", line.c_str());
        // Output to a pipe or file is buffered in blocks, so without the flush a program reading
        // along would see the scene line late.
        std::fflush(stdout);
    }
    lastScene_ = engine.sceneName();
    lastSceneTime_ = t;
}

// Returns 2 for options or a script that are refused, 1 when the first scene can't be loaded, and
// 0 otherwise, also when the app quits before its frames are used up. Refusals come before the
// engine is built and before folders are set.
int Runner::Run() {
    std::string refused;
    if (!CheckOptions(o_, refused)) {
        std::fprintf(stderr, "quelmora: %s\n", refused.c_str());
        return 2;
    }
    if (!o_.script.empty()) {
        std::ifstream f(o_.script);
        if (!f) {
            std::fprintf(stderr, "quelmora: cannot read the script %s\n", o_.script.c_str());
            return 2;
        }
        std::stringstream text;
        text << f.rdbuf();
        std::string error;
        if (!ParseScript(text.str(), script_, error)) {
            std::fprintf(stderr, "quelmora: %s: %s\n", o_.script.c_str(), error.c_str());
            return 2;
        }
    }
    eng::Log::SetEcho(!o_.quiet);
    if (!o_.data.empty()) eng::AppFolders::SetDataFolder(o_.data);
    if (!o_.cache.empty()) eng::AppFolders::SetCacheFolder(o_.cache);
    // Loaded after the data folder is set, because without --config or the environment variable
    // the configuration file is looked for in that folder.
    eng::AppConfig::Load(o_.config);

    // The other methods find this object through Engine::Current(), so the loop and Finish have to
    // run before it goes out of scope. The services are set up below before the first scene loads,
    // so its start-up code already meets the chosen screen, permissions and language.
    eng::Engine engine;
    engine.Service<eng::ScreenService>().SetSize(o_.screenWidth, o_.screenHeight);
    eng::ImageCodec::InstallTextureDecoder();
    eng::Compositor::Install();
    if (o_.xrFail) engine.Service<eng::XRFacilityService>().SetInitFails(true);
    // Answers are queued in command-line order. An authorisation code "abc" goes in as
    // "{state},abc".
    for (const auto& w : o_.wechat)
        engine.Service<eng::AndroidBridgeService>().QueueWechatAnswer(w == "cancel" ? "用户取消"
                                                                      : w == "deny" ? "用户拒绝"
                                                                      : w == "fail" ? "-1"
                                                                                    : "{state}," + w);
    auto& camera = engine.Service<eng::WebCamService>();
    if (o_.camera == "none") camera.SetDevices({});
    else camera.SetSource(eng::CameraSource::FromOption(o_.camera));
    auto& permissions = engine.Service<eng::PermissionService>();
    if (o_.cameraPermission == "granted") {
        permissions.SetState(eng::Permission::Camera, eng::PermissionState::Granted);
    } else {
        permissions.QueueAnswer(o_.cameraPermission == "allow");
        // The delay is counted in frames: 30 is half a second at the default 60 fps but a full
        // second at 30 fps.
        permissions.SetAnswerDelayFrames(30);  // the user reads the system's dialog for half a second
    }
    SetHead(eng::Quaternion::identity());  // looking straight ahead, the phone upright in the viewer
    auto& gallery = engine.Service<eng::GalleryService>();
    if (!o_.gallery.empty()) gallery.SetStorageRoot(o_.gallery);
    for (const auto& p : o_.picks)
        gallery.QueueAnswer(p == "cancel" ? eng::GalleryAnswer::Cancel() : eng::GalleryAnswer::Path(p));
    // Without the option the service keeps the permissions it starts with; with it, pictures and
    // videos get the same state.
    if (!o_.permissions.empty()) {
        auto state = o_.permissions == "granted" ? eng::GalleryPermission::Granted
                     : o_.permissions == "ask"   ? eng::GalleryPermission::ShouldAsk
                                                 : eng::GalleryPermission::Denied;
        gallery.SetPermission(eng::GalleryMediaType::Image, state);
        gallery.SetPermission(eng::GalleryMediaType::Video, state);
    }
    if (!o_.locale.empty()) {
        // The localisation settings take "unknown" as an empty code, while LanguageOf is given the
        // option itself and turns the same word into Unknown.
        std::string code = o_.locale == "unknown" ? std::string() : o_.locale;
        eng::LocalizationSettings::SetSystemLanguage(code);
        engine.Service<eng::AppService>().SetSystemLanguage(LanguageOf(o_.locale));
    }
    const eng::SceneInfo* first = eng::Scenes::Find(0);
    // No registered scene is not an error: the loop still runs, with an empty world. A scene that
    // exists but fails to load ends the run.
    if (!first) eng::Log::Warning("quelmora: no scene at build index 0; running an empty world");
    else if (!engine.LoadSceneNow(first->name)) return 1;
    // Reports the first scene before a frame has run, and so also when that frame is the one that
    // switches away from it.
    NoteScene();

    const double frameTime = 1.0 / o_.fps;
    // Rounded up so that a short time still runs: 0.01 s at 60 fps is 0.6 and gives 1 frame. The
    // 1e-9 keeps a product that came out a hair above 1200 from becoming 1201.
    long frames = o_.frames >= 0 ? o_.frames : static_cast<long>(std::ceil(o_.seconds * o_.fps - 1e-9));
    auto last = std::chrono::steady_clock::now();
    long ran = 0;
    for (; ran < frames && !engine.quitRequested(); ++ran) {
        // Several actions can be due in one frame and go in their sorted order; the index relies
        // on ParseScript's sorting by time. Game time is in microseconds, hence the division, and
        // the allowance keeps rounding from pushing an action to the next frame.
        while (nextAction_ < script_.size() && script_[nextAction_].at <= engine.gameTime() / 1e6 + 1e-9)
            Apply(script_[nextAction_++]);
        StepMotion();
        if (o_.realtime) {
            std::this_thread::sleep_until(last + std::chrono::duration<double>(frameTime));
            auto now = std::chrono::steady_clock::now();
            // The engine is given the time that really passed, so a slow frame moves game time on
            // by more and the run keeps up with the clock. The number of frames stays as worked
            // out above.
            engine.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        } else {
            engine.Step(frameTime);
        }
        // Comes before the calls below because it drops the old scene's hub; they would otherwise
        // ask Hub() for an object of a scene that has just been left.
        NoteScene();
        // Waits for 0.1 s of scene time. A scene replaced sooner gets no line of its own, since
        // the clock starts again with the new one.
        if (sceneNoted_ && engine.sceneTime() > 100000) {
            NoteEyes();  // the hub places the viewports 0.02 s after the scene starts
            sceneNoted_ = false;
        }
        TraceHead();
        NoteWorldMenu();
        StepPinch();
        StepDrag();
        ShotSeries();
        AnswerControlPanel();
        SwitchScene();
    }
    // Called before the closing log line and while the engine still holds the last scene, which
    // the status and the final screenshot are taken from.
    Finish();
    eng::Log::Info("quelmora: ran " + std::to_string(ran) + " frames" +
                   (engine.sceneName().empty() ? std::string() : " in " + engine.sceneName()) +
                   (engine.quitRequested() ? " (the app quit)" : ""));
    return 0;
}

}  // namespace qm
