/*
 * Makes a pixel transparent according to how near its chroma is to a key colour, and publishes
 * that as a shader. Run samples and tints the pixel and reads the properties with their fallbacks,
 * then leaves the arithmetic to Key, which needs no shader context.
 */
#include "platform/render/ChromaKeyShader.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

namespace eng {

namespace {

// BT.601 chroma of a colour.
Vector2 Chroma(const Color& c) {
    // Cb and Cr without an offset, since only differences are used. The weights of each component
    // sum to zero, so greys of any brightness land on (0, 0).
    return {-0.168736f * c.r - 0.331264f * c.g + 0.5f * c.b, 0.5f * c.r - 0.418688f * c.g - 0.081312f * c.b};
}

float SmoothStep(float edge0, float edge1, float x) {
    // Written negated so that a NaN edge takes this branch too.
    if (!(edge1 > edge0)) return x < edge0 ? 0.f : 1.f;  // no soft edge: a hard cut
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

Color Run(const ShaderContext& ctx, Vector2 uv) {
    Color c = ctx.SampleMain(uv) * ctx.GetColor("_Color");
    return ChromaKeyShader::Key(c, ctx.GetColor("_KeyColor", Color::green()),
                                ctx.GetFloat("_Similarity", ChromaKeyShader::kDefaultSimilarity),
                                ctx.GetFloat("_Smoothness", ChromaKeyShader::kDefaultSmoothness));
}

const bool kRegistered = ChromaKeyShader::Register() != nullptr;

}  // namespace

const Shader* ChromaKeyShader::Register() {
    static const Shader* shader = Shaders::Register(kName, &Run);
    return shader;
}

std::shared_ptr<Material> ChromaKeyShader::CreateMaterial() {
    Register();
    auto m = Material::Create(kName);
    m->SetName("ChromaKey");
    m->SetColor("_KeyColor", Color::green());
    m->SetFloat("_Similarity", kDefaultSimilarity);
    m->SetFloat("_Smoothness", kDefaultSmoothness);
    return m;
}

Color ChromaKeyShader::Key(const Color& c, const Color& key, float similarity, float smoothness) {
    Vector2 d = Chroma(c) - Chroma(key);
    // White against pure green: the chromas are (0, 0) and (-0.331, -0.419), a distance of about
    // 0.534. That is above 0.4 + 0.08, so white keeps its full alpha.
    float distance = std::sqrt(d.x * d.x + d.y * d.y);
    float s = std::isfinite(similarity) ? similarity : kDefaultSimilarity;
    float w = std::isfinite(smoothness) ? std::max(0.f, smoothness) : kDefaultSmoothness;
    return Color(c.r, c.g, c.b, c.a * SmoothStep(s, s + w, distance));
}

}  // namespace eng
