// The update check on the scene canvas (beside the hub and InitSet). The routine "HandleUpdate",
// started by name by InitSet (first content scene of a process and after a sign-out) and by the code
// sign-in (after resetting interval2 to -1), asks the second endpoint ("handleupdate2") once per process
// and sign-in, and from the reply opens the update panel (once per newest version), the mandatory-update
// prompt (force level above 3; not on the open-panel stack, never closed) and, once per installation,
// the rating prompt.
//
// Reply: groups split at "|", only group 0 read, its fields split at ",": 0 rating interval in days,
// 1 unread, 2 force level, 3 newest version, 4 "0" = the update panel lists no stores. A reply without
// "," or "|" ends the check before the rating step; an unreadable field ends it at the step that reads
// it, keeping what was done before. A request error (also a time-out) skips to the rating step.
//
// Keys: "_newversionprompt" ("newv" + the last compared version), "_firstRec" (first rating check, the
// engine culture's date-time text), "starInx" (present = the rating prompt never opens again),
// "lrupdateprompt" (1 once a check reached its end).
// Handlers: "HandleUpdate" (routine), "bundleEvent".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class ComBoScript : public eng::Component {
    QM_COMPONENT(ComBoScript, eng::Component)
public:
    static void Bind(eng::ClassBinder<ComBoScript>& b);

    // ---- Process-wide (memory only) ----
    // The whole text of the latest reply that came without a request error, kept before it is tested;
    // empty = no reply in this process. The update panel reads it.
    static std::optional<std::string> cbsinterval2;
    // Rating interval in days of the latest accepted reply; -1 = none since the process started or
    // the last sign-in.
    static int interval2;
    // The cached rating interval; 0 = not computed yet.
    static float intervalCBS;
    // How many times HandleUpdate has started in this process (read by tests).
    static int handleUpdateStarts;

    // ---- Scene settings ----
    // The mandatory-update prompt's Chinese texts: message, first caption, action caption, split at ",".
    std::string umpt = "发现新版本，请更新到最新版本后使用！,取消,立即更新";
    eng::TemplateRef CheckUpdatePanelPre{"Prefabs/CheckUpdatePanel"};
    eng::TemplateRef PromptMsgButtonNoClosePre{"Prefabs/PromptMsgButton_NoClose"};
    eng::TemplateRef TimeIntervalPre{"Prefabs/TimeInterval2"};
    eng::TemplateRef UmptPre{"Localizations/UmptPre"};

    static constexpr const char* kVersion = "6.1.5";  // the app's own version text
    static constexpr const char* kAppPkg = "com.tolvik.Quelmora";
    static constexpr const char* kStoreUrl = "market://details?id=com.tolvik.Quelmora";
    static constexpr const char* kBaiduMarketPkg = "com.baidu.appsearch";
    static constexpr const char* kNewVersionKey = "_newversionprompt";
    static constexpr const char* kFirstRecKey = "_firstRec";
    static constexpr const char* kStarKey = "starInx";
    static constexpr const char* kDoneKey = "lrupdateprompt";

    eng::Routine HandleUpdate();
    // The rating interval since the installation's first rating check (recorded now when there is none:
    // then the cached value, 0 unless computed earlier). nullopt when "_firstRec" cannot be read back
    // with the current culture's parser.
    static std::optional<float> GetIntervalCBS();
    // The app's store page: through the store app in the channel "baidu", else the market address.
    void bundleEvent();
    void RateToOther(std::string appPkg, std::string marketPkg);
    // The intent behind RateToOther: VIEW "market://details?id=" + appPkg, bound to marketPkg.
    static void StartStoreIntent(const std::string& appPkg, const std::string& marketPkg);

    // ---- Update-check reply ----
    // A reply is read only when it holds at least one "," and one "|".
    static bool IsAcceptedReply(const std::string& reply);
    // Group 0 (before the first "|") split at ",", empty fields kept.
    static std::vector<std::string> ReplyFields(const std::string& reply);
    // Two to four dot-separated non-negative integers; nullopt for anything else.
    static std::optional<std::vector<int>> ParseVersion(const std::string& text);
    // a is older than b, component by component; a missing component is lower than any present one
    // (6.1.5 < 6.1.5.0). nullopt when either is no version text.
    static std::optional<bool> IsOlder(const std::string& a, const std::string& b);
    // Whole days + remaining whole hours x 0.01 + remaining whole minutes x 0.0001 of a span.
    static float IntervalFromSeconds(std::int64_t seconds);

private:
    void ShowMandatoryPrompt();
};

}  // namespace qm
