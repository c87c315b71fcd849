// "Prefabs/FormatError": the error overlay, placed under the anchor of a screen slot in the view; its
// text is at the root, on a dark strip of its own so it reads on whatever the slot still shows.
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildFormatError() {
    eng::Object* root = eng::Object::CreateUI("FormatError");
    root->rectTransform()->SetSizeDelta({900, 240});
    kit::Fill(root, Style::Get().toast, false);  // drawn before the text on the same object
    eng::Text* t = kit::Plain(root, "Loading Error!", Style::Get().fontTitle);
    t->supportRichText = true;  // the panels add the file name in a grey <color> tag
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/FormatError", &BuildFormatError);
}  // namespace qm
