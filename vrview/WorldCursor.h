// The gaze cursor: a trigger box straight ahead of the eyes. Looking at a world-space button for 2 s
// (the dwell) clicks it; after a click no new dwell starts for 1 s (the cool-down).
//
// To what it touches it sends "TriggerEnter" and "TriggerExit" (objects named "Panel" are skipped).
// Only in gaze mode does it dwell: "LoadingGFalse" (the 2-s timer) sends "OnRayUp" without argument
// to an object named "OpenMenuMR", and otherwise hands the click to the world canvas as a button event
// (a press for a hold button, a release for any other), which casts the camera ray.
//
// Leaving the object it dwells on cancels the dwell; leaving a hold button after its dwell clicked
// sends it "OnRayUp" without argument. Leaving any other object only unhighlights it, so sliding onto
// an adjacent button keeps that button's dwell. Hiding the cursor cancels the dwell: a hidden cursor
// gets no trigger exits, and a dwell must not click once the user has looked away.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace qm {

class CanvasWorld;

class WorldCursor : public eng::Component {
    QM_COMPONENT(WorldCursor, eng::Component)
public:
    static void Bind(eng::ClassBinder<WorldCursor>& b) {
        b.Method("LoadingGFalse", &WorldCursor::LoadingGFalse);
        b.Method("OnClicked", &WorldCursor::OnClicked);
    }

    // Game time before which no gaze dwell may start. Process-wide; the folder album sets it to 1
    // once its cells are loaded, which ends any cool-down.
    static float nextRayClick;

    eng::Ref<eng::Object> progressBarG;  // shown while a dwell runs
    eng::Ref<CanvasWorld> cWor;          // gets the dwell clicks
    eng::Ref<eng::Object> OtherG;        // the object whose dwell runs or ran last

    // The controller button went down with the world menu open: cancels a running dwell.
    void OnClicked();
    // The dwell has lasted its 2 s.
    void LoadingGFalse();

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;
    void OnDisable() override;

private:
    void CancelDwell();
};

}  // namespace qm
