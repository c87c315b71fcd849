// A gaze dwell target that opens the world menu: a trigger volume on the world canvas that the gaze
// target (a box moving with the view) enters. A 2-s stay shows the open-menu button's progress, then
// sends "MenuWorldOX" to the root of this hierarchy (the world canvas) and starts the gaze cool-down.
// Nothing happens while the scene's start hint exists or during the cool-down.
//
// Which button and target are used follows the current ScreenSlot: 0 the single-screen pair, 1 or 2
// the A/B pair. The button's child 0 is its dwell progress, and child 0 of that a second progress
// element. Sends "TriggerEnter" and "TriggerExit" to the button. Timer: "LoadingGFalse" (the dwell).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class AudioSource;
}

namespace qm {

class OpenMenuTrigger : public eng::Component {
    QM_COMPONENT(OpenMenuTrigger, eng::Component)
public:
    static void Bind(eng::ClassBinder<OpenMenuTrigger>& b) {
        b.Method("LoadingGFalse", &OpenMenuTrigger::LoadingGFalse);
    }

    static constexpr float kDwellSeconds = 2.f;
    static constexpr float kCoolDownSeconds = 1.f;

    // ---- Scene settings ----
    eng::Ref<eng::Object> OpenMenu, OpenMenu_double;                  // the open-menu buttons
    eng::Ref<eng::Object> OpenMenuTrigger2, OpenMenuTrigger2_double;  // the gaze targets
    eng::Ref<eng::Object> StartTextG;   // the scene's start hint; nothing happens while it exists
    eng::Ref<eng::AudioSource> audS;    // played when a dwell starts
    // ---- State ----
    eng::Ref<eng::Object> OtherG;  // the target inside the trigger, or empty

    // The dwell has lasted its 2 s.
    void LoadingGFalse();

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

private:
    eng::Object* Target() const;  // by the current ScreenSlot
    eng::Object* Button() const;
    void HideProgress() const;
};

}  // namespace qm
