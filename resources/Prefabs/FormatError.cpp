// "Prefabs/FormatError": the error overlay, placed under the anchor of a screen slot in the view; its
// text is at the root.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/HubParts.h"

namespace qm {
namespace {

eng::Object* BuildFormatError() {
    eng::Object* root = eng::Object::CreateUI("FormatError");
    root->rectTransform()->SetSizeDelta({900, 240});
    eng::Text* t = prefabs::AddLabel(root, "Loading Error!", 48);
    t->supportRichText = true;  // the panels add the file name in a grey <color> tag
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/FormatError", &BuildFormatError);
}  // namespace qm
