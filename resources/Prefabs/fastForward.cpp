// "Prefabs/fastForward": the fast-seek overlay. An image that shows one of its two children's sprites:
// child 0 holds the forward arrow, child 1 the back arrow.
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Style.h"

namespace qm {
namespace {

using eng::Object;

// A double arrow, pointing right or left, drawn into a small texture.
std::shared_ptr<eng::Sprite> ArrowSprite(bool forward, const char* name) {
    constexpr int kW = 64, kH = 32;
    eng::Texture2D* tex = eng::Texture2D::Create(kW, kH, name);
    tex->SetUnloadable(true);  // freed with the last overlay that shows it
    const eng::Color white = Style::Get().glyph;
    for (int y = 0; y < kH; ++y) {
        int half = y < kH / 2 ? y : kH - 1 - y;  // 0 at the edges, widest in the middle row
        for (int head = 0; head < 2; ++head)
            for (int x = 0; x <= half; ++x) {
                int px = head * (kW / 2) + x;
                tex->SetPixel(forward ? px : kW - 1 - px, y, white);
            }
    }
    tex->Apply();
    auto sprite = eng::Sprite::Create(tex, eng::Rect{0, 0, kW, kH}, {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

Object* BuildFastForward() {
    Object* root = Object::CreateUI("fastForward");
    root->rectTransform()->SetSizeDelta({256, 128});
    auto* shown = root->AddComponent<eng::UiImage>();
    shown->raycastTarget = false;
    shown->preserveAspect = true;
    const char* names[] = {"FastForward", "FastBack"};
    for (int i = 0; i < 2; ++i) {
        Object* c = Object::CreateUI(names[i], root);
        auto* img = c->AddComponent<eng::UiImage>();
        img->sprite = ArrowSprite(i == 0, names[i]);
        img->raycastTarget = false;
        c->SetActive(false);  // only holders of the sprites
    }
    shown->sprite = root->child(0)->GetComponent<eng::UiImage>()->sprite;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/fastForward", &BuildFastForward);
}  // namespace qm
