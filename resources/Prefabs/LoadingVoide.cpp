// "Prefabs/LoadingVoide": the loading overlay. The root stays on the scene canvas; child 0 is the part
// shown in the view (the hub moves it under the current slot's anchor), a spinner with its text at
// child 0. Nothing of it catches taps.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/HubParts.h"

namespace qm {
namespace {

eng::Object* BuildLoadingVoide() {
    eng::Object* root = eng::Object::CreateUI("LoadingVoide");
    prefabs::Stretch(root);

    eng::Object* view = eng::Object::CreateUI("LoadingVoideCamera", root);
    view->rectTransform()->SetSizeDelta({200, 200});
    auto* spinner = view->AddComponent<eng::UiImage>();
    spinner->color = eng::Color(1, 1, 1, 0.85f);
    spinner->type = eng::UiImage::Type::Filled;
    spinner->SetFillAmount(0.75f);
    spinner->raycastTarget = false;

    eng::Object* text = eng::Object::CreateUI("Text", view);
    text->rectTransform()->SetSizeDelta({800, 80});
    text->rectTransform()->SetAnchoredPosition({0, -160});
    prefabs::AddLabel(text, "", 36);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/LoadingVoide", &BuildLoadingVoide);
}  // namespace qm
