/*
 * Drives two separate groups of sliders: three write straight into the colour effects of both
 * eyes, the fourth sets the device's screen brightness. OnInit stores the effects and fills the
 * sliders, so it has to run before the change handlers can reach an effect. The handlers apply a
 * value at once and then show it as text. The screen brightness is written to the preferences at
 * closing time, and only if its handler ran.
 */
#include "shell/BrightnessAdjUI.h"

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/AdjustLensUI.h"
#include "shell/CanvasScene.h"
#include "vrview/ColorAdjustEffect.h"

namespace qm {

namespace {

void Show(const eng::Ref<eng::Text>& text, float v) {
    if (eng::Text* t = text.live()) t->text = GeneralNumberText(v);
}

}  // namespace

void BrightnessAdjUI::Bind(eng::ClassBinder<BrightnessAdjUI>& b) {
    b.Method("OnValueChange_brightness", &BrightnessAdjUI::OnValueChange_brightness)
        .Method("OnValueChange_contrast", &BrightnessAdjUI::OnValueChange_contrast)
        .Method("OnValueChange_saturation", &BrightnessAdjUI::OnValueChange_saturation)
        .Method("OnChangeBrightness", &BrightnessAdjUI::OnChangeBrightness)
        .Method("OnClose", &BrightnessAdjUI::OnClose);
}

// Sliders are found by position, not by name, so the child order in the template is part of the
// contract. A missing box, child or Slider component gives null, which OnInit skips.
eng::Slider* BrightnessAdjUI::ColourSlider(int inx) const {
    eng::Object* box = gameObject()->child(0);
    eng::Object* o = box ? box->child(inx) : nullptr;
    return o ? o->GetComponent<eng::Slider>() : nullptr;
}

void BrightnessAdjUI::OnInit(ColorAdjustEffect* cl, ColorAdjustEffect* cr) {
    caeL = cl;
    caeR = cr;
    if (cl) cl->SetEnabled(true);
    if (cr) cr->SetEnabled(true);
    // A scene without a left effect shows the right one's values (or the start values).
    ColorAdjustEffect* shown = cl ? cl : cr;
    // This array, the text array below and the slider children share one order (brightness,
    // contrast, saturation), since a single index walks all three. Without an effect the values
    // are 1.
    const float values[3] = {shown ? shown->brightness : 1.f, shown ? shown->contrast : 1.f,
                             shown ? shown->saturation : 1.f};
    const eng::Ref<eng::Text>* texts[3] = {&brightnessText, &contrastText, &saturationText};
    for (int i = 0; i < 3; ++i) {
        if (eng::Slider* s = ColourSlider(i)) s->SetValueWithoutNotify(values[i]);
        Show(*texts[i], values[i]);
    }
    if (eng::Slider* s = sli_Brightness.live()) {
        s->SetValueWithoutNotify(eng::Screen::brightness());
        // The text is read back from the slider, so the two agree even if the slider alters the
        // value it was given.
        Show(brightnessSysText, s->value());
    }
}

void BrightnessAdjUI::OnValueChange_brightness(eng::Slider* s) {
    if (!s) return;
    // Both eyes get the same number, so a difference they had when the panel opened ends with the
    // first change. Either effect may be gone without stopping the other.
    for (ColorAdjustEffect* e : {caeL.live(), caeR.live()})
        if (e) e->brightness = s->value();
    Show(brightnessText, s->value());
}

void BrightnessAdjUI::OnValueChange_contrast(eng::Slider* s) {
    if (!s) return;
    for (ColorAdjustEffect* e : {caeL.live(), caeR.live()})
        if (e) e->contrast = s->value();
    Show(contrastText, s->value());
}

void BrightnessAdjUI::OnValueChange_saturation(eng::Slider* s) {
    if (!s) return;
    for (ColorAdjustEffect* e : {caeL.live(), caeR.live()})
        if (e) e->saturation = s->value();
    Show(saturationText, s->value());
}

void BrightnessAdjUI::OnChangeBrightness() {
    eng::Slider* s = sli_Brightness.live();
    if (!s) return;
    eng::Screen::SetBrightness(s->value());
    Show(brightnessSysText, s->value());
    // Marks the value for saving; OnClose does the write, so dragging the slider does not touch
    // the preferences at each step.
    isChangeBri = true;
}

void BrightnessAdjUI::OnClose() {
    // CloseAll comes first as the gate: a second close returns here and neither saves nor destroys
    // again. The save has to precede Destroy because it still reads the slider.
    if (!IsAlive() || !close_.CloseAll(CanvasScene::Of(this), gameObject())) return;
    if (isChangeBri)
        if (eng::Slider* s = sli_Brightness.live()) eng::Prefs::SetFloat("Screenbrightness", s->value());
    eng::Destroy(gameObject());
}

}  // namespace qm
