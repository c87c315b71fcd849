// "Prefabs/visualFieldText": the field-of-view label of the stereo panel's zoom, a dark box near the top
// of the view. Child 0 is the text the panel writes the angle into; child 1 the caption. It lets taps
// and drags through.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/HubParts.h"
#include "resources/Prefabs/TemplateText.h"

namespace qm {
namespace {

eng::Object* BuildVisualFieldText() {
    eng::Object* root = eng::Object::CreateUI("visualFieldText");
    root->rectTransform()->SetSizeDelta({260, 150});
    root->rectTransform()->SetAnchoredPosition({0, 380});
    auto* img = root->AddComponent<eng::UiImage>();
    img->color = eng::Color(0, 0, 0, 0.6f);
    img->raycastTarget = false;

    eng::Object* value = parts::Element("Text", root, {0, 20}, {260, 90});
    prefabs::AddLabel(value, "", 64);

    parts::Label("Caption", root, "视场角", {0, -50}, {260, 44}, 30);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/visualFieldText", &BuildVisualFieldText);
}  // namespace qm
