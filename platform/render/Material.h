// A material: a shader name plus named properties (floats, colours, vectors, textures with their
// tiling and offset, keywords). Held by shared reference (std::shared_ptr<Material>): everything that
// holds the same material sees its changes. Copy-constructing makes an independent instance.
//
// Textures held by a material count as uses of them (see TextureRef).
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace eng {

class Material {
public:
    // A material for the named shader. An unknown name logs but is kept (the shader may register later).
    explicit Material(const std::string& shaderName);
    explicit Material(const Shader* shader);
    // Same shader, name and properties; changes to either do not reach the other.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;
    static std::shared_ptr<Material> Create(const std::string& shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    const std::string& name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& shaderName() const { return shaderName_; }
    const Shader* shader() const;  // null when no shader of that name is registered
    void SetShader(const std::string& shaderName) { shaderName_ = shaderName; }

    // Any kind of property of that name has been set.
    bool HasProperty(std::string_view name) const;

    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(std::string_view name) const;  // 0 when not set
    void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const;
    void SetColor(const std::string& name, const Color& c) { colors_[name] = c; }
    Color GetColor(std::string_view name) const;  // transparent black when not set
    void SetVector(const std::string& name, const Vector4& v) { vectors_[name] = v; }
    Vector4 GetVector(std::string_view name) const;  // zero when not set
    void SetTexture(const std::string& name, Texture* t);
    Texture* GetTexture(std::string_view name) const;  // null when not set or destroyed
    void SetTextureScale(const std::string& name, const Vector2& s) { tiling_[name].scale = s; }
    Vector2 GetTextureScale(std::string_view name) const;  // (1, 1) when not set
    void SetTextureOffset(const std::string& name, const Vector2& o) { tiling_[name].offset = o; }
    Vector2 GetTextureOffset(std::string_view name) const;  // (0, 0) when not set

    // "_MainTex" and "_Color" shortcuts. color() is white until set (the shaders' default).
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Texture* t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void SetMainTextureScale(const Vector2& s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(const Vector2& o) { SetTextureOffset("_MainTex", o); }
    Color color() const;
    void SetColor(const Color& c) { SetColor("_Color", c); }

    void EnableKeyword(const std::string& k) { keywords_.insert(k); }
    void DisableKeyword(const std::string& k) { keywords_.erase(k); }
    bool IsKeywordEnabled(std::string_view k) const { return keywords_.find(k) != keywords_.end(); }

    // The property of that kind, or null when it was never set (for readers with their own default).
    const float* FindFloat(std::string_view name) const;
    const Color* FindColor(std::string_view name) const;
    const Vector4* FindVector(std::string_view name) const;

    // Takes every property and keyword of `other` (shader and name stay).
    void CopyPropertiesFromMaterial(const Material& other);

private:
    struct Tiling {
        Vector2 scale{1, 1};
        Vector2 offset{0, 0};
    };
    std::string name_;
    std::string shaderName_;
    // Transparent comparators let shaders look properties up by string_view per pixel without allocating.
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, TextureRef<Texture>, std::less<>> textures_;
    std::map<std::string, Tiling, std::less<>> tiling_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace eng
