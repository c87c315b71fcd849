// The bridge to the Android runtime, as a stand-in: the app's own Android classes (the sensor plug-in,
// the WeChat bridge) answer from a script, and every call is recorded.
//
// - AndroidJavaObject makes an instance of a class by name and calls its methods:
//     auto plugin = std::make_shared<eng::AndroidJavaObject>("com.example.Sensor");
//     plugin->Call("onPause2");
//     std::string r = plugin->Call<std::string>("initSensor", eng::AndroidBridge::currentActivity());
//   Calls are synchronous and go to the current engine's AndroidBridgeService.
// - Answers are scripted per class and method: a standing answer (every call until changed) and queued
//   one-shot answers that go first. A call with nothing scripted returns the empty value of its type;
//   a result of the wrong type, too (one log line).
// - An answer may also carry a message the Java side sends back later (as the plug-ins answer
//   asynchronous work): delivered by object name to every component of that object, at the device step
//   `delayFrames` frames after the call (1 = the next frame). No such object then: one log line.
// - A class marked missing cannot be instantiated: the instance is invalid, the failure is logged, and
//   its calls are recorded but answer nothing.
// - The first instance of the process (and of the whole test run) is 1; ids only grow.
// - The audio service's music stream (the phone's media volume) is the stand-in's own: see
//   AndroidBridgeService's music-stream part and AndroidJavaClass for the constants.
// - The WeChat sign-in bridge: WXEntryActivity's static setCallBack(object name, method name) sets where
//   answers go; WechatActivity's "initSensor" is only recorded, and each "Login"(state) takes the next
//   queued WeChat answer, "{state}" in it replaced by the call's state, and delivers it as a message with
//   that text to the answer target (by object name). Nothing queued: no answer, as when the user never
//   comes back from WeChat. No target: one log line.
// - Intents: an "android.content.Intent" keeps what setAction, setData (a Uri from Uri.parse) and
//   setPackage gave it; Activity.startActivity(intent) records it in intents(). An intent bound to a
//   package marked missing finds no activity: it is recorded as not handled, logged, and nothing opens.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Value.h"

namespace eng {

class AndroidJavaObject;
using JavaObjectPtr = std::shared_ptr<AndroidJavaObject>;

// A value passed to or returned from Java. monostate = null / void.
using JavaValue = std::variant<std::monostate, bool, int, float, double, std::string, std::vector<float>,
                               std::vector<std::string>, JavaObjectPtr>;
// For the call log: "null", "true", "3", "0.5", "\"text\"", "[1, 2]", "<Class#2>".
std::string JavaValueText(const JavaValue& v);

// One call as the bridge saw it. The construction of an instance is recorded as method "<init>".
struct JavaCall {
    std::uint64_t instance = 0;  // 0: a static call, or the instance could not be made
    std::string className;
    std::string method;
    std::vector<JavaValue> args;
    std::string ToString() const;  // "Class#1.method(arg, arg)"
};

// A scripted answer: the call's result, and optionally a message back to an object by name.
struct JavaAnswer {
    JavaValue result;
    std::string messageObject;  // "" = no message
    std::string messageMethod;
    Value messageArg;
    int delayFrames = 1;

    static JavaAnswer Returns(JavaValue v) {
        JavaAnswer a;
        a.result = std::move(v);
        return a;
    }
    static JavaAnswer Message(std::string object, std::string method, Value arg = {}, int delayFrames = 1,
                              JavaValue result = {}) {
        return JavaAnswer{std::move(result), std::move(object), std::move(method), std::move(arg), delayFrames};
    }
};

// An intent the app started through Activity.startActivity, as the bridge saw it.
struct RecordedIntent {
    std::string action, data, package;
    bool handled = true;  // false: no installed app could take it
};

class AndroidBridgeService : public EngineService {
public:
    static constexpr const char* kActivityClass = "android.app.Activity";
    static constexpr const char* kIntentClass = "android.content.Intent";
    static constexpr const char* kUriClass = "android.net.Uri";
    static constexpr const char* kActionView = "android.intent.action.VIEW";  // Intent.ACTION_VIEW

    explicit AndroidBridgeService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // ---- Script ----
    void SetClassMissing(const std::string& className, bool missing = true);
    bool ClassExists(const std::string& className) const { return !missing_.count(className); }
    // The answer of every call of that method until changed.
    void SetAnswer(const std::string& className, const std::string& method, JavaAnswer answer);
    // The answer of the next call only (queued answers go before the standing one, in order).
    void QueueAnswer(const std::string& className, const std::string& method, JavaAnswer answer);
    void ClearAnswers();
    // A message from the Java side that no call asked for.
    void SendMessageLater(const std::string& objectName, const std::string& method, Value arg = {},
                          int delayFrames = 1);
    std::size_t pendingMessages() const { return messages_.size(); }

    // ---- Call log ----
    const std::vector<JavaCall>& calls() const { return calls_; }
    // Calls of that class (and method, unless "").
    std::vector<JavaCall> CallsTo(const std::string& className, const std::string& method = "") const;
    int CountCalls(const std::string& className, const std::string& method) const;
    void ClearCalls() { calls_.clear(); }

