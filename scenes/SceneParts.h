// Pieces the scene builders share: the screen-space canvas root laid out for a 1920 x 1080 reference
// screen, and small UI helpers.
#pragma once
#include <string>

#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace qm::scenes {

inline eng::Object* CanvasRoot(const std::string& name) {
    eng::Object* root = eng::Object::CreateUI(name);
    root->AddComponent<eng::Canvas>();
    auto* scaler = root->AddComponent<eng::CanvasScaler>();
    scaler->uiScaleMode = eng::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // Match 1 scales by height alone: a 2400 x 1080 screen keeps scale 1 and gets a canvas 2400
    // units wide, so layouts can rely on 1080 units of height but not on 1920 of width.
    scaler->SetMatchWidthOrHeight(1.f);
    return root;
}

inline void Stretch(eng::Object* o) {
    eng::RectTransform* r = o->rectTransform();
    r->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners this is the difference from the parent's size, so
    // zero means equal size.
    r->SetSizeDelta({0, 0});
    r->SetAnchoredPosition({0, 0});
}

// Stretching the result later discards both size and pos.
inline eng::Object* Box(const std::string& name, eng::Object* parent, eng::Vector2 size, eng::Vector2 pos = {0, 0}) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(pos);
    return o;
}

}  // namespace qm::scenes
