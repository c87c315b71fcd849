#include "vrview/VRDistortSetting.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

namespace qm {

float VRDistortSetting::AdjustFor(float distort) {
    const float k = distort < 0.f ? 0.25f : 0.5f;
    return 1.f / (1.f + distort * k);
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
    mat->SetFloat("_Distort", distort);
    mat->SetFloat("_Adjust", AdjustFor(distort));
    eng::Graphics::Blit(src, dst, mat);
}

}  // namespace qm
