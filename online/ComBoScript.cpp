/*
 * Carries one update check from request to panels: HandleUpdate waits for the reply, the parsing
 * helpers turn its text into fields, numbers and a version, and each result decides whether a
 * template is instantiated under this component. The four statics outlive a scene, so they tell a
 * later start whether the question was already answered, while the Prefs keys carry what must
 * survive a restart. The parsing helpers touch neither statics nor keys. The mandatory prompt's
 * button leads back into bundleEvent, which opens the store in one of two ways.
 */
#include "online/ComBoScript.h"

#include <algorithm>
#include <charconv>

#include "online/CheckUpdatePanel.h"
#include "online/MakersServer.h"
#include "online/UmptScr.h"
#include "platform/device/AndroidBridge.h"
#include "platform/device/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Button.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/PromptMsgButton.h"
#include "shell/StartScene.h"

namespace qm {

std::optional<std::string> ComBoScript::cbsinterval2;
int ComBoScript::interval2 = -1;
float ComBoScript::intervalCBS = 0;
int ComBoScript::handleUpdateStarts = 0;

namespace {
// The bool only gives the registration a place to run during static initialisation. The callback
// repeats the initial values above, so a changed default must be changed in both places.
const bool kReset = eng::Statics::Register([] {
    ComBoScript::cbsinterval2.reset();
    ComBoScript::interval2 = -1;
    ComBoScript::intervalCBS = 0;
    ComBoScript::handleUpdateStarts = 0;
});

// Once a non-blank character is known to exist, the search from the end must find one too, so the
// length cannot underflow. For " 7 " both searches give index 1, and 1 - 1 + 1 keeps one
// character.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A decimal number as the reply's fields hold it: blanks around it, a sign only where T has one.
template <class T>
std::optional<T> Number(const std::string& field) {
    std::string t = Trimmed(field);
    // std::from_chars takes neither leading blanks nor a plus sign, so both are removed before the
    // call.
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    T v{};
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    // The end pointer must reach the end of the text, otherwise "12x" would pass as 12. An empty
    // text and a value outside T's range also give nullopt.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return v;
}

// Returns one part more than there are separators, so the result is never empty: "a,,b" gives "a",
// "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}
}  // namespace

void ComBoScript::Bind(eng::ClassBinder<ComBoScript>& b) {
    b.Method("HandleUpdate", &ComBoScript::HandleUpdate)
        .Method("bundleEvent", &ComBoScript::bundleEvent);
}

eng::Routine ComBoScript::HandleUpdate() {
    ++handleUpdateStarts;
    if (interval2 != -1) co_return;  // answered in this process, and no sign-in asked again
    co_await eng::WaitForSeconds(0.05f);
    co_await eng::WaitForEndOfFrame();

    CanvasScene* hub = CanvasScene::Of(this);  // on the scene canvas itself
    // The request needs the hub's identity text. Leaving here keeps interval2 at -1, so a later
    // start can still ask.
    if (!hub) {
        eng::Log::Warning("ddd ComBoScript.HandleUpdate(): no CanvasScene beside it; no update check");
        co_return;
    }
    auto req = makers::HandleUpdate(hub->pnname(true, ""));
    auto answered = eng::WaitFor(req);
    co_await answered;
    const bool failed = req->failed();
    // The text is copied out and the request disposed before any field is read, so none of the
    // early exits below has to release it.
    const std::string reply = failed ? "" : req->text();
    req->Dispose();

    if (!failed) {
        cbsinterval2 = reply;
        if (!IsAcceptedReply(reply)) co_return;
        // Split returns at least one part, so fields[0] exists even when the only "," stands after
        // the "|". Indexes 2 and 3 are read only after the size test further down.
        const std::vector<std::string> fields = ReplyFields(reply);
        const auto days = Number<int>(fields[0]);
        if (!days) {
            eng::Log::Warning("ddd ComBoScript.HandleUpdate(): the rating interval is no integer: " + fields[0]);
            co_return;
        }
        // From here on a later start in this process leaves at its first test, even if this pass
        // still stops at a later field.
        interval2 = *days;
        if (fields.size() < 4) {
            eng::Log::Warning("ddd ComBoScript.HandleUpdate(): the reply has no newest version");
            co_return;
        }
        const std::string mark = "newv" + fields[3];
        if (eng::Prefs::GetString(kNewVersionKey) != mark) {
            const auto older = IsOlder(kVersion, fields[3]);
            if (!older) {
                // Stops before the mark is stored, so the same unreadable text is compared again
                // in the next pass.
                eng::Log::Warning("ddd ComBoScript.HandleUpdate(): the newest version is no version text: " + fields[3]);
                co_return;
            }
            if (*older) {
                if (eng::Object* o = eng::Resources::Instantiate(CheckUpdatePanelPre, transform()))
                    if (auto* panel = o->GetComponent<CheckUpdatePanel>()) panel->Init(true);
            }
            // Stored also when this app is not older, so each version text is compared once. With
            // "6.2.0" in the reply the key becomes "newv6.2.0", and the next pass with that reply
            // skips the block.
            eng::Prefs::SetString(kNewVersionKey, mark);
        }
        const auto force = Number<unsigned>(fields[2]);
        if (!force) {
            eng::Log::Warning("ddd ComBoScript.HandleUpdate(): the force level is no unsigned integer: " + fields[2]);
            co_return;
        }
        // Stands outside the comparison of marks, so level 4 opens the prompt in every pass that
        // gets here, also for a version already announced; level 3 does not.
        if (*force > 3) ShowMandatoryPrompt();
    }

    co_await eng::WaitForSeconds(0.02f);
    if (eng::Prefs::HasKey(kStarKey)) {
        eng::Prefs::SetInt(kDoneKey, 1);
        co_return;
    }
    co_await eng::WaitForSeconds(1.f);
    // Computed before interval2 is tested, so the first check of an installation records "_firstRec".
    const auto interval = GetIntervalCBS();
    if (!interval) {
        eng::Log::Warning("ddd ComBoScript.HandleUpdate(): _firstRec cannot be read in this culture; no rating prompt");
        co_return;
    }
    // The test is strict and needs a positive setting. With interval2 at 3, a span of exactly
    // three days gives 3.0 and opens nothing, while one more minute gives 3.0001 and opens the
    // prompt.
    if (interval2 > 0 && *interval > static_cast<float>(interval2)) {
        eng::Prefs::SetInt(kStarKey, 4);
        eng::Resources::Instantiate(TimeIntervalPre, transform());
    }
    eng::Prefs::SetInt(kDoneKey, 1);
}

void ComBoScript::ShowMandatoryPrompt() {
    eng::Object* o = eng::Resources::Instantiate(PromptMsgButtonNoClosePre, transform());
    auto* prompt = o ? o->GetComponent<PromptMsgButton>() : nullptr;
    if (!prompt) return;
    if (!StartScene::isSelectLanCN) {
        // A language without an entry keeps the Chinese texts, which the prompt then looks up as keys.
        eng::Object* res = eng::Resources::Asset(UmptPre);
        auto* texts = res ? res->GetComponent<UmptScr>() : nullptr;
        const std::string entry = texts ? texts->GetStr() : "";
        // Replaces the component's own text, so the split below works the same way for either
        // source.
        if (!entry.empty()) umpt = entry;
    }
    std::vector<std::string> parts = Split(umpt, ',');
    // Makes indexes 0 to 2 valid. Parts after the third are not read, so a "," inside the message
    // would push the captions one place on.
    parts.resize(std::max<std::size_t>(parts.size(), 3));  // a missing caption keeps the template's
    prompt->SetString(parts[0], parts[1], parts[2]);
    if (eng::Button* action = prompt->FuncButton.live())
        action->onClick.AddListener(this, [this] { bundleEvent(); });
}

std::optional<float> ComBoScript::GetIntervalCBS() {
    if (!eng::Prefs::HasKey(kFirstRecKey)) {
        eng::Prefs::SetString(kFirstRecKey, eng::Clock::Now().ToString());
        return intervalCBS;
    }
    // Zero doubles as the mark for "not computed", so a span under one minute is worked out again
    // at the next call. Any other value stays fixed for the process, even while the clock moves
    // on.
    if (intervalCBS == 0) {
        const auto first = eng::DateTime::Parse(eng::Prefs::GetString(kFirstRecKey));
        if (!first) return std::nullopt;
        intervalCBS = IntervalFromSeconds(eng::Clock::Now().ToUnixSeconds() - first->ToUnixSeconds());
    }
    return intervalCBS;
}

void ComBoScript::bundleEvent() {
    // The plain address leaves the choice of store app to the system; the other branch names the
    // package that must handle it.
    if (InitSet::PlatformMark == "baidu")
        RateToOther(kAppPkg, kBaiduMarketPkg);
    else
        eng::Application::OpenURL(kStoreUrl);
}

void ComBoScript::RateToOther(std::string appPkg, std::string marketPkg) { StartStoreIntent(appPkg, marketPkg); }

void ComBoScript::StartStoreIntent(const std::string& appPkg, const std::string& marketPkg) {
    auto intent = std::make_shared<eng::AndroidJavaObject>(eng::AndroidBridgeService::kIntentClass);
    intent->Call("setAction", eng::AndroidJavaClass(eng::AndroidBridgeService::kIntentClass).GetStatic<std::string>("ACTION_VIEW"));
    auto uri = eng::AndroidJavaClass(eng::AndroidBridgeService::kUriClass)
                   .CallStatic<eng::JavaObjectPtr>("parse", "market://details?id=" + appPkg);
    intent->Call("setData", uri);
    intent->Call("setPackage", marketPkg);
    // Without a current activity the finished intent is dropped and nothing opens.
    if (eng::JavaObjectPtr activity = eng::AndroidBridge::currentActivity()) activity->Call("startActivity", intent);
}

bool ComBoScript::IsAcceptedReply(const std::string& reply) {
    return reply.find(',') != std::string::npos && reply.find('|') != std::string::npos;
}

std::vector<std::string> ComBoScript::ReplyFields(const std::string& reply) {
    return Split(reply.substr(0, reply.find('|')), ',');
}

std::optional<std::vector<int>> ComBoScript::ParseVersion(const std::string& text) {
    std::vector<int> parts;
    std::size_t from = 0;
    for (;;) {
        // Taking the smaller of npos and the text size lets the end of the text close the last
        // component like a dot. For "6." the second round starts at the end, finds an empty
        // component and returns nullopt.
        const std::size_t dot = std::min(text.find('.', from), text.size());
        int value = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + dot;
        // The digit test is needed because std::from_chars would accept a minus sign, and IsOlder
        // relies on no component being negative.
        if (first == last || !std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        if (std::from_chars(first, last, value).ec != std::errc()) return std::nullopt;  // out of range
        parts.push_back(value);
        if (dot == text.size()) break;
        from = dot + 1;
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

std::optional<bool> ComBoScript::IsOlder(const std::string& a, const std::string& b) {
    auto va = ParseVersion(a), vb = ParseVersion(b);
    if (!va || !vb) return std::nullopt;
    const std::size_t n = std::max(va->size(), vb->size());
    for (std::size_t i = 0; i < n; ++i) {
        // Since parsed components are 0 or more, -1 sorts a missing one below them. Components
        // compare as numbers, so 6.1.10 is newer than 6.1.9, which a text comparison would turn
        // round.
        const int x = i < va->size() ? (*va)[i] : -1;
        const int y = i < vb->size() ? (*vb)[i] : -1;
        if (x != y) return x < y;
    }
    return false;
}

float ComBoScript::IntervalFromSeconds(std::int64_t seconds) {
    // A clock set back behind the recorded time counts as no time passed.
    if (seconds < 0) seconds = 0;
    // For 273900 seconds this gives 3 days, 4 hours and 5 minutes, so 3.0405. Hours add at most
    // 0.23 and minutes at most 0.0059, so the fraction never reaches the next whole day.
    const std::int64_t days = seconds / 86400, hours = seconds % 86400 / 3600, minutes = seconds % 3600 / 60;
    return static_cast<float>(static_cast<double>(days) + hours * 0.01 + minutes * 0.0001);
}

}  // namespace qm
