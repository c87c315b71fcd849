// "Prefabs/PromptBlackBox": the toast, a dark strip low on the screen with its text at child 0. It
// lets taps through.
#include "platform/engine/Resources.h"
#include "platform/ui/RectTransform.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildPromptBlackBox() {
    const Style& s = Style::Get();
    eng::Object* root = kit::Element("PromptBlackBox", nullptr, {0, -330}, {1000, 120});
    kit::Fill(root, s.prompt, false);
    eng::Object* text = eng::Object::CreateUI("Text", root);
    kit::Stretch(text, {30, 0});
    kit::Plain(text, "", s.fontLarge);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/PromptBlackBox", &BuildPromptBlackBox);
}  // namespace qm
