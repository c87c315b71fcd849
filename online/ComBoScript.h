// The update check on the scene canvas. For now only its entry point: the routine "HandleUpdate",
// started by name by InitSet (first content scene of a process and after a sign-out) and by the code
// sign-in (after resetting interval2 to -1). The request, prompts and rating schedule come later.
#pragma once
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
};

}  // namespace qm
