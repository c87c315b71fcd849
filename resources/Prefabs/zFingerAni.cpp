// "Prefabs/zFingerAni": the one-time finger hint under the start text: a drawn hand whose index finger
// taps in a loop (the animator's "FingerTap" state, one tap a second), with a ring spreading from the
// fingertip at each tap. Nothing of it catches taps.
#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "resources/Prefabs/TapHint.h"

namespace qm {
namespace {

float Box(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // Distance outside a rounded box (negative inside).
    const float dx = std::max(std::abs(x - cx) - hw + r, 0.f), dy = std::max(std::abs(y - cy) - hh + r, 0.f);
    return std::hypot(dx, dy) - r;
}

// A hand pointing up: the index finger, the fist of the other fingers, the thumb along its side.
float Hand(float x, float y) {
    const float finger = Box(x, y, -0.16f, 0.4f, 0.2f, 0.55f, 0.2f);
    const float fist = Box(x, y, 0.12f, -0.42f, 0.5f, 0.5f, 0.25f);
    const float thumb = Box(x, y, -0.5f, -0.3f, 0.18f, 0.34f, 0.18f);
    return std::min({finger, fist, thumb});
}

std::shared_ptr<eng::Sprite> HandSprite() {
    const Style& s = Style::Get();
    const eng::Color fill = s.glyph, edge = s.outline;
    return kit::DrawnSprite("FingerHand", 96, 96, [=](float x, float y) {
        const float d = Hand(x, y);
        if (d > 0) return eng::Color::clear();
        return d > -0.08f ? edge : fill;  // a dark edge, so the hand shows on light and dark alike
    });
}

std::shared_ptr<eng::Sprite> RingSprite() {
    const eng::Color c = Style::Get().glyph;
    return kit::DrawnSprite("FingerRing", 64, 64, [=](float x, float y) {
        const float r = std::hypot(x, y);
        return r > 0.78f && r < 0.95f ? c : eng::Color::clear();
    });
}

eng::Object* BuildFingerAni() {
    // Below the start hint's text, clear of it and of the welcome text above.
    eng::Object* root = kit::Element("zFingerAni", nullptr, {0, -350}, {120, 120});
    auto* anim = root->AddComponent<eng::Animator>();
    anim->AddState("FingerTap", 1.f, true);
    anim->defaultState = "FingerTap";

    eng::Object* ring = kit::Element("Ring", root, {-10, 52}, {80, 80});  // round the fingertip
    auto* ringImage = kit::Fill(ring, Style::Get().glyph, false);
    ringImage->sprite = RingSprite();
    eng::Object* holder = kit::FullScreen("Press", root);
    auto* hand = kit::Fill(kit::FullScreen("Finger", holder), Style::Get().glyph, false);
    hand->sprite = HandSprite();

    auto* motion = root->AddComponent<TapHint>();
    motion->animator = anim;
    motion->finger = holder->rectTransform();
    motion->ring = ringImage;
    return root;
}

}  // namespace
QM_REGISTER_TEMPLATE("Prefabs/zFingerAni", &BuildFingerAni);
}  // namespace qm
