/*
 * Temporary render textures cycle between callers and a process-wide free pool, and a second
 * process-wide handle names the active target. An acquire takes the first pooled texture of
 * exactly the asked size, or creates one and marks it temporary. A release appends to the pool, so
 * its front is the texture that has been free longest. The temporary_ and inPool_ flags decide
 * whether a release is accepted.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderService.h"

namespace eng {

namespace {

// Handles, not pointers: the pool outlives engines (tests make one per test), and a handle to a freed
// render texture simply reads null.
std::vector<Ref<RenderTexture>>& FreePool() {
    static std::vector<Ref<RenderTexture>> pool;
    return pool;
}

Ref<RenderTexture>& Active() {
    static Ref<RenderTexture> active;
    return active;
}

}  // namespace

RenderTexture* RenderTexture::Create(int width, int height, const std::string& name) {
    return RenderAssets::Own(std::unique_ptr<RenderTexture>(new RenderTexture(width, height, name)));
}

RenderTexture::RenderTexture(int width, int height, const std::string& name) : Texture(name, WrapMode::Clamp) {
    image_.Reset(width, height);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int /*depthBits*/) {
    RenderTexture* rt = GetTemporaryToOverwrite(width, height);
    if (rt) rt->image_.Fill(Color32(0, 0, 0, 0));
    return rt;
}

RenderTexture* RenderTexture::GetTemporaryToOverwrite(int width, int height) {
    auto& pool = FreePool();
    // Dead handles go first, so the loop below can dereference each entry without a null check.
    pool.erase(std::remove_if(pool.begin(), pool.end(), [](const Ref<RenderTexture>& r) { return !r; }), pool.end());
    for (auto it = pool.begin(); it != pool.end(); ++it) {
        RenderTexture* rt = it->get();
        if (rt->width() == width && rt->height() == height) {
            // The erase invalidates the iterator, which is why the pointer was read out earlier
            // and the loop is left at once.
            pool.erase(it);
            rt->inPool_ = false;
            return rt;
        }
    }
    RenderTexture* rt = Create(width, height, "TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
    rt->temporary_ = true;
    return rt;
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
    if (!rt || !rt->IsAlive()) return;
    if (!rt->temporary_) {
        Log::Warning("RenderTexture::ReleaseTemporary: " + rt->ToString() + " is not a temporary; ignored");
        return;
    }
    // Pooling the same texture twice would let two later callers draw into one image.
    if (rt->inPool_) {
        Log::Warning("RenderTexture::ReleaseTemporary: " + rt->ToString() + " released twice; ignored");
        return;
    }
    rt->inPool_ = true;
    auto& pool = FreePool();
    pool.emplace_back(rt);
    // With kPoolKeep at 8, a ninth free texture pushes out the front one. With no current engine
    // its handle is just dropped.
    while (static_cast<int>(pool.size()) > kPoolKeep) {
        RenderTexture* oldest = pool.front().get();
        pool.erase(pool.begin());
        if (Engine* e = Engine::CurrentOrNull(); e && oldest) e->Destroy(oldest);
    }
}

RenderTexture* RenderTexture::active() { return Active().live(); }

void RenderTexture::SetActive(RenderTexture* rt) { Active() = Ref<RenderTexture>(rt); }

Image* RenderTexture::ActiveImage() {
    if (RenderTexture* rt = active()) return &rt->image_;
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    return &engine->Service<RenderService>().ScreenImage();
}

}  // namespace eng
