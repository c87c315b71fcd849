/*
 * Resolves the picture anew on enable and at each late update, so a texture the player swaps is
 * picked up.
 */
#include "platform/media/ApplyToMaterial.h"

namespace eng {

void ApplyToMaterial::Apply() {
    if (!material || texturePropertyName.empty()) return;
    VideoPlayer* p = mediaPlayer.live();
    Texture* t = p ? p->GetTexture() : nullptr;
    if (!t) t = defaultTexture.live();
    // The texture is set only when it differs; scale and offset are written each time.
    if (material->GetTexture(texturePropertyName) != t) material->SetTexture(texturePropertyName, t);
    material->SetTextureScale(texturePropertyName, scale);
    material->SetTextureOffset(texturePropertyName, offset);
}

void ApplyToMaterial::OnEnable() { Apply(); }

void ApplyToMaterial::LateUpdate() { Apply(); }

}  // namespace eng
