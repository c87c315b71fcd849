// Shaders are CPU functions registered by name. A shader function computes the colour of one
// destination pixel from its uv (pixel centres, (0, 0) bottom-left) and a context that gives the
// material's properties and samplers.
//
//   Shaders::Register("Hidden/Invert", [](const ShaderContext& ctx, Vector2 uv) {
//       Color c = ctx.SampleMain(uv);
//       return Color(1 - c.r, 1 - c.g, 1 - c.b, c.a);
//   });
//
// Built in: "Unlit/Texture" and "UI/Default" (main texture times "_Color"), "Hidden/BlitCopy" (main
// texture as it is).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Maths.h"
#include "platform/render/Image.h"

namespace eng {

class Material;
class Texture;

struct ShaderContext {
    const Material* material = nullptr;  // may be null: properties then read as their fallbacks
    const Texture* mainTexture = nullptr;
    // What SampleMain reads (normally mainTexture's image; a snapshot when a blit reads its own target).
    const Image* mainImage = nullptr;
    FilterMode mainFilter = FilterMode::Bilinear;
    WrapMode mainWrap = WrapMode::Repeat;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    int pass = 0;
    int x = 0, y = 0;           // the destination pixel, relative to the area drawn
    int width = 0, height = 0;  // the area drawn

    // The main image at uv * scale + offset with its filter and wrap modes; none samples white.
    Color SampleMain(Vector2 uv) const;
    // The material's texture property at uv with that property's scale and offset; none samples white.
    Color SampleTexture(std::string_view property, Vector2 uv) const;
    float GetFloat(std::string_view property, float fallback = 0.f) const;
    Color GetColor(std::string_view property, Color fallback = Color::white()) const;
    Vector4 GetVector(std::string_view property, Vector4 fallback = Vector4::zero()) const;
    bool IsKeywordEnabled(std::string_view keyword) const;

    // Points the main sampler at a texture (null: none).
    void SetMainTexture(const Texture* t);

private:
    static constexpr int kFloatCacheSize = 4;
    struct FloatCacheEntry {
        char name[32] = {};
        std::size_t length = 0;
        const float* value = nullptr;
    };
    mutable FloatCacheEntry floatCache_[kFloatCacheSize];
    mutable int floatCacheNext_ = 0;
};

using ShaderFunction = std::function<Color(const ShaderContext& ctx, Vector2 uv)>;

class Shader {
public:
    // The registered shader of that name; null (with a log line) when there is none.
    static const Shader* Find(const std::string& name);

    const std::string& name() const { return name_; }
    // Whether the device can run it; code that needs a shader checks this and turns itself off.
    bool isSupported() const { return supported_; }
    Color Run(const ShaderContext& ctx, Vector2 uv) const { return fn_(ctx, uv); }

private:
    friend class Shaders;
    std::string name_;
    ShaderFunction fn_;
    bool supported_ = true;
};

class Shaders {
public:
    // Registers (or replaces the function and flag of) the shader of that name. The returned pointer
    // stays valid for the whole process. An empty function is refused with a log line (null).
    static const Shader* Register(const std::string& name, ShaderFunction fn, bool supported = true);
    static bool Has(const std::string& name);
    // As Shader::Find, without the log line (for callers that report the miss themselves).
    static const Shader* Get(const std::string& name);
    // Tests use this to see how code copes with a shader the device cannot run.
    static void SetSupported(const std::string& name, bool supported);
    static std::vector<std::string> Names();

private:
    static std::map<std::string, std::unique_ptr<Shader>>& Registry();
    static void Fill(Shader& s, const std::string& name, ShaderFunction fn, bool supported);
};

}  // namespace eng
