// The update check on the scene canvas. For now only its entry point: the routine "HandleUpdate",
// started by name by InitSet (first content scene of a process and after a sign-out) and by the code
// sign-in (after resetting interval2 to -1). The request, prompts and rating schedule come later;
// the reply and version rules they rest on are here already.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace qm {

class ComBoScript : public eng::Component {
    QM_COMPONENT(ComBoScript, eng::Component)
public:
    static void Bind(eng::ClassBinder<ComBoScript>& b) { b.Method("HandleUpdate", &ComBoScript::HandleUpdate); }

    // Rating interval in days of the latest accepted reply; -1 = none since the process started or
    // the last sign-in.
    static int interval2;
    // How many times HandleUpdate has started in this process (read by tests).
    static int handleUpdateStarts;

    eng::Routine HandleUpdate();

    // ---- Update-check reply ----
    static constexpr const char* kVersion = "6.1.5";  // the app's own version text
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
};

}  // namespace qm
