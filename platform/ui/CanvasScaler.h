// Sets the scale factor of the screen-space canvas on its object.
//
// ConstantPixelSize: the canvas takes `scaleFactor` as it is.
// ScaleWithScreenSize: the canvas is scaled so that the reference resolution fits the screen.
//   MatchWidthOrHeight blends the width ratio and the height ratio logarithmically:
//     scale = 2 ^ lerp(log2(screen.w / ref.w), log2(screen.h / ref.h), match)
//   (match 0 follows the width, 1 the height). Expand takes the smaller ratio, Shrink the larger.
// Applied when enabled, when its settings change through the setters, and at every UI layout pass.
#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"

namespace eng {

class CanvasScaler : public Component {
    QM_COMPONENT(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    // ConstantPixelSize: the canvas's scale factor (positive).
    float scaleFactor = 1.f;
    // ScaleWithScreenSize: the resolution the UI was laid out for (both sides positive).
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float referencePixelsPerUnit = 100.f;

    // 0 = match the width, 1 = the height; clamped to [0, 1].
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);

    // The scale factor these settings give for a screen of that size (1 for a reference resolution or
    // a screen with a side that is not positive; Apply logs that).
    float ComputeScaleFactor(const Vector2& screenSize) const;
    // Gives the canvas on its object the scale factor for the current screen.
    void Apply();

    void OnEnable() override;

private:
    float match_ = 0.f;
    bool warned_ = false;
};

}  // namespace eng
