// An image effect: a component on a camera's object that gets the camera's rendered picture and writes
// the one shown. The camera runs its effects in component order, skipping those not enabled, each
// one's `dst` becoming the next one's `src` (render texture temporaries of the camera's pixel size).
// The last effect is first asked to write the camera's rectangle itself (RenderInto), which saves a
// temporary and a copy; an effect that does not (the default) gets OnRenderImage.
#pragma once
#include "platform/engine/Component.h"
#include "platform/render/Image.h"

namespace eng {

class RenderTexture;
class Texture;

class ImageEffect : public Component {
    QM_COMPONENT(ImageEffect, Component)
public:
    // Writes `dst` from `src`; typically Graphics::Blit(src, dst, material). The default copies.
    virtual void OnRenderImage(RenderTexture* src, RenderTexture* dst);
    // Writes the effect of `src` (the camera's picture, of the rectangle's size) straight into `rect` of
    // `target`, every pixel of it; returns false, having written nothing, to be run through
    // OnRenderImage instead. `src` is never `target`'s texture. The default returns false.
    virtual bool RenderInto(const Texture* src, Image& target, const PixelRect& rect);
};

}  // namespace eng
