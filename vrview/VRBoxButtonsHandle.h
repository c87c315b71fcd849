// The handle of a world-space scroll bar. Its box collider has to follow the handle's size, which the
// scroll bar changes with the list's length: `OnScrollbarVChange` is bound to the bar's value-changed
// event. The protocol messages reach it and do nothing.
#pragma once

#include "platform/engine/Component.h"

namespace qm {

class VRBoxButtonsHandle : public eng::Component {
    QM_COMPONENT(VRBoxButtonsHandle, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsHandle>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsHandle::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsHandle::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsHandle::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsHandle::OnRayUp);
        b.Method("OnScrollbarVChange", &VRBoxButtonsHandle::OnScrollbarVChange);
    }

    // Sets the object's box collider to (17, height of its rectangle, 1).
    void OnScrollbarVChange();

    void TriggerEnter() {}
    void TriggerExit() {}
    void OnRayDown() {}
    void OnRayUp() {}
};

}  // namespace qm
