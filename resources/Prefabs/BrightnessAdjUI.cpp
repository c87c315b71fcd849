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
#include "resources/Prefabs/TemplateText.h"
#include "shell/BrightnessAdjUI.h"

namespace qm {
namespace {

using eng::Object;
using eng::Vector2;

struct Row {
    eng::Slider* slider;
    eng::Text* value;
};

// A slider row: the caption on the left, the slider, the value on the right.
Row MakeRow(const std::string& name, Object* parent, const std::string& caption, float y, float min, float max) {
    Object* o = parts::Element(name, parent, {60, y}, {760, 40});
    o->AddComponent<eng::UiImage>()->color = eng::Color(1, 1, 1, 0.25f);
    Object* fillArea = parts::Element("Fill Area", o, {0, 0}, {0, 0});
    fillArea->rectTransform()->SetAnchors({0, 0}, {1, 1});
    Object* fill = parts::Element("Fill", fillArea, {0, 0}, {0, 0});
    auto* fillImage = fill->AddComponent<eng::UiImage>();
    fillImage->color = eng::Color(0.12f, 0.52f, 0.95f, 1);
    fillImage->raycastTarget = false;
    Object* slideArea = parts::Element("Handle Slide Area", o, {0, 0}, {0, 0});
    slideArea->rectTransform()->SetAnchors({0, 0}, {1, 1});
    Object* handle = parts::Element("Handle", slideArea, {0, 0}, {48, 24});
    auto* handleImage = handle->AddComponent<eng::UiImage>();
    handleImage->color = eng::Color::white();
    auto* slider = o->AddComponent<eng::Slider>();
    slider->targetGraphic = handleImage;
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(1.f);

    parts::Label("Caption", o, caption, {-540, 0}, {260, 60}, 36);
    // The value is a number, not a text to translate.
    auto* value = parts::Element("Value", o, {480, 0}, {160, 60})->AddComponent<eng::Text>();
    value->text = "1";
    value->fontSize = 36;
    value->alignment = eng::TextAnchor::MiddleCenter;
    value->raycastTarget = false;
    return {slider, value};
}

Object* BuildBrightnessAdjUI() {
    Object* root = Object::CreateUI("BrightnessAdjUI");
    root->rectTransform()->SetAnchors({0, 0}, {1, 1});
    root->rectTransform()->SetSizeDelta({0, 0});
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0);
    auto* panel = root->AddComponent<BrightnessAdjUI>();

    Object* box = parts::Element("Box", root, {0, -200}, {1400, 600});  // child 0
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.1f, 0.1f, 0.1f, 0.85f);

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
    float y = 200;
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

    parts::PushButton("Close", box, "关闭", {590, 250}, {160, 80}, 32)->onClick.AddPersistentListener(panel, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/BrightnessAdjUI", &BuildBrightnessAdjUI);
}  // namespace qm
