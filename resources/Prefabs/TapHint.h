// The motion of the finger hint: the finger presses down and lifts once per pass of the hint's
// animator state, and a ring spreads from the fingertip at each press. Driven by the animator's state
// time, so it follows the game clock and stops where the animator stops.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace eng {
class Animator;
class RectTransform;
class UiImage;
}  // namespace eng

namespace qm {

class TapHint : public eng::Component {
    QM_COMPONENT(TapHint, eng::Component)
public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::RectTransform> finger;
    eng::Ref<eng::UiImage> ring;
    float pressDepth = 18;  // canvas units the finger moves down

    void LateUpdate() override;
};

}  // namespace qm
