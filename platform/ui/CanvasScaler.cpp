/*
 * Turns the scaler's settings and the current screen size into one scale factor and hands it to
 * the root canvas on the same object. ComputeScaleFactor only does the arithmetic; Apply decides
 * whether the canvas may take the result. The public fields have no setter, so a change to them
 * waits for the next Apply.
 */
#include "platform/ui/CanvasScaler.h"

#include <cmath>

#include "platform/device/Screen.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"

namespace eng {

void CanvasScaler::SetMatchWidthOrHeight(float m) {
    match_ = std::isnan(m) ? 0.f : Mathf::Clamp01(m);
    Apply();
}

float CanvasScaler::ComputeScaleFactor(const Vector2& screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    const Vector2& ref = referenceResolution;
    if (!(ref.x > 0 && ref.y > 0 && screen.x > 0 && screen.y > 0)) return 1.f;
    float rw = screen.x / ref.x, rh = screen.y / ref.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rw, rh);
        case ScreenMatchMode::Shrink: return std::max(rw, rh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            // Blending the logarithms makes opposite ratios cancel out: ratios 2 and 0.5 with
            // match 0.5 give logs 1 and -1, blended to 0, so the scale is 1, where a plain average
            // would give 1.25.
            float logScale = Mathf::Lerp(std::log2(rw), std::log2(rh), match_);
            return std::exp2(logScale);
        }
    }
}

void CanvasScaler::Apply() {
    Object* o = gameObject();
    if (!o) return;
    Canvas* canvas = o->GetComponent<Canvas>();
    if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == Canvas::RenderMode::WorldSpace) return;
    Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    float s = ComputeScaleFactor(screen);
    // Tested apart from the scale because ComputeScaleFactor returns 1 for a bad reference, which
    // would pass the check below as a good value.
    bool badReference = uiScaleMode == ScaleMode::ScaleWithScreenSize &&
                        !(referenceResolution.x > 0 && referenceResolution.y > 0);
    if (!(s > 0.f) || !std::isfinite(s) || badReference) {
        // Laid out every frame: say it once per bad setting, not once per frame.
        if (!warned_)
            Log::Warning("CanvasScaler " + o->name() + ": " +
                         (badReference ? "reference resolution has a side that is not positive"
                                       : "scale factor " + std::to_string(s) + " is not positive") +
                         (badReference ? "; using scale 1" : "; canvas scale left unchanged"));
        warned_ = true;
        if (!badReference) return;
        s = 1.f;
    } else {
        // Arms the warning again, so a setting that turns bad after a good spell is logged once
        // more.
        warned_ = false;
    }
    // SetScaleFactor also redoes the root rect, so an unchanged scale is not passed on.
    if (s != canvas->scaleFactor()) canvas->SetScaleFactor(s);
}

void CanvasScaler::OnEnable() { Apply(); }

}  // namespace eng
