/*
 * Keeps the app-level state that scripts read and change through static calls. Each static call
 * looks up a service of the current engine; with no engine, reads give a default and changes do
 * nothing. Focus and pause take two paths at once: the engine gets the change to deliver to
 * components, and this service turns its own flag, either at once or from a queue that OnPhase
 * drains in the input phase. Both paths must be fed together, or the flags and the callbacks would
 * disagree.
 */
#include "platform/device/Application.h"

#include <array>

#include "platform/device/DeviceCommon.h"
#include "platform/device/Screen.h"
#include "platform/engine/Log.h"

namespace eng {
namespace {
AppService* Svc() { return device_detail::CurrentService<AppService>("Application"); }

// Names stand in enum order, because the enum value is the index. Unknown has to stay the last
// enumerator, since the array's size is taken from it.
constexpr std::array<const char*, static_cast<int>(SystemLanguage::Unknown) + 1> kLanguageNames = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
    "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
    "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
    "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
    "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified",
    "ChineseTraditional", "Hindi", "Unknown",
};
// A list that is one name short leaves a null in the last place and stops the build here. Two
// swapped names would still compile.
static_assert(kLanguageNames.back() != nullptr, "every language needs a name");
}  // namespace

const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    return "Unknown";
}

const char* SystemLanguageName(SystemLanguage l) {
    // A negative value becomes a huge unsigned one, so the single comparison below rejects both
    // ends of the range.
    auto i = static_cast<std::size_t>(l);
    return i < kLanguageNames.size() ? kLanguageNames[i] : "Unknown";
}

AppService::AppService(Engine& engine) : engine_(engine) {}

void AppService::OnPhase(FramePhase phase) {
    // The input snapshot runs just before the engine delivers focus events.
    if (phase == FramePhase::Input) ApplyQueued();
}

void AppService::ApplyQueued() {
    const std::int64_t frame = engine_.frameCount();
    std::erase_if(queued_, [&](const Queued& q) {
        // An entry queued in frame 10 outside the input step carries frame 11, so it stays here
        // until the count reaches 11.
        if (q.frame > frame) return false;
        (q.isFocus ? focused_ : paused_) = q.value;
        return true;
    });
}

void AppService::Queue(bool isFocus, bool value) {
    // The engine delivers at the first focus step that has not begun. Queued during the input
    // snapshot, that is the one coming up in this frame, so the new value holds from now.
    if (engine_.currentStep() == Engine::Step_::Input) {
        // Older entries that are due go first; applied later, they would overwrite the value set
        // on the next line.
        ApplyQueued();
        (isFocus ? focused_ : paused_) = value;
    } else {
        queued_.push_back({isFocus, value, engine_.frameCount() + 1});
    }
    // The engine is told in both branches, as the flags above serve only those who read them.
    if (isFocus) engine_.QueueApplicationFocus(value);
    else engine_.QueueApplicationPause(value);
}

void AppService::QueueFocus(bool focused) { Queue(true, focused); }
void AppService::QueuePause(bool paused) { Queue(false, paused); }

void AppService::Quit(int exitCode) {
    ++quitCount_;
    // Repeated calls each count, but only the last exit code is kept.
    exitCode_ = exitCode;
    Log::Info("Application: quit requested (exit code " + std::to_string(exitCode) + ")");
    engine_.RequestQuit();
}

void AppService::OpenURL(const std::string& url) {
    if (url.empty()) {
        Log::Warning("Application.OpenURL: empty address; nothing opened");
        return;
    }
    openedUrls_.push_back(url);
}

// ---- Facades ----

void Application::Quit(int exitCode) {
    if (AppService* s = Svc()) s->Quit(exitCode);
}
void Application::OpenURL(const std::string& url) {
    if (AppService* s = Svc()) s->OpenURL(url);
}
bool Application::isFocused() {
    AppService* s = Svc();
    // The same value a fresh service starts with.
    return s ? s->isFocused() : true;
}
bool Application::runInBackground() {
    AppService* s = Svc();
    return s && s->runInBackground();
}
void Application::SetRunInBackground(bool on) {
    if (AppService* s = Svc()) s->SetRunInBackground(on);
}
std::string Application::version() {
    AppService* s = Svc();
    return s ? s->version() : AppService::kDefaultVersion;
}
std::string Application::identifier() {
    AppService* s = Svc();
    return s ? s->identifier() : AppService::kDefaultIdentifier;
}
RuntimePlatform Application::platform() {
    AppService* s = Svc();
    return s ? s->platform() : AppService::kDefaultPlatform;
}
bool Application::isMobilePlatform() {
    // With no engine the platform defaults to Android, so this answers true.
    RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
SystemLanguage Application::systemLanguage() {
    AppService* s = Svc();
    return s ? s->systemLanguage() : AppService::kDefaultLanguage;
}
NetworkReachability Application::internetReachability() {
    AppService* s = Svc();
    return s ? s->internetReachability() : AppService::kDefaultReachability;
}
int Application::targetFrameRate() {
    ScreenService* s = device_detail::CurrentService<ScreenService>("Application");
    return s ? s->targetFrameRate() : -1;
}
void Application::SetTargetFrameRate(int fps) {
    if (ScreenService* s = device_detail::CurrentService<ScreenService>("Application")) s->SetTargetFrameRate(fps);
}

std::string Clipboard::Get() {
    // Asks under its own name, so a missing engine is reported for Clipboard separately from
    // Application.
    AppService* s = device_detail::CurrentService<AppService>("Clipboard");
    return s ? s->clipboard() : std::string();
}
void Clipboard::Set(const std::string& text) {
    if (AppService* s = device_detail::CurrentService<AppService>("Clipboard")) s->SetClipboard(text);
}

}  // namespace eng
