#include "vrview/calibration.h"

#include <string>

#include "platform/ui/Text.h"

namespace qm {

void calibration::OnStart(int i) {
    n = i;
    if (eng::Text* t = _text.live()) t->text = std::to_string(n);
    // A second start must not leave the first countdown's timer ticking beside the new one.
    CancelInvoke("Updateing");
    InvokeRepeating("Updateing", kStepSeconds, kStepSeconds);
}

void calibration::Updateing() {
    n -= 1;
    eng::Text* t = _text.live();
    if (n > 0) {
        if (t) t->text = std::to_string(n);
        return;
    }
    if (t) t->text = "";
    CancelInvoke("Updateing");
}

}  // namespace qm
