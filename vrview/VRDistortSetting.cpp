/*
 * Draws an eye's picture with lens distortion, by the direct warp where that can be used and by a
 * blit otherwise. OnRenderImage tries RenderInto first and goes on to the blit when it returns
 * false. Both ways derive "_Adjust" from the current distort at each draw, so a changed setting
 * shows in the next picture.
 */
#include "vrview/VRDistortSetting.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/render/Graphics.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace qm {

// A distort of 1 gives 1 / 1.5 = 0.667, 0 gives 1 and -1 gives 1 / 0.75 = 1.333. Distort has to
// stay above -4, where the divisor reaches 0.
float VRDistortSetting::AdjustFor(float distort) {
    const float k = distort < 0.f ? 0.25f : 0.5f;
    return 1.f / (1.f + distort * k);
}

bool VRDistortSetting::RenderInto(const eng::Texture* src, eng::Image& target, const eng::PixelRect& rect) {
    if (!mat || !src || !src->IsAlive() || &src->image() == &target) return false;
    const eng::Shader* shader = mat->shader();
    if (!shader || !shader->isSupported() || shader->name() != eng::kLensDistortShaderName) return false;
    mat->SetFloat("_Distort", distort);
    mat->SetFloat("_Adjust", AdjustFor(distort));
    // Read back from the material, as the shader would: a scene may share it with other code.
    eng::LensWarpParams p;
    p.distort = mat->GetFloat("_Distort");
    p.adjust = mat->GetFloat("_Adjust");
    p.filter = src->filterMode();
    p.wrap = src->wrapMode();
    p.scale = mat->mainTextureScale();
    p.offset = mat->mainTextureOffset();
    warp_.Warp(src->image(), target, rect, p);
    return true;
}

void VRDistortSetting::OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) {
    if (!mat) {
        // A scene set up without its material still shows the picture, only undistorted.
        if (!warned_) {
            warned_ = true;
            eng::Log::Warning("ddd VRDistortSetting: no distortion material on " + gameObject()->name() +
                              "; the picture is copied unchanged");
        }
        eng::Graphics::Blit(src, dst);
        return;
    }
    // A null `dst` has no colour buffer to warp into, so it takes the blit.
    if (dst && dst->IsAlive() && RenderInto(src, dst->colorBuffer(), dst->colorBuffer().bounds())) {
        eng::RenderTexture::SetActive(dst);  // as a blit leaves it
        return;
    }
    // RenderInto sets the parameters only when it goes on to draw, so the blit path has to set
    // them itself.
    mat->SetFloat("_Distort", distort);
    mat->SetFloat("_Adjust", AdjustFor(distort));
    eng::Graphics::Blit(src, dst, mat);
}

}  // namespace qm
