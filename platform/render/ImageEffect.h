// An image effect: a component on a camera's object that gets the camera's rendered picture and writes
// the one shown. The camera runs its effects in component order, skipping those not enabled, each
// one's `dst` becoming the next one's `src` (render texture temporaries of the camera's pixel size).
#pragma once
#include "platform/engine/Component.h"

namespace eng {

class RenderTexture;

class ImageEffect : public Component {
    QM_COMPONENT(ImageEffect, Component)
public:
    // Writes `dst` from `src`; typically Graphics::Blit(src, dst, material). The default copies.
    virtual void OnRenderImage(RenderTexture* src, RenderTexture* dst);
};

}  // namespace eng
