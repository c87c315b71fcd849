// The base of the screen effects: an image effect that draws through a material made from its shader
// on first use. A shader that is not set, or that the device cannot run, gives no material; the derived
// effect then has to pass the picture through itself.
#pragma once
#include <memory>

#include "platform/render/ImageEffect.h"

namespace eng {
class Material;
class Shader;
}  // namespace eng

namespace qm {

class PostEffectBase : public eng::ImageEffect {
    QM_COMPONENT(PostEffectBase, eng::ImageEffect)
public:
    const eng::Shader* shader = nullptr;      // scene setting
    std::shared_ptr<eng::Material> _material;  // made on first use

    // `_material`, made first from `shader` when it is empty; null while no usable shader is set (asked
    // again at every call, so a shader set later still gets its material). The effect holds the material
    // itself, so releasing unused assets never takes it.
    eng::Material* _Material();
};

}  // namespace qm
