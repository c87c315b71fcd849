// The vertical world-space scroll bar of the list screens (folder album, favourites, import panel). A
// click ("OnRayUp" with the ray's hit) moves the hit marker to the hit point and sends "OnScrBarCenter"
// with the fraction from the top, -(marker's anchored y) / `selfH`, to the list screen `sysAlbumG`. The
// marker is laid out from the bar's top edge, downward. Highlighted (its image recoloured) while the
// gaze cursor touches it.
//
// Handlers: "TriggerEnter", "TriggerExit", "OnRayDown" (nothing), "OnRayUp".
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qm {

class VRBoxButtonsCenterControlProgress : public eng::Component {
    QM_COMPONENT(VRBoxButtonsCenterControlProgress, eng::Component)
public:
    static void Bind(eng::ClassBinder<VRBoxButtonsCenterControlProgress>& b) {
        b.Method("TriggerEnter", &VRBoxButtonsCenterControlProgress::TriggerEnter);
        b.Method("TriggerExit", &VRBoxButtonsCenterControlProgress::TriggerExit);
        b.Method("OnRayDown", &VRBoxButtonsCenterControlProgress::OnRayDown);
        b.Method("OnRayUp", &VRBoxButtonsCenterControlProgress::OnRayUp);
    }

    eng::Ref<eng::Object> sysAlbumG;         // the list screen
    eng::Ref<eng::RectTransform> HitPointT;  // the hit marker
    float selfH = 435;                       // the bar's height
    eng::Color butAColor{0, 1, 1, 1};        // normal
    eng::Color butBColor{0, 0.8f, 0.8f, 1};  // highlighted
    eng::Ref<eng::UiImage> butImage;

    void TriggerEnter();
    void TriggerExit();
    void OnRayDown();
    void OnRayUp(eng::RaycastHit hit);
};

}  // namespace qm
