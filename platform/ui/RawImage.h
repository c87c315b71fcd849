// A raw-image element: a texture (a video frame, a camera picture, a loaded photo) drawn in its rect
// through a uv rectangle. It holds the texture as a counted use, so unloading unused assets keeps it.
#pragma once
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace eng {

class RawImage : public Graphic {
    QM_COMPONENT(RawImage, Graphic)
public:
    // Null (or destroyed): a plain rectangle of the colour, or nothing when drawnWithoutTexture is off.
    TextureRef<Texture> texture;
    bool drawnWithoutTexture = true;
    // The part of the texture shown, in uv (0..1 covers it once; other values tile or crop).
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace eng
