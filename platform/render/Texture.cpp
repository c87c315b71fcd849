/*
 * Tracks textures in a global list and gives render assets an owner. The Texture constructor and
 * destructor maintain the list, which UnloadUnused and LiveTextures read. Destroyed textures can
 * still be listed until they are freed, hence the IsAlive checks. Own hands an asset to the
 * running engine or, without one, to the orphan list.
 */
#include "platform/render/Texture.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace eng {

namespace {

// Leaked on purpose: textures freed by static destructors at exit must still find it.
std::vector<Texture*>& AllTextures() {
    static auto* all = new std::vector<Texture*>();
    return *all;
}

// Also never destroyed, so the assets it holds are not freed during static destruction.
std::vector<std::unique_ptr<EngineObject>>& Orphans() {
    static auto* orphans = new std::vector<std::unique_ptr<EngineObject>>();
    return *orphans;
}

}  // namespace

Texture::Texture(std::string name, WrapMode wrap) : name_(std::move(name)), wrap_(wrap) {
    AllTextures().push_back(this);
}

Texture::~Texture() {
    auto& all = AllTextures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vector2 Texture::texelSize() const {
    int w = width(), h = height();
    // Avoids dividing by zero for a texture with no size; a 4x2 one gives (0.25, 0.5).
    if (w <= 0 || h <= 0) return Vector2::zero();
    return {1.f / w, 1.f / h};
}

std::string Texture::ToString() const { return name_ + " (" + className() + ")"; }

int RenderAssets::UnloadUnused() {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        Log::Warning("RenderAssets::UnloadUnused: no engine; nothing unloaded");
        return 0;
    }
    // Copy first: destroying does not free now, but a destroy callback could make textures.
    std::vector<Texture*> candidates = AllTextures();
    int freed = 0;
    for (Texture* t : candidates) {
        // Skips textures already destroyed but not yet freed, so they are neither destroyed twice
        // nor counted.
        if (!t->IsAlive() || !t->unloadable() || t->referenceCount() > 0) continue;
        engine->Destroy(t);
        ++freed;
    }
    return freed;
}

std::vector<Texture*> RenderAssets::LiveTextures() {
    std::vector<Texture*> out;
    for (Texture* t : AllTextures())
        if (t->IsAlive()) out.push_back(t);
    return out;
}

EngineObject* RenderAssets::Own(std::unique_ptr<EngineObject> asset) {
    if (!asset) return nullptr;
    // The asset is moved only inside this branch, so it is still valid for the log line and the
    // orphan list.
    if (Engine* engine = Engine::CurrentOrNull()) return engine->Adopt(std::move(asset));
    Log::Error("RenderAssets: " + asset->ToString() + " made with no engine running; it is kept and never freed");
    Orphans().push_back(std::move(asset));
    // Points at the asset itself, so it stays valid when the vector reallocates.
    return Orphans().back().get();
}

}  // namespace eng
