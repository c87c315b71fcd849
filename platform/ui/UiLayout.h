// The UI layout pass: an engine service that lays out the UI at each frame's render step, and again at
// the start of each pointer step (so pointers hit what was laid out last).
//
// One pass, over the living, active objects of the scene (world-space canvases included), taking only
// enabled components:
//   1. each root canvas takes its scaler's scale factor and (screen-space ones) covers the screen;
//   2. content size fitters size their rects, deepest first (a child's size is known before its
//      parent's);
//   3. aspect ratio fitters apply, parents before children;
//   4. layout groups (grid, horizontal, vertical) place their children, parents before children.
#pragma once
#include "platform/engine/Engine.h"

namespace eng {

class UiLayout : public EngineService {
public:
    explicit UiLayout(Engine& engine);

    // The layout service of the current engine, made on first use; null when there is no engine.
    static UiLayout* current();
    // Lays out the UI now (a script that needs sizes at once may call it).
    void Rebuild();

    void OnPhase(FramePhase phase) override;

private:
    Engine& engine_;
};

}  // namespace eng
