// "Prefabs/LoadingVoide": the loading overlay. The root stays on the scene canvas; child 0 is the part
// shown in the view (the hub moves it under the current slot's anchor), a spinner with its text at
// child 0. Nothing of it catches taps.
#include "platform/engine/Resources.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

eng::Object* BuildLoadingVoide() {
    const Style& s = Style::Get();
    eng::Object* root = kit::FullScreen("LoadingVoide");

    eng::Object* view = kit::Element("LoadingVoideCamera", root, {0, 0}, {200, 200});
    auto* spinner = kit::Fill(view, s.glyphSoft, false);
    spinner->type = eng::UiImage::Type::Filled;
    spinner->SetFillAmount(0.75f);

    kit::Plain(kit::Element("Text", view, {0, -160}, {800, 80}), "", s.fontBody);
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/LoadingVoide", &BuildLoadingVoide);
}  // namespace qm
