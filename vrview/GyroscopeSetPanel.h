// The popup where the user picks the tracking type ("GyroType" 1, 2 or 3). A choice is written at
// once but takes effect at the next scene load; closing after a change says so. The popup is shown
// by a button of the template it sits in and is not on the open-panel stack.
//
// Template bindings: "OnSwitch" (int 1..3), "OnClose".
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace eng {
class Transform;
}

namespace qm {

class GyroscopeSetPanel : public eng::Component {
    QM_COMPONENT(GyroscopeSetPanel, eng::Component)
public:
    static void Bind(eng::ClassBinder<GyroscopeSetPanel>& b) {
        b.Method("OnSwitch", &GyroscopeSetPanel::OnSwitch).Method("OnClose", &GyroscopeSetPanel::OnClose);
    }

    eng::Ref<eng::Transform> checkMarkT;
    // Children 0, 1, 2: the options of types 1, 2, 3; each option's child 0 takes the check mark.
    eng::Ref<eng::Transform> parentT;
    std::vector<eng::Ref<eng::Object>> falseObjs;
    int type = 2;   // the type when the popup started
    int _type = 2;  // the type chosen since

    void OnSwitch(int inx);
    void OnClose();

    void Start() override;

private:
    void MoveCheckMark(int t);
};

}  // namespace qm
