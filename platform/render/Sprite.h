// A sprite: a rectangle of a texture with a pivot, as UI images and sprite renderers draw it. Held by
// shared reference; a sprite keeps its texture counted as in use (see TextureRef) while it lives.
#pragma once
#include <memory>
#include <string>

#include "platform/engine/Maths.h"
#include "platform/render/Texture2D.h"

namespace eng {

class Sprite {
public:
    // A sprite of `rect` (pixels, y from the bottom) of `texture`, with the pivot normalised to the rect
    // ((0.5, 0.5) = centre). Null with a log line when the texture is missing or destroyed, or the rect
    // is empty or not inside the texture.
    static std::shared_ptr<Sprite> Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.f, const Vector4& border = Vector4::zero());

    std::string name;
    Texture2D* texture() const { return texture_.live(); }  // null once destroyed
    const TextureRef<Texture2D>& textureRef() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }  // normalised
    Vector2 pivotPixels() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top insets in pixels (for sliced drawing).
    const Vector4& border() const { return border_; }
    // The rect in uv of the texture.
    Rect uvRect() const;

private:
    TextureRef<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_ = 100.f;
    Vector4 border_;
};

}  // namespace eng
