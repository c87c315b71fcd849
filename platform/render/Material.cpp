/*
 * Keeps a material's properties in one map per kind and answers with a fixed default for a name
 * that was never set. The Get functions for numbers and colours go through the Find functions,
 * whose null tells an unset property from one set to zero. The shader is held by name and looked
 * up at each call, so one registered after the material was made is still found.
 */
#include "platform/render/Material.h"

#include "platform/engine/Log.h"

namespace eng {

namespace {
// Searches by string_view without building a std::string. The pointer leads into the map itself,
// so it must not be kept across a change that removes the entry.
template <class M>
auto Lookup(const M& map, std::string_view name) -> const typename M::mapped_type* {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

Material::Material(const std::string& shaderName) : name_(shaderName), shaderName_(shaderName) {
    if (!Shaders::Has(shaderName)) Log::Warning("Material: no shader named '" + shaderName + "' (yet)");
}

// A null shader leaves both names empty and is logged instead of thrown.
Material::Material(const Shader* shader) {
    if (shader) {
        shaderName_ = shader->name();
        name_ = shaderName_;
    } else {
        Log::Error("Material: made with a null shader; it draws as a plain copy");
    }
}

const Shader* Material::shader() const { return Shaders::Get(shaderName_); }

bool Material::HasProperty(std::string_view name) const {
    return Lookup(floats_, name) || Lookup(colors_, name) || Lookup(vectors_, name) || Lookup(textures_, name) ||
           Lookup(tiling_, name);
}

const float* Material::FindFloat(std::string_view name) const { return Lookup(floats_, name); }
const Color* Material::FindColor(std::string_view name) const { return Lookup(colors_, name); }
const Vector4* Material::FindVector(std::string_view name) const { return Lookup(vectors_, name); }

float Material::GetFloat(std::string_view name) const {
    const float* v = FindFloat(name);
    return v ? *v : 0.f;
}

// The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. SetInt stores a float,
// so whole numbers beyond 2^24 can lose their lowest digits.
int Material::GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

Color Material::GetColor(std::string_view name) const {
    const Color* v = FindColor(name);
    return v ? *v : Color::clear();
}

Vector4 Material::GetVector(std::string_view name) const {
    const Vector4* v = FindVector(name);
    return v ? *v : Vector4::zero();
}

void Material::SetTexture(const std::string& name, Texture* t) { textures_[name] = TextureRef<Texture>(t); }

Texture* Material::GetTexture(std::string_view name) const {
    const TextureRef<Texture>* t = Lookup(textures_, name);
    return t ? t->live() : nullptr;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    const Tiling* t = Lookup(tiling_, name);
    return t ? t->scale : Vector2(1, 1);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const Tiling* t = Lookup(tiling_, name);
    return t ? t->offset : Vector2(0, 0);
}

Color Material::color() const {
    const Color* c = FindColor("_Color");
    return c ? *c : Color::white();
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    floats_ = other.floats_;
    colors_ = other.colors_;
    vectors_ = other.vectors_;
    textures_ = other.textures_;
    tiling_ = other.tiling_;
    keywords_ = other.keywords_;
}

}  // namespace eng