    // The engine's current activity (one instance per engine).
    JavaObjectPtr currentActivity();

    // ---- The WeChat sign-in bridge ----
    static constexpr const char* kWechatClass = "com.tolvik.Quelmora.wechat.WechatActivity";
    static constexpr const char* kWechatEntryClass = "com.tolvik.Quelmora.wxapi.WXEntryActivity";
    static constexpr const char* kWechatSetTarget = "setCallBack";
    // The answer text of the next "Login" ("用户取消", "用户拒绝", "-1", "{state},CODE", ...).
    void QueueWechatAnswer(std::string text, int delayFrames = 1);
    std::size_t queuedWechatAnswers() const { return wechatAnswers_.size(); }
    const std::string& wechatTargetObject() const { return wechatObject_; }
    const std::string& wechatTargetMethod() const { return wechatMethod_; }

    // ---- Intents ----
    const std::vector<RecordedIntent>& intents() const { return intents_; }
    void ClearIntents() { intents_.clear(); }
    // A package that is not installed (by default every package is).
    void SetPackageMissing(const std::string& package, bool missing = true);

    // ---- The audio service's music stream ----
    // Answered by the stand-in unless a script answers first: Activity.getApplicationContext() (a
    // Context), Context.getSystemService("audio") (an AudioManager), and on an AudioManager
    // getStreamMaxVolume, getStreamVolume and setStreamVolume(stream, index, flags) of STREAM_MUSIC
    // (other streams read 0; a set is clamped to 0..musicMaxVolume, as Android does).
    static constexpr const char* kContextClass = "android.content.Context";
    static constexpr const char* kAudioManagerClass = "android.media.AudioManager";
    static constexpr int kStreamMusic = 3;    // AudioManager.STREAM_MUSIC
    static constexpr int kFlagPlaySound = 4;  // AudioManager.FLAG_PLAY_SOUND
    int musicMaxVolume = 15;
    int musicVolume = 7;
    int musicVolumeFlags = 0;  // flags of the last set
    JavaValue MusicStreamAnswer(const AndroidJavaObject& self, const std::string& method,
                                const std::vector<JavaValue>& args, JavaValue scripted);

    // ---- Used by AndroidJavaObject ----
    std::uint64_t Create(const std::string& className, std::vector<JavaValue> args);
    JavaValue Invoke(const AndroidJavaObject& self, const std::string& method, std::vector<JavaValue> args);
    // A static method (recorded with instance 0). The stand-in answers Uri.parse; scripts go first.
    JavaValue InvokeStatic(const std::string& className, const std::string& method, std::vector<JavaValue> args);

private:
    struct IntentState {
        std::string action, data, package;
    };
    JavaValue Scripted(const std::string& className, const std::string& method);
    JavaValue IntentAnswer(const AndroidJavaObject& self, const std::string& method, const std::vector<JavaValue>& args);

    struct Pending {
        std::string object, method;
        Value arg;
        int frames;
    };
    using Key = std::pair<std::string, std::string>;
    struct Script {
        std::deque<JavaAnswer> queued;
        bool hasStanding = false;
        JavaAnswer standing;
    };

    std::set<std::string> missing_;
    std::map<Key, Script> scripts_;
    std::vector<Pending> messages_;
    std::vector<JavaCall> calls_;
    JavaObjectPtr activity_;
    std::map<std::uint64_t, IntentState> intentStates_;
    std::map<std::uint64_t, std::string> uris_;
    std::set<std::string> missingPackages_;
    std::vector<RecordedIntent> intents_;
    std::deque<std::pair<std::string, int>> wechatAnswers_;
    std::string wechatObject_, wechatMethod_;
};

namespace android_detail {
template <class A>
JavaValue ToJava(A&& a) {
    using T = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<T, JavaValue>) return a;
    else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                       std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                       std::is_same_v<T, std::vector<float>> || std::is_same_v<T, std::vector<std::string>> ||
                       std::is_same_v<T, JavaObjectPtr>)
        return JavaValue(std::forward<A>(a));
    else if constexpr (std::is_convertible_v<A, std::string>) return JavaValue(std::string(std::forward<A>(a)));
    else if constexpr (std::is_integral_v<T>) return JavaValue(static_cast<int>(a));
    else static_assert(sizeof(T) == 0, "no Java form for this argument type");
}

// The result as T; false when the value is of another kind (null gives the empty T and true).
template <class T>
bool FromJava(const JavaValue& v, T& out) {
    if (std::holds_alternative<std::monostate>(v)) {
        out = T{};
        return true;
    }
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<T>(*f), true;
        if (auto* d = std::get_if<double>(&v)) return out = static_cast<T>(*d), true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<T>(*i), true;
        return false;
    } else {
        if (auto* x = std::get_if<T>(&v)) return out = *x, true;
        return false;
    }
}
template <class T>
constexpr const char* JavaTypeName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, double>) return "double";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, std::vector<float>>) return "float[]";
    else if constexpr (std::is_same_v<T, std::vector<std::string>>) return "string[]";
    else if constexpr (std::is_same_v<T, JavaObjectPtr>) return "object";
    else return "?";
}
void WrongResult(const std::string& call, const JavaValue& got, const char* wanted);
// A call's result as T (nothing for void); a value of another kind is logged and gives the empty T.
template <class T>
T Result(const std::string& call, const JavaValue& r) {
    if constexpr (std::is_void_v<T>) {
        return;
    } else {
        T out{};
        if (!FromJava(r, out)) {
            WrongResult(call, r, JavaTypeName<T>());
            return T{};
        }
        return out;
    }
}
AndroidBridgeService* Service();
}  // namespace android_detail

