// Brightness, contrast and saturation of one eye camera's picture. The colour panel sets the values and
// enables the effect; they are never saved, so each scene starts with its own values. Without a usable
// shader the picture passes through unchanged.
//
// Material parameters: "_Brightness", "_Saturation", "_Contrast".
#pragma once
#include "vrview/PostEffectBase.h"

namespace qm {

class ColorAdjustEffect : public PostEffectBase {
    QM_COMPONENT(ColorAdjustEffect, PostEffectBase)
public:
    // Valid range 0..3 each.
    float brightness = 1.f;
    float contrast = 1.f;
    float saturation = 1.f;

    void OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) override;
};

}  // namespace qm
