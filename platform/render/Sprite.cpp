/*
 * Checks a pixel rectangle against its texture before building a shared sprite from it, and
 * converts that rectangle to uv on request.
 */
#include "platform/render/Sprite.h"

#include <string>

#include "platform/engine/Log.h"

namespace eng {

std::shared_ptr<Sprite> Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    if (!texture || !texture->IsAlive()) {
        Log::Error("Sprite::Create: no texture (null or destroyed)");
        return nullptr;
    }
    // Edges may touch the border: on a 64-pixel-wide texture, x 32 with width 32 passes and width
    // 33 does not. NaN fails these comparisons, so it is refused as well.
    bool inside = rect.width > 0 && rect.height > 0 && rect.x >= 0 && rect.y >= 0 &&
                  rect.xMax() <= texture->width() && rect.yMax() <= texture->height();
    if (!inside) {
        Log::Error("Sprite::Create: rect (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                   std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") is not inside " +
                   texture->ToString() + " of " + std::to_string(texture->width()) + "x" +
                   std::to_string(texture->height()));
        return nullptr;
    }
    // Written as a negated comparison so that NaN also takes the default.
    if (!(pixelsPerUnit > 0)) {
        Log::Warning("Sprite::Create: pixelsPerUnit " + std::to_string(pixelsPerUnit) + " is not positive; using 100");
        pixelsPerUnit = 100.f;
    }
    auto s = std::make_shared<Sprite>();
    s->name = texture->name();
    s->texture_ = TextureRef<Texture2D>(texture);
    s->rect_ = rect;
    s->pivot_ = pivot;
    s->pixelsPerUnit_ = pixelsPerUnit;
    s->border_ = border;
    return s;
}

Rect Sprite::uvRect() const {
    Texture2D* t = texture_.get();
    // Guards the divisions below. For a 128x64 texture, the rect (32, 16, 64, 32) becomes (0.25,
    // 0.25, 0.5, 0.5).
    if (!t || t->width() == 0 || t->height() == 0) return {};
    float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
    return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace eng
