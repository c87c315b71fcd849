// Blit: fills a destination with the output of a material's shader, one call per destination pixel.
#pragma once
#include <memory>

#include "platform/render/Image.h"

namespace eng {

class Material;
class RenderTexture;
class Texture;

class Graphics {
public:
    // Runs the material's shader over every pixel of `dst` (null = the screen image) with "_MainTex" =
    // `src` (its tiling and offset from the material; a null `src` leaves the material's own
    // "_MainTex"), sampling at the pixel's uv. With no material it
    // copies `src`, scaled with the source's filter mode (no source: logs, draws nothing). `pass` < 0 means the first pass. A missing or
    // unsupported shader logs (once per shader name) and copies instead. Makes `dst` the active render
    // texture. `src` may be `dst`.
    static void Blit(const Texture* src, RenderTexture* dst, const Material* material = nullptr, int pass = -1);
    static void Blit(const Texture* src, RenderTexture* dst, const std::shared_ptr<Material>& material, int pass = -1);

    // The same into a rectangle of an image (clipped to it); does not touch the active render texture.
    static void BlitToImage(const Texture* src, Image& dst, const PixelRect& rect, const Material* material,
                            int pass = -1);
};

}  // namespace eng
