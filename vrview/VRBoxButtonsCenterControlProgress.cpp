#include "vrview/VRBoxButtonsCenterControlProgress.h"

#include <algorithm>
#include <cmath>

namespace qm {

void VRBoxButtonsCenterControlProgress::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsCenterControlProgress::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsCenterControlProgress::OnRayDown() {}

void VRBoxButtonsCenterControlProgress::OnRayUp(eng::RaycastHit hit) {
    eng::RectTransform* marker = HitPointT.live();
    if (!marker) return;
    marker->SetPosition(hit.point);
    // The list scrolls to a fraction: keep it in range even when the collider overhangs the bar.
    float f = selfH > 0 ? -marker->anchoredPosition().y / selfH : 0.f;
    f = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
    eng::SendMessage(sysAlbumG, "OnScrBarCenter", f);
}

}  // namespace qm
