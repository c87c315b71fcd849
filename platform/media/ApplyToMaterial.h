// Puts a video player's current picture on a material's texture property, with a tiling scale and
// offset; the default texture (or none) while the player has no picture.
#pragma once
#include <memory>
#include <string>

#include "platform/media/VideoPlayer.h"
#include "platform/render/Material.h"

namespace eng {

class ApplyToMaterial : public Component {
    QM_COMPONENT(ApplyToMaterial, Component)
public:
    Ref<VideoPlayer> mediaPlayer;
    std::shared_ptr<Material> material;
    std::string texturePropertyName = "_MainTex";
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    TextureRef<Texture> defaultTexture;

    // Applies now (also done every frame after the updates).
    void Apply();
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace eng
