#include "platform/render/RenderService.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageEffect.h"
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

void RenderService::RenderAll() {
    if (Camera::allCamerasCount() == 0) return;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) RenderCamera(*c);  // an earlier camera's hook may have turned it off
}

void RenderService::RenderCamera(Camera& camera) {
    if (!camera.IsAlive() || !camera.gameObject()) return;
    RenderTexture* targetTexture = camera.targetTexture.live();
    Image& target = targetTexture ? targetTexture->colorBuffer() : ScreenImage();
    PixelRect rect = PixelRect::FromRect(camera.pixelRect()).Intersect(target.bounds());
    if (rect.empty()) return;

    RenderTexture* previousActive = RenderTexture::active();
    if (camera.clearFlags == CameraClearFlags::SolidColor) target.Fill(rect, Color32(camera.backgroundColor));
    if (DrawCameraContent)
        Engine::Guard("DrawCameraContent", &camera, [&] { DrawCameraContent(camera, target, rect); });
    RunEffects(camera, target, rect);
    RenderTexture::SetActive(previousActive);
}

void RenderService::RunEffects(Camera& camera, Image& target, const PixelRect& rect) {
    std::vector<ImageEffect*> effects = camera.imageEffects();
    if (effects.empty()) return;
    RenderTexture* src = RenderTexture::GetTemporary(rect.width, rect.height);
    src->colorBuffer().CopyRect(target, rect, 0, 0);
    for (ImageEffect* effect : effects) {
        // An earlier effect may have turned this one off.
        if (!effect->isActiveAndEnabled()) continue;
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
    target.CopyRect(src->colorBuffer(), src->colorBuffer().bounds(), rect.x, rect.y);
    RenderTexture::ReleaseTemporary(src);
}

}  // namespace eng
