/*
 * Keeps a process-wide table of named CPU pixel functions and supplies those functions with their
 * inputs. Registration fills a heap entry in the table, and lookups hand out plain pointers to
 * that entry. While drawing, a function receives a ShaderContext, which samples the main image
 * directly and reads other properties from the material, with a fallback when one is absent. Float
 * reads pass through a small cache inside the context, so the material has to be set before the
 * first GetFloat and left unchanged afterwards.
 */
#include "platform/render/Shader.h"

#include <cstring>
#include <map>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/render/Material.h"

namespace eng {

namespace {

Color MainTimesColor(const ShaderContext& ctx, Vector2 uv) { return ctx.SampleMain(uv) * ctx.GetColor("_Color"); }
Color MainOnly(const ShaderContext& ctx, Vector2 uv) { return ctx.SampleMain(uv); }

// Scale is applied before offset: uv.x 0.5 with scale 2 and offset 0.25 samples at 1.25. White is
// the neutral result for a missing or destroyed texture, since multiplying by it leaves a tint
// unchanged.
Color SampleWith(const Texture* t, Vector2 scale, Vector2 offset, Vector2 uv) {
    if (!t || !t->IsAlive()) return Color::white();
    return t->Sample({uv.x * scale.x + offset.x, uv.y * scale.y + offset.y});
}

}  // namespace

// Made on first use with the built-ins in it, so they exist whichever object files the linker keeps
// and whatever the static initialisation order is.
std::map<std::string, std::unique_ptr<Shader>>& Shaders::Registry() {
    // The lambda fills a local map instead of calling Register, because Register calls Registry
    // and would re-enter the initialisation of this static.
    static std::map<std::string, std::unique_ptr<Shader>> registry = [] {
        std::map<std::string, std::unique_ptr<Shader>> r;
        auto add = [&](const char* name, ShaderFunction fn) {
            auto s = std::make_unique<Shader>();
            Fill(*s, name, std::move(fn), true);
            r[name] = std::move(s);
        };
        add("Unlit/Texture", MainTimesColor);
        add("UI/Default", MainTimesColor);
        add("Hidden/BlitCopy", MainOnly);
        return r;
    }();
    return registry;
}

void Shaders::Fill(Shader& s, const std::string& name, ShaderFunction fn, bool supported) {
    s.name_ = name;
    s.fn_ = std::move(fn);
    s.supported_ = supported;
}

const Shader* Shaders::Register(const std::string& name, ShaderFunction fn, bool supported) {
    if (!fn) {
        Log::Error("Shaders::Register: '" + name + "' has no function; refused");
        return nullptr;
    }
    auto& reg = Registry();
    auto& slot = reg[name];
    // An existing entry is refilled in place, so pointers handed out earlier stay valid and run
    // the new function from then on. The flag is overwritten too, which undoes an earlier
    // SetSupported.
    if (!slot) slot = std::make_unique<Shader>();
    Fill(*slot, name, std::move(fn), supported);
    return slot.get();
}

bool Shaders::Has(const std::string& name) { return Get(name) != nullptr; }

const Shader* Shaders::Get(const std::string& name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    return it == reg.end() ? nullptr : it->second.get();
}

void Shaders::SetSupported(const std::string& name, bool supported) {
    auto& reg = Registry();
    auto it = reg.find(name);
    if (it == reg.end()) {
        Log::Warning("Shaders::SetSupported: no shader named '" + name + "'");
        return;
    }
    // Only the flag changes. Shader::Run does not look at it, so callers have to check isSupported
    // themselves.
    it->second->supported_ = supported;
}

std::vector<std::string> Shaders::Names() {
    std::vector<std::string> out;
    // The map is ordered by key, so the names come out sorted.
    for (auto& [name, s] : Registry()) out.push_back(name);
    return out;
}

const Shader* Shader::Find(const std::string& name) {
    const Shader* s = Shaders::Get(name);
    if (!s) Log::Warning("Shader::Find: no shader named '" + name + "'");
    return s;
}

Color ShaderContext::SampleMain(Vector2 uv) const {
    // The test is on mainImage, not mainTexture, so a caller can substitute another image and keep
    // the texture's sampling modes.
    if (!mainImage) return Color::white();
    Vector2 st(uv.x * mainTextureScale.x + mainTextureOffset.x, uv.y * mainTextureScale.y + mainTextureOffset.y);
    return mainImage->Sample(st, mainFilter, mainWrap);
}

void ShaderContext::SetMainTexture(const Texture* t) {
    // A destroyed texture counts as none. Filter and wrap then keep their old values, which
    // SampleMain does not reach without an image. Scale and offset are left alone in either case.
    mainTexture = t && t->IsAlive() ? t : nullptr;
    mainImage = mainTexture ? &mainTexture->image() : nullptr;
    if (mainTexture) {
        mainFilter = mainTexture->filterMode();
        mainWrap = mainTexture->wrapMode();
    }
}

Color ShaderContext::SampleTexture(std::string_view property, Vector2 uv) const {
    if (!material) return Color::white();
    return SampleWith(material->GetTexture(property), material->GetTextureScale(property),
                      material->GetTextureOffset(property), uv);
}

float ShaderContext::GetFloat(std::string_view property, float fallback) const {
    // A shader asks for the same few properties at every pixel: remember where each one lives (the
    // material does not change during a blit). Names too long to keep are looked up every time.
    for (const FloatCacheEntry& e : floatCache_)
        if (e.length == property.size() && e.length > 0 && std::memcmp(e.name, property.data(), e.length) == 0)
            return e.value ? *e.value : fallback;
    // A miss is cached as a null pointer, so an absent property is not searched for again, yet
    // each call still gets its own fallback.
    const float* v = material ? material->FindFloat(property) : nullptr;
    if (property.size() <= sizeof(FloatCacheEntry::name)) {
        // Slots are reused in rotation: with four of them, a fifth distinct name replaces the
        // first. This writes to mutable members of a const context, so one context must not be
        // used by several threads at once.
        FloatCacheEntry& e = floatCache_[floatCacheNext_];
        std::memcpy(e.name, property.data(), property.size());
        e.length = property.size();
        e.value = v;
        floatCacheNext_ = (floatCacheNext_ + 1) % kFloatCacheSize;
    }
    return v ? *v : fallback;
}

Color ShaderContext::GetColor(std::string_view property, Color fallback) const {
    const Color* v = material ? material->FindColor(property) : nullptr;
    return v ? *v : fallback;
}

Vector4 ShaderContext::GetVector(std::string_view property, Vector4 fallback) const {
    const Vector4* v = material ? material->FindVector(property) : nullptr;
    return v ? *v : fallback;
}

bool ShaderContext::IsKeywordEnabled(std::string_view keyword) const {
    return material && material->IsKeywordEnabled(keyword);
}

}  // namespace eng
