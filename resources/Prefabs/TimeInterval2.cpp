// "Prefabs/TimeInterval2": the rating prompt. A dimmed full-screen layer with a box: the question, five
// star buttons (star i calls OnStarClick with i - 1), and a close button.
#include <cmath>
#include <numbers>

#include "online/TimeInterval.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/HubParts.h"
#include "resources/Prefabs/TemplateText.h"

namespace qm {
namespace {

using eng::Object;

// A five-pointed star, filled with `color`, on a clear square.
std::shared_ptr<eng::Sprite> StarSprite(const char* name, eng::Color color) {
    constexpr int kSize = 96;
    eng::Texture2D* tex = eng::Texture2D::Create(kSize, kSize, name);
    tex->SetUnloadable(true);  // freed with the last prompt that shows it
    const float pi = std::numbers::pi_v<float>, half = pi / 5;
    // One edge runs from an outer tip (radius 0.95, angle 0) to an inner corner (angle 36 degrees):
    // its distance from the centre and its normal's angle give the edge's radius at any angle.
    const float outer = 0.95f, inner = outer * 0.382f;
    const float x1 = outer, y1 = 0, x2 = inner * std::cos(half), y2 = inner * std::sin(half);
    const float nx = y2 - y1, ny = x1 - x2;
    const float dist = (nx * x1 + ny * y1) / std::hypot(nx, ny), normal = std::atan2(ny, nx);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (x + 0.5f) / kSize * 2 - 1, v = (y + 0.5f) / kSize * 2 - 1;
            // Angle from the top tip, folded into one half-point [0, 36 degrees].
            float a = std::fmod(std::atan2(u, v) + 2 * pi, 2 * half);
            if (a > half) a = 2 * half - a;
            const float edge = dist / std::cos(a - normal);
            tex->SetPixel(x, y, std::hypot(u, v) <= edge ? color : eng::Color::clear());
        }
    tex->Apply();
    auto sprite = eng::Sprite::Create(tex, eng::Rect{0, 0, kSize, kSize}, {0.5f, 0.5f});
    if (sprite) sprite->name = name;
    return sprite;
}

Object* BuildTimeInterval2() {
    Object* root = Object::CreateUI("TimeInterval2");
    prefabs::Stretch(root);
    root->AddComponent<eng::UiImage>()->color = eng::Color(0, 0, 0, 0.6f);
    auto* prompt = root->AddComponent<TimeInterval>();
    prompt->StarA = StarSprite("StarLit", eng::Color(1.f, 0.78f, 0.15f, 1));
    prompt->StarB = StarSprite("StarUnlit", eng::Color(0.45f, 0.45f, 0.48f, 1));

    Object* box = parts::Element("Box", root, {0, 0}, {1200, 640});
    box->AddComponent<eng::UiImage>()->color = eng::Color(0.13f, 0.13f, 0.15f, 0.98f);
    parts::Label("Title", box, "喜欢我们的应用吗？给我们评个分吧！", {0, 200}, {1100, 90}, 46)->color = eng::Color::white();
    for (int i = 0; i < 5; ++i) {
        Object* star = parts::Element("Star" + std::to_string(i + 1), box, {(i - 2) * 180.f, 10}, {150, 150});
        auto* image = star->AddComponent<eng::UiImage>();
        image->sprite = prompt->StarB;
        auto* button = star->AddComponent<eng::Button>();
        button->targetGraphic = image;
        button->onClick.AddPersistentListener(prompt, "OnStarClick", i);
        prompt->StarImages[i] = image;
    }
    parts::PushButton("Close", box, "关闭", {0, -220}, {360, 100}, 40)->onClick.AddPersistentListener(prompt, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/TimeInterval2", &BuildTimeInterval2);
}  // namespace qm