// An instance of a Java class, reached through the bridge.
class AndroidJavaObject {
public:
    template <class... A>
    explicit AndroidJavaObject(std::string className, A&&... args) : className_(std::move(className)) {
        if (AndroidBridgeService* s = android_detail::Service())
            id_ = s->Create(className_, {android_detail::ToJava(std::forward<A>(args))...});
    }
    AndroidJavaObject(const AndroidJavaObject&) = delete;
    AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

    const std::string& className() const { return className_; }
    std::uint64_t instanceId() const { return id_; }
    // The instance was made.
    bool valid() const { return id_ != 0; }

    // Call<T>(method, args...) returns T; Call(method, args...) returns nothing.
    template <class T = void, class... A>
    T Call(const std::string& method, A&&... args) const {
        JavaValue r;
        if (AndroidBridgeService* s = android_detail::Service()) {
            std::vector<JavaValue> a{android_detail::ToJava(std::forward<A>(args))...};
            r = s->MusicStreamAnswer(*this, method, a, s->Invoke(*this, method, a));
        }
        return android_detail::Result<T>(className_ + "." + method, r);
    }

private:
    std::string className_;
    std::uint64_t id_ = 0;
};

// A Java class, for its static constants and methods. The stand-in knows Context.AUDIO_SERVICE,
// AudioManager.STREAM_MUSIC and FLAG_PLAY_SOUND and Intent.ACTION_VIEW; any other constant reads the
// empty value (one log line).
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }

    // CallStatic<T>(method, args...) returns T; CallStatic(method, args...) returns nothing.
    template <class T = void, class... A>
    T CallStatic(const std::string& method, A&&... args) const {
        JavaValue r;
        if (AndroidBridgeService* s = android_detail::Service())
            r = s->InvokeStatic(className_, method, {android_detail::ToJava(std::forward<A>(args))...});
        return android_detail::Result<T>(className_ + "." + method, r);
    }

    template <class T>
    T GetStatic(const std::string& field) const {
        JavaValue v;
        if (className_ == AndroidBridgeService::kContextClass && field == "AUDIO_SERVICE") v = std::string("audio");
        else if (className_ == AndroidBridgeService::kAudioManagerClass && field == "STREAM_MUSIC")
            v = AndroidBridgeService::kStreamMusic;
        else if (className_ == AndroidBridgeService::kAudioManagerClass && field == "FLAG_PLAY_SOUND")
            v = AndroidBridgeService::kFlagPlaySound;
        else if (className_ == AndroidBridgeService::kIntentClass && field == "ACTION_VIEW")
            v = std::string(AndroidBridgeService::kActionView);
        T out{};
        if (std::holds_alternative<std::monostate>(v) || !android_detail::FromJava(v, out)) {
            android_detail::WrongResult(className_ + "." + field, v, android_detail::JavaTypeName<T>());
            return T{};
        }
        return out;
    }

private:
    std::string className_;
};

inline JavaValue AndroidBridgeService::MusicStreamAnswer(const AndroidJavaObject& self, const std::string& method,
                                                         const std::vector<JavaValue>& args, JavaValue scripted) {
    auto intArg = [&args](std::size_t i) {
        const int* v = i < args.size() ? std::get_if<int>(&args[i]) : nullptr;
        return v ? *v : -1;
    };
    const std::string& cls = self.className();
    if (!self.valid()) return scripted;
    if (cls == kAudioManagerClass && method == "setStreamVolume") {
        if (intArg(0) == kStreamMusic) {
            musicVolume = std::clamp(intArg(1), 0, musicMaxVolume);
            musicVolumeFlags = intArg(2);
        }
        return scripted;
    }
    if (!std::holds_alternative<std::monostate>(scripted)) return scripted;
    if (cls == kActivityClass && method == "getApplicationContext") return std::make_shared<AndroidJavaObject>(kContextClass);
    if (cls == kContextClass && method == "getSystemService" && !args.empty() && args[0] == JavaValue(std::string("audio")))
        return std::make_shared<AndroidJavaObject>(kAudioManagerClass);
    if (cls == kAudioManagerClass && method == "getStreamMaxVolume") return intArg(0) == kStreamMusic ? musicMaxVolume : 0;
    if (cls == kAudioManagerClass && method == "getStreamVolume") return intArg(0) == kStreamMusic ? musicVolume : 0;
    return scripted;
}

// Script-side facade.
struct AndroidBridge {
    // The engine's current activity; null without an engine.
    static JavaObjectPtr currentActivity();
};

}  // namespace eng
