// "Prefabs/GyroscopeSetPanel": the tracking-type popup, to be placed inactive in the template that
// shows it. Three options (types 1, 2, 3), each with a box at child 0 that takes the check mark, which
// starts on type 2, the default; and the close button.
#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "vrview/GyroscopeSetPanel.h"

namespace qm {
namespace {

eng::Object* BuildGyroscopeSetPanel() {
    const Style& s = Style::Get();
    // The layer dims the settings entries around the box and takes their taps; the box is its first
    // child, so the controls (its siblings, at the same centre) draw over it.
    eng::Object* root = kit::FullScreen("GyroscopeSetPanel");
    kit::Fill(root, s.scrim);
    kit::Fill(kit::Element("Box", root, {0, 0}, {1000, 760}), s.box);
    auto* panel = root->AddComponent<GyroscopeSetPanel>();

    kit::Label("Title", root, "陀螺仪类型", {0, 300}, {900, 80}, s.fontHeading);

    eng::Object* options = kit::Element("Options", root, {0, 20}, {900, 420});
    panel->parentT = options->transform();
    const char* captions[3] = {"标准陀螺仪", "新版 3D 陀螺仪（推荐）", "加速度陀螺仪（需校准）"};
    eng::Object* boxes[3] = {};
    for (int i = 0; i < 3; ++i) {
        eng::Object* option = kit::Element("Option" + std::to_string(i + 1), options, {0, 140.f - 140.f * i}, {860, 120});
        kit::MakeButton(option)->onClick.AddPersistentListener(panel, "OnSwitch", i + 1);
        boxes[i] = kit::Element("CheckBox", option, {-370, 0}, {60, 60});  // child 0
        kit::Fill(boxes[i], s.checkBox, false);
        kit::Label("Text", option, captions[i], {40, 0}, {700, 100}, s.fontBody);
    }

    eng::Object* mark = kit::Element("CheckMark", boxes[1], {0, 0}, {44, 44});
    kit::Fill(mark, s.glyph, false)->sprite = kit::CheckSprite("CheckMark", 44);
    panel->checkMarkT = mark->transform();

    kit::PushButton("Close", root, "确定", {0, -300}, {300, 100}, s.fontBody)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/GyroscopeSetPanel", &BuildGyroscopeSetPanel);
}  // namespace qm
