// The software compositor: draws each frame the way the phone would show it, on the CPU.
//
// An engine service. Once made (Compositor::Install, at start-up) it is the render service's camera
// hook. What a frame draws is chosen and ordered once, at the first camera of the render service's
// pass, through the canvas walk the pointer events use (CanvasWalk), and the overlay after the pass
// reuses it; then each camera draws its part of it. Every frame it draws:
//   1. every live camera in depth order into its pixel rectangle (the render service clears the
//      rectangle and afterwards runs the camera's image effects):
//      - meshes (MeshRenderer + MeshFilter) of the layers in the camera's culling mask, with the first
//        material's shader, main texture, tiling and offset, in perspective with a depth buffer;
//      - world-space canvases (raw images, images, texts as textured quads, depth-tested against
//        the meshes, drawn in canvas order without writing depth);
//      - screen-space camera canvases whose camera it is, on top, over the camera's whole target;
//   2. then the screen-space overlay canvases over the whole screen: images (sprite and colour;
//      simple, sliced, tiled, filled), raw images (texture and uv rect), texts, in sorting order and
//      then hierarchy order (as the pointer events rank them), clipped by masks (their rects'
//      bounding boxes), faded by canvas groups. Inactive objects, disabled components and disabled
//      canvases draw nothing.
// Pixels blend "over" by the drawn alpha. The built-in shaders are drawn without a per-pixel call;
// any other shader runs per pixel on worker threads (shader functions must not write shared state).
// With no camera drawing to the screen the overlay draws over black.
//
// The screen size follows the device screen (ScreenService) when there is one. While it exists,
// texts' preferred sizes come from the real font layout (TextLayout).
#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"

namespace eng {

class Camera;

class Compositor : public EngineService {
public:
    explicit Compositor(Engine& engine);
    ~Compositor() override;

    // The compositor of the current engine, made on first use; null with no engine.
    static Compositor* Install();
    static Compositor* current() { return Install(); }

    void OnPhase(FramePhase phase) override;

    // Lays out the UI and renders a whole frame now (cameras with their effects, then the overlay),
    // as the render phase does; returns the screen image.
    Image& RenderFrame();

    // Worker threads for drawing: 0 = one per hardware thread (at most 16), 1 = none. The picture
    // does not depend on it.
    static void SetThreadCount(int n);
    static int threadCount();

    // The camera's content into `rect` of `target` (the render service's hook).
    void DrawCamera(Camera& camera, Image& target, const PixelRect& rect);
    // The overlay canvases onto the screen image.
    void DrawOverlay(Image& screen);

    struct Stats {
        int triangles = 0;  // rasterised in the last frame
        int graphics = 0;   // UI graphics drawn in the last frame
        int textImages = 0; // texts laid out and rasterised anew in the last frame (others were cached)
    };
    const Stats& lastFrameStats() const { return stats_; }

private:
    struct Impl;
    struct FrameContent;
    void SyncScreenSize();
    // What this frame draws: one walk of the scene at its first use in a render pass.
    const FrameContent& Content();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    Stats stats_, building_;
    bool screenDrawn_ = false;   // a camera drew to the screen this frame
    bool relayout_ = false;      // lay the UI out before the first camera (the layout service runs after the cameras)
    bool laidOut_ = false;
};

}  // namespace eng
