/*
 * Hands the three current values to the material for each image it draws, so a change shows in the
 * next one, and makes a plain copy without a material.
 */
#include "vrview/ColorAdjustEffect.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace qm {

void ColorAdjustEffect::OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) {
    eng::Material* m = _Material();
    if (!m) {
        eng::Graphics::Blit(src, dst);
        return;
    }
    m->SetFloat("_Brightness", brightness);
    m->SetFloat("_Saturation", saturation);
    m->SetFloat("_Contrast", contrast);
    eng::Graphics::Blit(src, dst, m);
}

}  // namespace qm
