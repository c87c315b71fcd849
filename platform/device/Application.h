// The app as the phone sees it: quitting, focus and pause, addresses opened in the phone's browser,
// version and platform, system language, clipboard and network reachability. Nothing here leaves
// this machine: quits and opened addresses are recorded for tests and the runner to read.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

namespace eng {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };
const char* RuntimePlatformName(RuntimePlatform p);  // "Android"...

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
    Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
    Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian,
    SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese,
    ChineseSimplified, ChineseTraditional, Hindi, Unknown
};
const char* SystemLanguageName(SystemLanguage l);  // "ChineseSimplified"...; "Unknown" out of range

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

class AppService : public EngineService {
public:
    static constexpr const char* kDefaultVersion = "6.1.5";
    static constexpr const char* kDefaultIdentifier = "com.tolvik.Quelmora";
    static constexpr RuntimePlatform kDefaultPlatform = RuntimePlatform::Android;
    static constexpr SystemLanguage kDefaultLanguage = SystemLanguage::ChineseSimplified;
    static constexpr NetworkReachability kDefaultReachability = NetworkReachability::ViaLocalArea;

    explicit AppService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // Asks the engine to stop (Engine::RequestQuit) and records the call.
    void Quit(int exitCode = 0);
    int quitCount() const { return quitCount_; }
    int exitCode() const { return exitCode_; }

    // Records the address; nothing is opened on this machine. An empty address is refused with a log
    // line.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void ClearOpenedUrls() { openedUrls_.clear(); }

    // Focus and pause as the components see them. A change queued here goes to the engine
    // (Engine::QueueApplicationFocus/Pause), which delivers it at its next focus step; these read the
    // new value from that step on (from the input snapshot when queued between frames), so a
    // component's focus callback already reads it. Queue through here, not on the engine directly, or
    // these do not follow.
    bool isFocused() const { return focused_; }
    bool isPaused() const { return paused_; }
    void QueueFocus(bool focused);
    void QueuePause(bool paused);

    bool runInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool on) { runInBackground_ = on; }

    const std::string& version() const { return version_; }
    void SetVersion(const std::string& v) { version_ = v; }
    const std::string& identifier() const { return identifier_; }
    void SetIdentifier(const std::string& id) { identifier_ = id; }
    RuntimePlatform platform() const { return platform_; }
    void SetPlatform(RuntimePlatform p) { platform_ = p; }
    SystemLanguage systemLanguage() const { return language_; }
    void SetSystemLanguage(SystemLanguage l) { language_ = l; }
    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability r) { reachability_ = r; }

    const std::string& clipboard() const { return clipboard_; }
    void SetClipboard(const std::string& text) { clipboard_ = text; }

private:
    void ApplyQueued();
    void Queue(bool isFocus, bool value);

    Engine& engine_;
    int quitCount_ = 0, exitCode_ = 0;
    std::vector<std::string> openedUrls_;
    bool focused_ = true, paused_ = false;
    struct Queued {
        bool isFocus, value;
        std::int64_t frame;  // the frame whose focus step delivers it
    };
    std::vector<Queued> queued_;
    bool runInBackground_ = false;
    std::string version_ = kDefaultVersion;
    std::string identifier_ = kDefaultIdentifier;
    RuntimePlatform platform_ = kDefaultPlatform;
    SystemLanguage language_ = kDefaultLanguage;
    NetworkReachability reachability_ = kDefaultReachability;
    std::string clipboard_;
};

// Script-side app of the current engine. With no engine reads give the defaults above (logged once)
// and calls do nothing.
struct Application {
    static void Quit(int exitCode = 0);
    static void OpenURL(const std::string& url);
    static bool isFocused();
    static bool runInBackground();
    static void SetRunInBackground(bool on);
    static std::string version();
    static std::string identifier();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static SystemLanguage systemLanguage();
    static NetworkReachability internetReachability();
    // Kept by the screen (ScreenService::targetFrameRate).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

// The phone's clipboard (text only).
struct Clipboard {
    static std::string Get();
    static void Set(const std::string& text);
};

// The same clipboard under the name the UI code uses.
struct GUIUtility {
    static std::string systemCopyBuffer() { return Clipboard::Get(); }
    static void SetSystemCopyBuffer(const std::string& text) { Clipboard::Set(text); }
};

}  // namespace eng
