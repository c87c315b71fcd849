// A texture the renderer draws into: its colour buffer is a CPU image that samplers read directly.
// Wrap mode defaults to Clamp, filter to Bilinear.
//
// Temporaries: GetTemporary hands out a render texture of the size from a small pool (cleared to
// transparent black), ReleaseTemporary gives it back. Per-frame work (image effects) reuses them
// instead of allocating.
//
// The active render texture is where ReadPixels reads (the screen image when none is active).
// Graphics::Blit makes its destination active, as engines do.
#pragma once
#include <string>

#include "platform/render/Texture.h"

namespace eng {

class RenderTexture final : public Texture {
public:
    // A new render texture of transparent black, owned by the engine. A refused size logs and gives an
    // empty one.
    static RenderTexture* Create(int width, int height, const std::string& name = "");

    int width() const override { return image_.width(); }
    int height() const override { return image_.height(); }
    const Image& image() const override { return image_; }
    Image& colorBuffer() { return image_; }

    // From the pool when one of that size is free; otherwise a new one. depthBits is accepted for
    // call-site compatibility and ignored (there is no depth buffer).
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0);
    // The same without the clear (its pixels are left from earlier use), for a caller that writes
    // every pixel before reading any.
    static RenderTexture* GetTemporaryToOverwrite(int width, int height);
    // Back to the pool. Null is ignored; a render texture that is not a handed-out temporary logs.
    static void ReleaseTemporary(RenderTexture* rt);
    bool isTemporary() const { return temporary_; }
    // Free render textures the pool keeps; beyond this the oldest free one is destroyed.
    static constexpr int kPoolKeep = 8;

    static RenderTexture* active();  // null = the screen
    static void SetActive(RenderTexture* rt);
    // The image reads go to: the active render texture's colour buffer, else the current engine's
    // screen image; null with no engine.
    static Image* ActiveImage();

protected:
    const char* className() const override { return "RenderTexture"; }

private:
    RenderTexture(int width, int height, const std::string& name);
    Image image_;
    bool temporary_ = false;  // made by GetTemporary
    bool inPool_ = false;     // released and free to hand out
};

}  // namespace eng
