/*
 * Adjusts the colour of one sampled pixel by three material factors and registers that function as
 * a shader, once, on whichever call comes first.
 */
#include "platform/render/ColorAdjustShader.h"

#include <algorithm>

#include "platform/render/Shader.h"

namespace eng {

namespace {

Color Adjust(const ShaderContext& ctx, Vector2 uv) {
    Color c = ctx.SampleMain(uv);
    const float brightness = ctx.GetFloat("_Brightness", 1.f);
    const float saturation = ctx.GetFloat("_Saturation", 1.f);
    const float contrast = ctx.GetFloat("_Contrast", 1.f);
    float rgb[3] = {c.r * brightness, c.g * brightness, c.b * brightness};
    // Taken after brightness, so saturation 0 yields the grey of the brightened colour.
    const float luminance = 0.2125f * rgb[0] + 0.7154f * rgb[1] + 0.0721f * rgb[2];
    for (float& v : rgb) {
        v = luminance + (v - luminance) * saturation;
        // Example: grey 0.4 with brightness 2 is 0.8 here, and contrast 0.5 brings it to 0.5 + 0.3
        // * 0.5 = 0.65.
        v = 0.5f + (v - 0.5f) * contrast;
        v = std::clamp(v, 0.f, 1.f);
    }
    return {rgb[0], rgb[1], rgb[2], c.a};
}

}  // namespace

const Shader* ColorAdjustShader() {
    static const Shader* shader = Shaders::Register(kColorAdjustShaderName, Adjust);
    return shader;
}

// Registered at start-up as well, for code that only knows the name.
[[maybe_unused]] static const Shader* const kRegistered = ColorAdjustShader();

}  // namespace eng
