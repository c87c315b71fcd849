/*
 * Draws the lens distortion one pixel at a time, taking the source point from LensWarp::SourceUv,
 * the formula that LensWarp builds its maps with.
 */
#include "platform/render/LensDistortShader.h"

#include "platform/render/LensWarp.h"
#include "platform/render/Shader.h"

namespace eng {

namespace {

Color Distort(const ShaderContext& ctx, Vector2 uv) {
    const float distort = ctx.GetFloat("_Distort", 0.f);
    const float adjust = ctx.GetFloat("_Adjust", 1.f);
    Vector2 src;
    if (!LensWarp::SourceUv(uv, distort, adjust, src)) return Color::black();
    return ctx.SampleMain(src);
}

}  // namespace

const Shader* LensDistortShader() {
    static const Shader* shader = Shaders::Register(kLensDistortShaderName, Distort);
    return shader;
}

// Registers the shader during static initialisation, before anything has to call
// LensDistortShader().
[[maybe_unused]] static const Shader* const kRegistered = LensDistortShader();

}  // namespace eng
