// The green-screen shader "Custom/ChromaKey": the main texture with the pixels near the key colour made
// transparent. Distance is measured in the colour's chroma plane (Cb, Cr), so a shaded green screen
// keys as well as a bright one while greys, skin and white stay.
//
// Properties: "_KeyColor" (default pure green), "_Similarity" (chroma distance keyed out fully, default
// 0.4), "_Smoothness" (width of the soft edge above it, default 0.08). Alpha = source alpha times
// smoothstep(similarity, similarity + smoothness, distance); the colour is the main texture's, tinted by
// "_Color" (white unless set) as the UI shaders do.
//
// The shader is registered on first use of this header's functions (and by a static initialiser, in
// programs that link this file).
#pragma once
#include <memory>

#include "platform/engine/Maths.h"

namespace eng {

class Material;
class Shader;

struct ChromaKeyShader {
    static constexpr const char* kName = "Custom/ChromaKey";
    static constexpr float kDefaultSimilarity = 0.4f;
    static constexpr float kDefaultSmoothness = 0.08f;

    // Registers the shader once and returns it.
    static const Shader* Register();
    // A new material of the shader with the default properties set.
    static std::shared_ptr<Material> CreateMaterial();
    // The keyed colour of one pixel.
    static Color Key(const Color& c, const Color& key, float similarity, float smoothness);
};

}  // namespace eng
