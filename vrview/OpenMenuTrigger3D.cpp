/*
 * Shows or hides the gaze cursor as the gaze target crosses the trigger, and passes the same event
 * on to the button in child 0. Both callbacks filter through IsTarget, and the exit also asks
 * MenuOpen, because an open menu still needs the cursor.
 */
#include "vrview/OpenMenuTrigger3D.h"

#include "platform/engine/Collider.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "vrview/WorldCursor.h"

namespace qm {

namespace {
const eng::Vector3 kCursorPos{0, 0, -90};
}

bool OpenMenuTrigger3D::IsTarget(const eng::Collider* other) const {
    eng::Object* target = OpenMenuTrigger2.live();
    return target && other && other->attachedObject() == target && !StartTextG;
}

bool OpenMenuTrigger3D::MenuOpen() const {
    eng::Transform* pos = CloseMenuWorldPosT.live();
    if (!pos) return false;
    // A closed menu's close target stays in the child list until the end of the frame.
    for (eng::Transform* c : pos->children())
        if (c->gameObject()->IsAlive()) return true;
    return false;
}

void OpenMenuTrigger3D::OnTriggerEnter(eng::Collider* other) {
    // The cool-down is tested only on entry, so leaving during it can still hide the cursor.
    if (WorldCursor::nextRayClick > eng::Time::time() || !IsTarget(other)) return;
    if (eng::Transform* c = CursorT.live()) {
        c->gameObject()->SetActive(true);
        c->SetLocalPosition(kCursorPos);
    }
    if (eng::Object* button = gameObject()->child(0)) button->SendMessage("TriggerEnter");
}

void OpenMenuTrigger3D::OnTriggerExit(eng::Collider* other) {
    // With a menu open the button gets no "TriggerExit" either, as the whole exit is skipped.
    if (!IsTarget(other) || MenuOpen()) return;
    if (eng::Transform* c = CursorT.live()) c->gameObject()->SetActive(false);
    if (eng::Object* button = gameObject()->child(0)) button->SendMessage("TriggerExit");
}

}  // namespace qm
