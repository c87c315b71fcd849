#include "platform/device/AndroidBridge.h"

#include <atomic>
#include <cstdio>

#include "platform/device/DeviceCommon.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace eng {

namespace {
// Process-wide, so an instance kept in a static across engines is never confused with a newer one.
std::atomic<std::uint64_t> nextInstance{1};

std::string FloatText(double f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
}
}  // namespace

std::string JavaValueText(const JavaValue& v) {
    struct Visit {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return FloatText(f); }
        std::string operator()(double d) const { return FloatText(d); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<float>& a) const {
            std::string out = "[";
            for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + FloatText(a[i]);
            return out + "]";
        }
        std::string operator()(const std::vector<std::string>& a) const {
            std::string out = "[";
            for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", \"" : "\"") + a[i] + "\"";
            return out + "]";
        }
        std::string operator()(const JavaObjectPtr& o) const {
            if (!o) return "null";
            return "<" + o->className() + "#" + std::to_string(o->instanceId()) + ">";
        }
    };
    return std::visit(Visit{}, v);
}

std::string JavaCall::ToString() const {
    std::string out = className + "#" + std::to_string(instance) + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + JavaValueText(args[i]);
    return out + ")";
}

namespace android_detail {

void WrongResult(const std::string& call, const JavaValue& got, const char* wanted) {
    Log::Warning("AndroidBridge: " + call + " answered " + JavaValueText(got) + ", not a " + wanted);
}

AndroidBridgeService* Service() { return device_detail::CurrentService<AndroidBridgeService>("AndroidBridge"); }

}  // namespace android_detail

AndroidBridgeService::AndroidBridgeService(Engine&) {}

void AndroidBridgeService::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Devices) return;
    // Take the due ones first: a handler may script more messages.
    std::vector<Pending> due;
    for (auto it = messages_.begin(); it != messages_.end();) {
        if (--it->frames <= 0) {
            due.push_back(std::move(*it));
            it = messages_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& m : due) {
        if (Object* o = Object::Find(m.object))
            o->SendMessage(m.method, m.arg);
        else
            Log::Warning("AndroidBridge: no object \"" + m.object + "\" for the message " + m.method);
    }
}

void AndroidBridgeService::SetClassMissing(const std::string& className, bool missing) {
    if (missing)
        missing_.insert(className);
    else
        missing_.erase(className);
}

void AndroidBridgeService::SetAnswer(const std::string& className, const std::string& method, JavaAnswer answer) {
    Script& s = scripts_[{className, method}];
    s.hasStanding = true;
    s.standing = std::move(answer);
}

void AndroidBridgeService::QueueAnswer(const std::string& className, const std::string& method, JavaAnswer answer) {
    scripts_[{className, method}].queued.push_back(std::move(answer));
}

void AndroidBridgeService::ClearAnswers() { scripts_.clear(); }

void AndroidBridgeService::SendMessageLater(const std::string& objectName, const std::string& method, Value arg,
                                            int delayFrames) {
    messages_.push_back({objectName, method, std::move(arg), delayFrames < 1 ? 1 : delayFrames});
}

std::vector<JavaCall> AndroidBridgeService::CallsTo(const std::string& className, const std::string& method) const {
    std::vector<JavaCall> out;
    for (const JavaCall& c : calls_)
        if (c.className == className && (method.empty() || c.method == method)) out.push_back(c);
    return out;
}

int AndroidBridgeService::CountCalls(const std::string& className, const std::string& method) const {
    int n = 0;
    for (const JavaCall& c : calls_) n += c.className == className && c.method == method;
    return n;
}

JavaObjectPtr AndroidBridgeService::currentActivity() {
    if (!activity_) activity_ = std::make_shared<AndroidJavaObject>(kActivityClass);
    return activity_;
}

std::uint64_t AndroidBridgeService::Create(const std::string& className, std::vector<JavaValue> args) {
    std::uint64_t id = ClassExists(className) ? nextInstance++ : 0;
    calls_.push_back({id, className, "<init>", std::move(args)});
    if (!id) Log::Error("AndroidBridge: class not found: " + className);
    return id;
}

void AndroidBridgeService::SetPackageMissing(const std::string& package, bool missing) {
    if (missing)
        missingPackages_.insert(package);
    else
        missingPackages_.erase(package);
}

