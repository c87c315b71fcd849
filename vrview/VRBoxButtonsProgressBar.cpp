#include "vrview/VRBoxButtonsProgressBar.h"

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

float Fraction(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

void SetWidth(const eng::Ref<eng::RectTransform>& r, float w) {
    if (eng::RectTransform* rt = r.live()) rt->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, w);
}

}  // namespace

void VRBoxButtonsProgressBar::SetProgress(float v) {
    progress = Fraction(v);
    SetWidth(FillRect, selfW * progress);
}

void VRBoxButtonsProgressBar::TriggerEnter() {
    if (auto* img = butImage.live()) img->color = butBColor;
}

void VRBoxButtonsProgressBar::TriggerExit() {
    if (auto* img = butImage.live()) img->color = butAColor;
}

void VRBoxButtonsProgressBar::OnRayDown() {}

void VRBoxButtonsProgressBar::OnRayUp(eng::RaycastHit hit) {
    eng::RectTransform* marker = HitPointT.live();
    if (!marker) return;
    marker->SetPosition(hit.point);
    float x = marker->anchoredPosition().x;
    // A collider a little wider than the bar must not ask for more than all of it; a bar of width 0
    // has no fraction.
    float f = selfW > 0 ? Fraction(x / selfW) : 0.f;
    SetWidth(FillRect, selfW > 0 ? std::clamp(x, 0.f, selfW) : 0.f);
    eng::SendMessage(SendObj, voidName, f);
}

}  // namespace qm
