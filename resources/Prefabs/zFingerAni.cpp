// "Prefabs/zFingerAni": the one-time finger hint under the start text, a finger image tapping in a loop.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qm {
namespace {

eng::Object* BuildFingerAni() {
    eng::Object* root = eng::Object::CreateUI("zFingerAni");
    root->rectTransform()->SetAnchoredPosition({0, -120});
    root->rectTransform()->SetSizeDelta({120, 120});
    auto* finger = root->AddComponent<eng::UiImage>();
    finger->raycastTarget = false;  // a hint only: taps go through to the panel
    auto* anim = root->AddComponent<eng::Animator>();
    anim->AddState("FingerTap", 1.f, true);
    anim->defaultState = "FingerTap";
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/zFingerAni", &BuildFingerAni);
}  // namespace qm