JavaValue AndroidBridgeService::Invoke(const AndroidJavaObject& self, const std::string& method,
                                       std::vector<JavaValue> args) {
    calls_.push_back({self.instanceId(), self.className(), method, args});
    if (!self.valid()) {
        Log::Error("AndroidBridge: " + self.className() + "." + method + " called on an instance that was not made");
        return {};
    }
    JavaValue scripted = Scripted(self.className(), method);
    JavaValue own = IntentAnswer(self, method, args);
    return std::holds_alternative<std::monostate>(scripted) ? own : scripted;
}

void AndroidBridgeService::QueueWechatAnswer(std::string text, int delayFrames) {
    wechatAnswers_.emplace_back(std::move(text), delayFrames);
}

JavaValue AndroidBridgeService::InvokeStatic(const std::string& className, const std::string& method,
                                             std::vector<JavaValue> args) {
    calls_.push_back({0, className, method, args});
    JavaValue scripted = Scripted(className, method);
    if (!std::holds_alternative<std::monostate>(scripted)) return scripted;
    if (className == kWechatEntryClass && method == kWechatSetTarget) {
        auto text = [&args](std::size_t i) {
            const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
            return s ? *s : std::string();
        };
        wechatObject_ = text(0);
        wechatMethod_ = text(1);
        return {};
    }
    if (className == kUriClass && method == "parse") {
        const std::string* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        auto uri = std::make_shared<AndroidJavaObject>(kUriClass);
        if (uri->valid()) uris_[uri->instanceId()] = text ? *text : "";
        return uri;
    }
    return {};
}

JavaValue AndroidBridgeService::IntentAnswer(const AndroidJavaObject& self, const std::string& method,
                                             const std::vector<JavaValue>& args) {
    auto text = [&args](std::size_t i) {
        const std::string* s = i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
        return s ? *s : std::string();
    };
    auto object = [&args](std::size_t i) {
        const JavaObjectPtr* o = i < args.size() ? std::get_if<JavaObjectPtr>(&args[i]) : nullptr;
        return o ? *o : nullptr;
    };
    const std::string& cls = self.className();
    if (cls == kUriClass && method == "toString") return uris_[self.instanceId()];
    if (cls == kWechatClass && method == "Login") {
        if (wechatAnswers_.empty()) return {};
        auto [answer, delay] = std::move(wechatAnswers_.front());
        wechatAnswers_.pop_front();
        const std::string marker = "{state}";
        for (auto p = answer.find(marker); p != std::string::npos; p = answer.find(marker, p + text(0).size()))
            answer.replace(p, marker.size(), text(0));
        if (wechatObject_.empty() || wechatMethod_.empty())
            Log::Warning("AndroidBridge: WeChat answered, but no answer target was set");
        else
            SendMessageLater(wechatObject_, wechatMethod_, Value(answer), delay);
        return {};
    }
    if (cls == kIntentClass) {
        IntentState& st = intentStates_[self.instanceId()];
        if (method == "setAction") st.action = text(0);
        else if (method == "setPackage") st.package = text(0);
        else if (method == "setData") {
            JavaObjectPtr uri = object(0);
            st.data = uri ? uris_[uri->instanceId()] : "";
        }
        return {};
    }
    if (cls == kActivityClass && method == "startActivity") {
        JavaObjectPtr intent = object(0);
        if (!intent || intent->className() != kIntentClass) {
            Log::Error("AndroidBridge: startActivity without an intent");
            return {};
        }
        const IntentState& st = intentStates_[intent->instanceId()];
        RecordedIntent r{st.action, st.data, st.package, true};
        // Android's ActivityNotFoundException: nothing opens.
        if (!st.package.empty() && missingPackages_.count(st.package)) {
            r.handled = false;
            Log::Warning("AndroidBridge: no activity found to handle the intent " + st.action + " " + st.data +
                         " in " + st.package);
        }
        intents_.push_back(std::move(r));
    }
    return {};
}

JavaValue AndroidBridgeService::Scripted(const std::string& className, const std::string& method) {
    auto it = scripts_.find({className, method});
    if (it == scripts_.end()) return {};
    Script& s = it->second;
    JavaAnswer a;
    if (!s.queued.empty()) {
        a = std::move(s.queued.front());
        s.queued.pop_front();
    } else if (s.hasStanding) {
        a = s.standing;
    } else {
        return {};
    }
    if (!a.messageObject.empty()) SendMessageLater(a.messageObject, a.messageMethod, a.messageArg, a.delayFrames);
    return a.result;
}

JavaObjectPtr AndroidBridge::currentActivity() {
    AndroidBridgeService* s = android_detail::Service();
    return s ? s->currentActivity() : nullptr;
}

}  // namespace eng
