#include "platform/render/RenderService.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/RenderTexture.h"

namespace eng {

RenderService::RenderService(Engine& /*engine*/) {}

void RenderService::OnPhase(FramePhase phase) {
    if (phase == FramePhase::Render) RenderAll();
}

void RenderService::SetScreenSize(int width, int height) {
    if (!Image::IsValidSize(width, height)) {
        Log::Error("RenderService::SetScreenSize: refused " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    width_ = width;
    height_ = height;
}

Image& RenderService::ScreenImage() {
    if (screen_.width() != width_ || screen_.height() != height_) screen_.Reset(width_, height_);
    return screen_;
}

namespace {

// `r` less `cut`: up to four rectangles (bands below and above, then the sides).
void Subtract(const PixelRect& r, const PixelRect& cut, std::vector<PixelRect>& out) {
    PixelRect c = cut.Intersect(r);
    if (c.empty()) {
        out.push_back(r);
        return;
    }
    if (c.y > r.y) out.push_back({r.x, r.y, r.width, c.y - r.y});
    if (c.y + c.height < r.y + r.height) out.push_back({r.x, c.y + c.height, r.width, r.y + r.height - c.y - c.height});
    if (c.x > r.x) out.push_back({r.x, c.y, c.x - r.x, c.height});
    if (c.x + c.width < r.x + r.width) out.push_back({c.x + c.width, c.y, r.x + r.width - c.x - c.width, c.height});
}

Image* TargetOf(Camera& camera, Image& screen) {
    RenderTexture* t = camera.targetTexture.live();
    return t ? &t->colorBuffer() : &screen;
}

// Rows [0, height) in bands on the render workers: fn(first row, end row) per band.
template <class Fn>
void InBands(int height, const Fn& fn) {
    const int bands = std::clamp(height / 64, 1, 16);
    raster::Workers::Shared().Run(bands, [&](int b) { fn(height * b / bands, height * (b + 1) / bands); });
}

// `r` of `from` to (x, y) of `to` (another image).
void CopyBanded(Image& to, const Image& from, const PixelRect& r, int x, int y) {
    InBands(r.height, [&](int y0, int y1) { to.CopyRect(from, {r.x, r.y + y0, r.width, y1 - y0}, x, y + y0); });
}

PixelRect RectOf(Camera& camera, const Image& target) {
    return PixelRect::FromRect(camera.pixelRect()).Intersect(target.bounds());
}

}  // namespace

void RenderService::RenderAll() {
    if (Camera::allCamerasCount() == 0) return;
    ++passes_;
    struct Pass {
        bool& on;
        explicit Pass(bool& b) : on(b) { on = true; }
        ~Pass() { on = false; }
    } pass(renderingAll_);
    std::vector<Camera*> cameras = Camera::allCameras();
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        Camera* c = cameras[i];
        if (!c->isActiveAndEnabled()) continue;  // an earlier camera's hook may have turned it off
        // What a later camera clears to a solid colour on the same target is never seen of this one:
        // it is neither cleared nor drawn (unless this camera's effects read its whole rectangle).
        std::vector<PixelRect> visible;
        Image& target = *TargetOf(*c, ScreenImage());
        PixelRect rect = RectOf(*c, target);
        visible.push_back(rect);
        if (!rect.empty() && c->imageEffects().empty()) {
            for (std::size_t j = i + 1; j < cameras.size() && !visible.empty(); ++j) {
                Camera* later = cameras[j];
                if (!later->isActiveAndEnabled() || later->clearFlags != CameraClearFlags::SolidColor) continue;
                if (TargetOf(*later, ScreenImage()) != &target) continue;
                PixelRect cut = RectOf(*later, target);
                std::vector<PixelRect> rest;
                for (const PixelRect& v : visible) Subtract(v, cut, rest);
                visible.swap(rest);
            }
        }
        RenderCamera(*c, &visible);
    }
}

void RenderService::RenderCamera(Camera& camera) { RenderCamera(camera, nullptr); }

void RenderService::RenderCamera(Camera& camera, const std::vector<PixelRect>* visible) {
    if (!camera.IsAlive() || !camera.gameObject()) return;
    Image& target = *TargetOf(camera, ScreenImage());
    PixelRect rect = RectOf(camera, target);
    if (rect.empty()) return;

    RenderTexture* previousActive = RenderTexture::active();
    const std::vector<PixelRect> whole{rect};
    for (const PixelRect& part : visible ? *visible : whole) {
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color32 background(camera.backgroundColor);
            InBands(part.height, [&](int y0, int y1) {
                target.Fill(PixelRect{part.x, part.y + y0, part.width, y1 - y0}, background);
            });
        }
        if (DrawCameraContent)
            Engine::Guard("DrawCameraContent", &camera, [&] { DrawCameraContent(camera, target, part); });
    }
    RunEffects(camera, target, rect);
    RenderTexture::SetActive(previousActive);
}

void RenderService::RunEffects(Camera& camera, Image& target, const PixelRect& rect) {
    std::vector<ImageEffect*> effects = camera.imageEffects();
    if (effects.empty()) return;
    // The camera's picture; every pixel is written here, so the temporary needs no clear.
    RenderTexture* src = RenderTexture::GetTemporaryToOverwrite(rect.width, rect.height);
    CopyBanded(src->colorBuffer(), target, rect, 0, 0);
    for (std::size_t i = 0; i < effects.size(); ++i) {
        ImageEffect* effect = effects[i];
        // An earlier effect may have turned this one off.
        if (!effect->isActiveAndEnabled()) continue;
        bool last = true;
        for (std::size_t j = i + 1; j < effects.size() && last; ++j) last = !effects[j]->isActiveAndEnabled();
        if (last) {
            // The last effect writes the camera's rectangle itself when it can.
            bool wrote = false, finished = false;
            Engine::Guard("OnRenderImage", effect, [&] {
                wrote = effect->RenderInto(src, target, rect);
                finished = true;
            });
            if (wrote && finished) {
                RenderTexture::ReleaseTemporary(src);
                return;
            }
            if (!finished) {
                // Keep the picture as it was before the failed effect.
                CopyBanded(target, src->colorBuffer(), src->colorBuffer().bounds(), rect.x, rect.y);
                RenderTexture::ReleaseTemporary(src);
                return;
            }
        }
        RenderTexture* dst = RenderTexture::GetTemporary(rect.width, rect.height);
        bool finished = false;
        Engine::Guard("OnRenderImage", effect, [&] {
            effect->OnRenderImage(src, dst);
            finished = true;
        });
        if (!finished) {
            // Keep the picture as it was before the failed effect.
            RenderTexture::ReleaseTemporary(dst);
            continue;
        }
        RenderTexture::ReleaseTemporary(src);
        src = dst;
    }
    CopyBanded(target, src->colorBuffer(), src->colorBuffer().bounds(), rect.x, rect.y);
    RenderTexture::ReleaseTemporary(src);
}

}  // namespace eng
