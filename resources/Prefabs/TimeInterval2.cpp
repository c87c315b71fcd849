// "Prefabs/TimeInterval2": the rating prompt. A dimmed full-screen layer with a box: the question, five
// star buttons (star i calls OnStarClick with i - 1), and a close button.
#include <cmath>
#include <numbers>

#include "online/TimeInterval.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"

namespace qm {
namespace {

using eng::Object;

// A five-pointed star, filled with `color`, on a clear square.
std::shared_ptr<eng::Sprite> StarSprite(const char* name, eng::Color color) {
    const float pi = std::numbers::pi_v<float>, half = pi / 5;
    // One edge runs from an outer tip (radius 0.95, angle 0) to an inner corner (angle 36 degrees):
    // its distance from the centre and its normal's angle give the edge's radius at any angle.
    const float outer = 0.95f, inner = outer * 0.382f;
    const float x1 = outer, y1 = 0, x2 = inner * std::cos(half), y2 = inner * std::sin(half);
    const float nx = y2 - y1, ny = x1 - x2;
    const float dist = (nx * x1 + ny * y1) / std::hypot(nx, ny), normal = std::atan2(ny, nx);
    return kit::DrawnSprite(name, 96, 96, [=](float u, float v) {
        // Angle from the top tip, folded into one half-point [0, 36 degrees].
        float a = std::fmod(std::atan2(u, v) + 2 * pi, 2 * half);
        if (a > half) a = 2 * half - a;
        const float edge = dist / std::cos(a - normal);
        return std::hypot(u, v) <= edge ? color : eng::Color::clear();
    });
}

Object* BuildTimeInterval2() {
    const Style& s = Style::Get();
    Object* root = kit::FullScreen("TimeInterval2");
    kit::Fill(root, s.scrim);
    auto* prompt = root->AddComponent<TimeInterval>();
    prompt->StarA = StarSprite("StarLit", s.star);
    prompt->StarB = StarSprite("StarUnlit", s.off);

    Object* box = kit::Element("Box", root, {0, 0}, {1200, 640});
    kit::Fill(box, s.box);
    kit::Label("Title", box, "喜欢我们的应用吗？给我们评个分吧！", {0, 200}, {1100, 90}, s.fontHeading);
    for (int i = 0; i < 5; ++i) {
        Object* star = kit::Element("Star" + std::to_string(i + 1), box, {(i - 2) * 180.f, 10}, {150, 150});
        auto* image = star->AddComponent<eng::UiImage>();
        image->sprite = prompt->StarB;
        auto* button = star->AddComponent<eng::Button>();
        button->targetGraphic = image;
        button->onClick.AddPersistentListener(prompt, "OnStarClick", i);
        prompt->StarImages[i] = image;
    }
    kit::PushButton("Close", box, "关闭", {0, -220}, {360, 100}, s.fontLarge)->onClick.AddPersistentListener(prompt, "OnClose");
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/TimeInterval2", &BuildTimeInterval2);
}  // namespace qm
