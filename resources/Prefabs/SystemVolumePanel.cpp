// "Prefabs/SystemVolumePanel": the volume and brightness popup. SystemVolumePanel at the root, which
// covers only its box, so taps and swipes beside it still reach the playback panel. Child 0 is the box
// with the volume row, the brightness row (sliders 0..1) and the close button.
#include "media/playback/SystemVolumePanel.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;

// A slider row: the caption on the left, the slider on the right.
eng::Slider* MakeRow(const std::string& name, Object* parent, const std::string& caption, float y) {
    const Style& s = Style::Get();
    eng::Slider* slider = kit::Slider(name, parent, {80, y}, {640, 40}, 0.f, 1.f);
    Object* o = slider->gameObject();
    kit::Label("Caption", o, caption, {-440, 0}, {200, 60}, s.fontBody);
    return slider;
}

Object* BuildSystemVolumePanel() {
    const Style& s = Style::Get();
    Object* root = kit::Element("SystemVolumePanel", nullptr, {0, -250}, {1000, 380});
    auto* panel = root->AddComponent<SystemVolumePanel>();

    Object* box = kit::FullScreen("Box", root);  // child 0
    kit::Fill(box, s.box);

    panel->sli_Audio = MakeRow("Volume", box, "音量", 60);
    panel->sli_Audio->onValueChanged.AddPersistentListener(panel, "OnChangeAudio");
    panel->sli_Brightness = MakeRow("Brightness", box, "亮度", -80);
    panel->sli_Brightness->onValueChanged.AddPersistentListener(panel, "OnChangeBrightness");
    kit::PushButton("Close", box, "关闭", {410, 140}, {140, 70}, s.fontSmall)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SystemVolumePanel", &BuildSystemVolumePanel);
}  // namespace qm
