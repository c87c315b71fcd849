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
#include "resources/Prefabs/TemplateText.h"

namespace qm {
namespace {

using eng::Object;

// A slider row: the caption on the left, the slider on the right.
eng::Slider* MakeRow(const std::string& name, Object* parent, const std::string& caption, float y) {
    eng::Slider* slider = parts::Slider(name, parent, {80, y}, {640, 40}, 0.f, 1.f, {48, 48});
    Object* o = slider->gameObject();
    parts::Label("Caption", o, caption, {-440, 0}, {200, 60}, 36);
    return slider;
}

Object* BuildSystemVolumePanel() {
    Object* root = Object::CreateUI("SystemVolumePanel");
    root->rectTransform()->SetSizeDelta({1000, 380});
    root->rectTransform()->SetAnchoredPosition({0, -250});
    auto* panel = root->AddComponent<SystemVolumePanel>();

    Object* box = parts::Element("Box", root, {0, 0}, {0, 0});  // child 0
    box->rectTransform()->SetAnchors({0, 0}, {1, 1});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.1f, 0.85f);

    panel->sli_Audio = MakeRow("Volume", box, "音量", 60);
    panel->sli_Audio->onValueChanged.AddPersistentListener(panel, "OnChangeAudio");
    panel->sli_Brightness = MakeRow("Brightness", box, "亮度", -80);
    panel->sli_Brightness->onValueChanged.AddPersistentListener(panel, "OnChangeBrightness");
    parts::PushButton("Close", box, "关闭", {410, 140}, {140, 70}, 30)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/SystemVolumePanel", &BuildSystemVolumePanel);
}  // namespace qm
