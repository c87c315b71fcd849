/*
 * Supplies an effect's defaults: a plain copying blit from source to destination, and a RenderInto
 * that draws nothing and returns false.
 */
#include "platform/render/ImageEffect.h"

#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace eng {

void ImageEffect::OnRenderImage(RenderTexture* src, RenderTexture* dst) { Graphics::Blit(src, dst); }

bool ImageEffect::RenderInto(const Texture*, Image&, const PixelRect&) { return false; }

}  // namespace eng
