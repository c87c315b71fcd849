// "Prefabs/PromptBlackBox": the toast, a dark strip low on the screen with its text at child 0. It
// lets taps through.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/HubParts.h"

namespace qm {
namespace {

eng::Object* BuildPromptBlackBox() {
    eng::Object* root = eng::Object::CreateUI("PromptBlackBox");
    root->rectTransform()->SetSizeDelta({1000, 120});
    root->rectTransform()->SetAnchoredPosition({0, -330});
    auto* img = root->AddComponent<eng::UiImage>();
    img->color = eng::Color(0, 0, 0, 0.75f);
    img->raycastTarget = false;
    eng::Object* text = eng::Object::CreateUI("Text", root);
    prefabs::Stretch(text, {30, 0});
    prefabs::AddLabel(text, "", 40);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PromptBlackBox", &BuildPromptBlackBox);
}  // namespace qm
