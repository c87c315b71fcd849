// Lens distortion of one eye camera's picture, drawn through the distortion material `mat` with
// "_Distort" = distort and "_Adjust" = 1 / (1 + distort * k), k = 0.25 for a negative distort, else 0.5.
// A material of the lens shader is drawn by the lens warp (the same picture without a shader call per
// pixel); another material goes through a blit. A scene without a material gets its picture copied
// through unchanged, with one log line.
#pragma once
#include <memory>

#include "platform/render/Image.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/LensWarp.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

namespace qm {

class VRDistortSetting : public eng::ImageEffect {
    QM_COMPONENT(VRDistortSetting, eng::ImageEffect)
public:
    float distort = 1.f;                  // scene setting
    std::shared_ptr<eng::Material> mat;  // scene setting: the distortion material

    // The "_Adjust" that goes with a distort value.
    static float AdjustFor(float distort);

    void OnRenderImage(eng::RenderTexture* src, eng::RenderTexture* dst) override;

    // Sets the material's parameters and draws the distortion of `src` straight into `rect` of `target`
    // (clipped to it): the renderer asks this of an eye's last effect, saving a temporary and a copy.
    // False, with nothing drawn, when the lens warp cannot stand in for the material (no material,
    // another shader, an unsupported one, no source, or `src` being `target`): OnRenderImage runs then.
    bool RenderInto(const eng::Texture* src, eng::Image& target, const eng::PixelRect& rect) override;

private:
    bool warned_ = false;
    eng::LensWarp warp_;
};

}  // namespace qm
