// "Prefabs/BrightnessAdjUI": the colour panel. Child 0 is the box; its children 0, 1 and 2 are the
// brightness, contrast and saturation sliders of the eye pictures (0.2 to 2, 0.2 to 2, 0 to 2), child 3
// the phone's screen brightness (0.05 to 1: never fully dark), each with its caption and value.
// A clear image over the whole screen keeps taps off the panel below.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/BrightnessAdjUI.h"

namespace qm {
namespace {

using eng::Object;

struct Row {
    eng::Slider* slider;
    eng::Text* value;
};

// A slider row: the caption on the left, the slider, the value on the right.
Row MakeRow(const std::string& name, Object* parent, const std::string& caption, float y, float min, float max) {
    const Style& s = Style::Get();
    eng::Slider* slider = kit::Slider(name, parent, {60, y}, {760, 40}, min, max);
    Object* o = slider->gameObject();
    slider->SetValueWithoutNotify(1.f);

    kit::Label("Caption", o, caption, {-540, 0}, {260, 60}, s.fontBody);
    // The value is a number, not a text to translate.
    return {slider, kit::Plain(kit::Element("Value", o, {480, 0}, {160, 60}), "1", s.fontBody)};
}

Object* BuildBrightnessAdjUI() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("BrightnessAdjUI");
    kit::Fill(root, eng::Color::clear());
    auto* panel = root->AddComponent<BrightnessAdjUI>();

    Object* box = kit::Element("Box", root, {0, -200}, {1400, 600});  // child 0
    kit::Fill(box, s.box);

    struct Spec {
        const char* name;
        const char* caption;
        const char* handler;
        float min, max;
        eng::Ref<eng::Text>* text;
    };
    const Spec colour[3] = {
        {"Brightness", "亮度", "OnValueChange_brightness", 0.2f, 2.f, &panel->brightnessText},
        {"Contrast", "对比度", "OnValueChange_contrast", 0.2f, 2.f, &panel->contrastText},
        {"Saturation", "饱和度", "OnValueChange_saturation", 0.f, 2.f, &panel->saturationText},
    };
    float y = 170;  // the first row clear of the close button in the box's corner
    for (const Spec& c : colour) {
        Row row = MakeRow(c.name, box, c.caption, y, c.min, c.max);
        row.slider->onValueChanged.AddPersistentListener(panel, c.handler, row.slider);
        *c.text = row.value;
        y -= 110;
    }
    Row screen = MakeRow("ScreenBrightness", box, "屏幕亮度", -170, 0.05f, 1.f);
    screen.slider->onValueChanged.AddPersistentListener(panel, "OnChangeBrightness");
    panel->sli_Brightness = screen.slider;
    panel->brightnessSysText = screen.value;

    // Below the value column, clear of every row's value.
    kit::PushButton("Close", box, "关闭", {590, -250}, {160, 80}, s.fontControl)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/BrightnessAdjUI", &BuildBrightnessAdjUI);
}  // namespace qm
