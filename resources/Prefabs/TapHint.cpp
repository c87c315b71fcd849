#include "resources/Prefabs/TapHint.h"

#include <cmath>

#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qm {

void TapHint::LateUpdate() {
    eng::Animator* a = animator.live();
    if (!a) return;
    const float phase = a->stateTime() - std::floor(a->stateTime());  // one tap per second of state time
    // Down over the first quarter, up over the second, then rest.
    const float press = phase < 0.25f ? phase / 0.25f : phase < 0.5f ? 1 - (phase - 0.25f) / 0.25f : 0.f;
    if (eng::RectTransform* f = finger.live()) f->SetAnchoredPosition({0, -press * pressDepth});
    if (eng::UiImage* r = ring.live()) {
        // The ring starts at the bottom of the press and fades as it spreads.
        const float t = phase < 0.25f ? 0.f : (phase - 0.25f) / 0.75f;
        const float s = 0.5f + t;
        r->transform()->SetLocalScale({s, s, 1});
        eng::Color c = r->color;
        c.a = phase < 0.25f ? 0.f : 0.8f * (1 - t);
        r->color = c;
    }
}

}  // namespace qm
