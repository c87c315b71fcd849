// A horizontal world-space bar (the world menu's seek bar, the volume and brightness bars). A click
// ("OnRayUp" with the ray's hit) moves the hit marker to the hit point, fills the bar up to it and sends
// `voidName` with the fraction marker x / `selfW` to `SendObj`. The marker and the fill are laid out
// from the bar's left edge, so the marker's anchored x is the filled width. Highlighted (its image
// recoloured) while the gaze cursor touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp", "SetProgress".
#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsProgressBar : public eng::Component {
    QM_COMPONENT(VRBoxButtonsProgressBar, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsProgressBar>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsProgressBar::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsProgressBar::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsProgressBar::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsProgressBar::OnRayUp);
        b.Method("SetProgress", &VRBoxButtonsProgressBar::SetProgress);
    }

    eng::Ref<eng::Object> SendObj;
    std::string voidName;
    eng::Ref<eng::RectTransform> HitPointT;  // the hit marker
    eng::Ref<eng::RectTransform> FillRect;   // the fill
    float selfW = 435;                       // the bar's width
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    float progress = 0;  // the fraction last shown by SetProgress, 0..1

    // Shows the fraction v (0..1; out of range is clamped, not a number reads 0): the fill's width
    // becomes selfW * v, its height unchanged.
    void SetProgress(float v);

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp(eng::RaycastHit hit);
};

}  // namespace qm
