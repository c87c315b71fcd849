// A gaze target that only wakes the gaze cursor: when the gaze target (a box moving with the view)
// enters this trigger volume, the cursor is shown and this object's child 0, a world-space button, is
// told "TriggerEnter"; the cursor's own dwell then clicks it. Leaving hides the cursor again, unless a
// world menu is open (the close position has a child). Nothing happens while the scene's start hint
// exists; entering does nothing during the gaze cool-down.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class Transform;
}

namespace qm {

class OpenMenuTrigger3D : public eng::Component {
    QM_COMPONENT(OpenMenuTrigger3D, eng::Component)
public:
    // ---- Scene settings ----
    eng::Ref<eng::Transform> CloseMenuWorldPosT;  // the world canvas's close position
    eng::Ref<eng::Transform> CursorT;             // the gaze cursor
    eng::Ref<eng::Object> OpenMenuTrigger2;       // the gaze target
    eng::Ref<eng::Object> StartTextG;             // the scene's start hint

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    bool IsTarget(const eng::Collider* other) const;
    bool MenuOpen() const;
};

}  // namespace qm
