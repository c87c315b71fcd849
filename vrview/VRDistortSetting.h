// Lens distortion of one eye camera's picture, drawn through the distortion material `mat` with
// "_Distort" = distort and "_Adjust" = 1 / (1 + distort * k), k = 0.25 for a negative distort, else 0.5.
// A scene without a material gets its picture copied through unchanged, with one log line.
#pragma once
#include <memory>

#include "platform/render/ImageEffect.h"

namespace eng {
class Material;
}

namespace qm {

class VRDistortSetting : public eng::ImageEffect {
    QM_COMPONENT(VRDistortSetting, eng::ImageEffect)
public:
    float distort = 1.f;                  // scene setting
    std::shared_ptr<eng::Material> mat;  // scene setting: the distortion material

    // The "_Adjust" that goes with a distort value.
    static float AdjustFor(float distort);

    void OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) override;

private:
    bool warned_ = false;
};

}  // namespace qm
