/*
 * Captures either the whole composited screen or a single camera, as an image, a texture or a PNG
 * file. The screen paths share CaptureScreenshotAsImage, whose empty result tells them to stop,
 * and the file path then encodes the image and hands the bytes to WriteWhole. The camera path
 * points the camera at a render texture for one render, then reads that texture back through the
 * active render texture. Both borrowed settings, the camera's target and the active texture, are
 * put back afterwards.
 */
#include "platform/render/ScreenCapture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/media/ImageCodec.h"
#include "platform/render/Camera.h"
#include "platform/render/Compositor.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace eng {

namespace {

// The .part file sits beside the target, so the rename stays within one directory and a failed
// write leaves an existing file at the path untouched. On false, `error` holds the reason.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& error) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path tmp = target;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            error = "cannot open " + tmp.string() + " for writing";
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing pushes buffered bytes out now, so a late write error shows in the check below,
        // before the rename.
        out.flush();
        if (!out) {
            error = "writing " + tmp.string() + " failed";
            // Closed before the removal because some platforms refuse to delete an open file.
            out.close();
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        // The message is built before the removal, which overwrites ec.
        error = "cannot move the picture to " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace

Image ScreenCapture::CaptureScreenshotAsImage() {
    Compositor* c = Compositor::Install();
    if (!c) {
        Log::Error("ScreenCapture: no engine, no screen to capture");
        return {};
    }
    Image shot = c->RenderFrame();
    // The display has no transparency.
    std::uint8_t* p = shot.data();
    // Alpha is the fourth byte of each RGBA pixel, so indices 3, 7, 11 and so on become 255.
    for (std::size_t i = 3; i < shot.byteSize(); i += 4) p[i] = 255;
    return shot;
}

bool ScreenCapture::CaptureScreenshot(const std::string& path) {
    if (path.empty()) {
        Log::Error("ScreenCapture::CaptureScreenshot: no file name");
        return false;
    }
    Image shot = CaptureScreenshotAsImage();
    if (shot.empty()) return false;
    EncodedImage png = ImageCodec::EncodePNG(shot);
    if (!png.ok()) {
        Log::Error("ScreenCapture::CaptureScreenshot: " + png.error);
        return false;
    }
    std::string error;
    if (!WriteWhole(path, png.bytes, error)) {
        Log::Error("ScreenCapture::CaptureScreenshot: " + error);
        return false;
    }
    return true;
}

Texture2D* ScreenCapture::CaptureScreenshotAsTexture() {
    Image shot = CaptureScreenshotAsImage();
    if (shot.empty()) return nullptr;
    Texture2D* t = Texture2D::Create(shot.width(), shot.height(), "Screenshot");
    t->pixels() = shot;
    t->Apply();
    return t;
}

bool ScreenCapture::RenderCamera(Camera& camera, RenderTexture* target) {
    if (!Compositor::Install()) {
        Log::Error("ScreenCapture::RenderCamera: no engine");
        return false;
    }
    if (!target || !target->IsAlive()) {
        Log::Error("ScreenCapture::RenderCamera: no render texture (null or destroyed)");
        return false;
    }
    // The renderer takes its destination from targetTexture, so swapping that field redirects the
    // camera.
    TextureRef<RenderTexture> own = camera.targetTexture;
    camera.targetTexture = target;
    camera.Render();
    camera.targetTexture = own;
    return true;
}

Texture2D* ScreenCapture::CaptureCamera(Camera& camera, int width, int height) {
    if (!Image::IsValidSize(width, height)) {
        Log::Error("ScreenCapture::CaptureCamera: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    if (!Engine::CurrentOrNull()) {
        Log::Error("ScreenCapture::CaptureCamera: no engine");
        return nullptr;
    }
    RenderTexture* rt = RenderTexture::GetTemporary(width, height);
    if (!RenderCamera(camera, rt)) {
        RenderTexture::ReleaseTemporary(rt);
        return nullptr;
    }
    // ReadPixels reads the active render texture, so rt is active only for the read. The previous
    // one returns before rt is released, or the active handle would still name a texture free for
    // reuse.
    RenderTexture* previous = RenderTexture::active();
    RenderTexture::SetActive(rt);
    Texture2D* tex = Texture2D::Create(width, height, camera.name() + " capture");
    tex->ReadPixels(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    tex->Apply();
    RenderTexture::SetActive(previous);
    RenderTexture::ReleaseTemporary(rt);
    return tex;
}

}  // namespace eng
