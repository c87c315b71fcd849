// The colour panel ("Prefabs/BrightnessAdjUI"): brightness, contrast and saturation of both eye pictures
// (never saved) and the phone's screen brightness (saved as "Screenbrightness" on close, only when it was
// changed). The hub opens it and puts it on the open-panel stack; "OnClose" takes it off and destroys it.
//
// Child 0 of the panel holds the colour sliders: its child 0 brightness, 1 contrast, 2 saturation.
// Template bindings: "OnValueChange_brightness", "OnValueChange_contrast", "OnValueChange_saturation"
// (each with its slider), "OnChangeBrightness" (sli_Brightness), "OnClose".
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "shell/CanvasScene.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace qm {

class ColorAdjustEffect;

class BrightnessAdjUI : public eng::Component {
    QM_COMPONENT(BrightnessAdjUI, eng::Component)
public:
    static void Bind(eng::ClassBinder<BrightnessAdjUI>& b);

    eng::Ref<eng::Slider> sli_Brightness;  // the phone's screen brightness
    eng::Ref<ColorAdjustEffect> caeL, caeR;
    eng::Ref<eng::Text> brightnessSysText, brightnessText, contrastText, saturationText;
    bool isChangeBri = false;  // the screen brightness was changed while the panel was open

    // Takes and enables both effects (they stay enabled after the panel closes) and shows their values
    // and the screen brightness on the sliders without notifying, so opening and closing writes nothing.
    void OnInit(ColorAdjustEffect* cl, ColorAdjustEffect* cr);
    void OnValueChange_brightness(eng::Slider* s);
    void OnValueChange_contrast(eng::Slider* s);
    void OnValueChange_saturation(eng::Slider* s);
    void OnChangeBrightness();
    void OnClose();

private:
    eng::Slider* ColourSlider(int inx) const;
    PanelClose close_;  // stacked by the hub that opens it
};

}  // namespace qm
