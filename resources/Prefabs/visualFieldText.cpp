// "Prefabs/visualFieldText": the field-of-view label of the stereo panel's zoom, a dark box near the top
// of the view. Child 0 is the text the panel writes the angle into; child 1 the caption. It lets taps
// and drags through.
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildVisualFieldText() {
    const Style& s = Style::Get();
    eng::Object* root = kit::Element("visualFieldText", nullptr, {0, 380}, {260, 150});
    kit::Fill(root, s.toast, false);
    kit::Plain(kit::Element("Text", root, {0, 20}, {260, 90}), "", s.fontReadout);
    kit::Label("Caption", root, "视场角", {0, -50}, {260, 44}, s.fontControl);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/visualFieldText", &BuildVisualFieldText);
}  // namespace qm
