#include "platform/render/LensDistortShader.h"

#include "platform/render/Shader.h"

namespace eng {

namespace {

Color Distort(const ShaderContext& ctx, Vector2 uv) {
    const float distort = ctx.GetFloat("_Distort", 0.f);
    const float adjust = ctx.GetFloat("_Adjust", 1.f);
    const float px = uv.x - 0.5f, py = uv.y - 0.5f;
    const float f = (1.f + (px * px + py * py) * distort) * adjust;
    const Vector2 src(px * f + 0.5f, py * f + 0.5f);
    // Written so that not-a-number (the infinite _Adjust of a distort of -4) also gives black.
    if (!(src.x >= 0.f && src.x <= 1.f && src.y >= 0.f && src.y <= 1.f)) return Color::black();
    return ctx.SampleMain(src);
}

}  // namespace

const Shader* LensDistortShader() {
    static const Shader* shader = Shaders::Register(kLensDistortShaderName, Distort);
    return shader;
}

[[maybe_unused]] static const Shader* const kRegistered = LensDistortShader();

}  // namespace eng
