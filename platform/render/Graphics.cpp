/*
 * Draws a source texture into a render target, the screen image or a rectangle of an image,
 * through a material's shader or as a plain copy. Blit resolves the target and makes it active,
 * then BlitToImage clips, chooses the shader and sets up a ShaderContext. Without a usable shader
 * the work goes to Copy; otherwise bands of rows run on the shared workers and write straight into
 * the target.
 */
#include "platform/render/Graphics.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <set>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

namespace eng {

namespace {

// A missing shader would otherwise log every frame of every effect that uses it.
void WarnOnce(const std::string& shaderName, const char* why) {
    // Keyed by name alone, so a shader already reported for one reason is not reported again for
    // another.
    static std::set<std::string> warned;
    if (warned.insert(shaderName).second)
        Log::Warning("Graphics::Blit: shader '" + shaderName + "' " + why + "; copying instead");
}

void Copy(const Image& src, FilterMode filter, WrapMode wrap, Image& dst, const PixelRect& area, const PixelRect& clip) {
    // At equal sizes the pixels are copied row by row with no filtering. The clip is moved into
    // source coordinates: with area.x = -10 and clip.x = 0, copying starts at source column 10.
    if (area.width == src.width() && area.height == src.height()) {
        dst.CopyRect(src, {clip.x - area.x, clip.y - area.y, clip.width, clip.height}, clip.x, clip.y);
        return;
    }
    for (int y = clip.y; y < clip.y + clip.height; ++y)
        for (int x = clip.x; x < clip.x + clip.width; ++x) {
            // The uv is taken at the pixel's centre and relative to the whole area, not the clip,
            // so clipping cuts the picture without shifting or rescaling it. In an area 4 wide,
            // the first pixel samples at u = 0.125.
            Vector2 uv((x - area.x + 0.5f) / area.width, (y - area.y + 0.5f) / area.height);
            dst.SetPixel(x, y, Color32(src.Sample(uv, filter, wrap)));
        }
}

}  // namespace

void Graphics::BlitToImage(const Texture* src, Image& dst, const PixelRect& rect, const Material* material, int pass) {
    PixelRect clip = rect.Intersect(dst.bounds());
    if (clip.empty()) return;
    if (src && !src->IsAlive()) src = nullptr;  // a destroyed texture is no texture

    const Shader* shader = nullptr;
    if (material) {
        shader = material->shader();
        if (!shader) WarnOnce(material->shaderName(), "is not registered");
        else if (!shader->isSupported()) {
            WarnOnce(material->shaderName(), "is not supported");
            shader = nullptr;
        }
    }

    ShaderContext ctx;
    ctx.material = material;
    ctx.SetMainTexture(src ? src : material ? material->mainTexture() : nullptr);
    // A blit that reads its own target samples a snapshot, so it never reads pixels it has written.
    Image snapshot;
    if (ctx.mainImage == &dst) {
        snapshot = dst;
        ctx.mainImage = &snapshot;
    }

    if (!shader) {
        if (!ctx.mainImage) {
            Log::Warning("Graphics::Blit: no source and no usable material; nothing drawn");
            return;
        }
        Copy(*ctx.mainImage, ctx.mainFilter, ctx.mainWrap, dst, rect, clip);
        return;
    }

    // A shader can only have come from a material, so `material` is not null from here on.
    ctx.mainTextureScale = material->mainTextureScale();
    ctx.mainTextureOffset = material->mainTextureOffset();
    ctx.pass = pass < 0 ? 0 : pass;
    // The full rectangle, not the clipped part, so a shader sees the same coordinates however much
    // is cut off.
    ctx.width = rect.width;
    ctx.height = rect.height;
    // Every pixel is independent: bands of rows run on the shared workers, each with its own context,
    // so the result is the same whatever the thread count.
    const int bands = std::min(clip.height, 64);
    std::mutex failureLock;
    std::string failure;
    raster::Workers::Shared().Run(bands, [&](int band) {
        ShaderContext local = ctx;
        // Each band ends where the next begins, so no row is missed or drawn twice. For 100 rows
        // in 64 bands, band 0 takes row 0, band 1 rows 1 and 2, and the last rows 98 and 99.
        const int y0 = clip.y + clip.height * band / bands, y1 = clip.y + clip.height * (band + 1) / bands;
        try {
            for (int y = y0; y < y1; ++y) {
                local.y = y - rect.y;
                for (int x = clip.x; x < clip.x + clip.width; ++x) {
                    local.x = x - rect.x;
                    Vector2 uv((local.x + 0.5f) / rect.width, (local.y + 0.5f) / rect.height);
                    dst.SetPixel(x, y, Color32(shader->Run(local, uv)));
                }
            }
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(failureLock);
            // An exception ends only its own band, whose finished pixels stay; the first message
            // recorded is the one logged.
            if (failure.empty()) failure = e.what();
        }
    });
    // Reading without the lock relies on Run returning only after its last band.
    if (!failure.empty()) Log::Error("Graphics::Blit: shader '" + shader->name() + "' failed: " + failure);
}

void Graphics::Blit(const Texture* src, RenderTexture* dst, const Material* material, int pass) {
    Image* target = nullptr;
    if (dst) {
        if (!dst->IsAlive()) {
            Log::Warning("Graphics::Blit: destination " + dst->ToString() + " is destroyed; nothing drawn");
            return;
        }
        target = &dst->colorBuffer();
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        target = &engine->Service<RenderService>().ScreenImage();
    } else {
        Log::Error("Graphics::Blit: no destination and no engine (no screen); nothing drawn");
        return;
    }
    // Reached only once a target is known, so a refused blit leaves the active texture alone. A
    // null `dst` is passed on as null.
    RenderTexture::SetActive(dst);
    BlitToImage(src, *target, target->bounds(), material, pass);
}

void Graphics::Blit(const Texture* src, RenderTexture* dst, const std::shared_ptr<Material>& material, int pass) {
    Blit(src, dst, material.get(), pass);
}

}  // namespace eng
