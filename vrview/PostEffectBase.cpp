/*
 * Makes the material on first use and keeps it; while the shader is missing or unsupported it
 * returns null and tries again on the next call.
 */
#include "vrview/PostEffectBase.h"

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace qm {

eng::Material* PostEffectBase::_Material() {
    if (!_material) {
        if (!shader || !shader->isSupported()) return nullptr;
        _material = std::make_shared<eng::Material>(shader);
        _material->SetName(shader->name() + " (made)");
    }
    return _material.get();
}

}  // namespace qm
