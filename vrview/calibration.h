// The 3-2-1 countdown shown before a recentre: "OnStart" (int n) shows n and counts down every 0.6 s;
// at 0 the text goes blank. A countdown started again restarts from its new n.
//
// Message: "OnStart" (int). Timer: "Updateing".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace eng {
class Text;
}

namespace qm {

class calibration : public eng::Component {
    QM_COMPONENT(calibration, eng::Component)
public:
    static void Bind(eng::ClassBinder<calibration>& b) {
        b.Method("OnStart", &calibration::OnStart).Method("Updateing", &calibration::Updateing);
    }

    static constexpr float kStepSeconds = 0.6f;

    eng::Ref<eng::Text> _text;  // shows the count
    int n = 3;

    void OnStart(int i);
    void Updateing();
};

}  // namespace qm
