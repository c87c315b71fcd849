// The renderer: owns the screen image and renders the cameras at the frame's render phase.
//
// Per live camera, in depth order: clear its pixel rectangle of its target (the screen image or its
// target texture) to its background colour, call DrawCameraContent (the compositor's hook; empty by
// default), then run its image effects on that rectangle through render texture temporaries. Dead
// objects are skipped. In a whole frame, a camera without effects skips the clear and the drawing
// where a later camera on the same target clears to a solid colour (the eye views over the main
// camera): the hook is called once per part of the rectangle that stays visible. With no camera the phase does nothing; the screen image is only allocated
// when something draws to or reads the screen.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Image.h"

namespace eng {

class Camera;

class RenderService : public EngineService {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    explicit RenderService(Engine& engine);
    void OnPhase(FramePhase phase) override;

    // The screen size (the device layer sets it). A refused size logs and keeps the old one.
    void SetScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // The screen as last rendered (at the screen size; made on first use).
    Image& ScreenImage();

    // Draws what the camera sees into `rect` of `target`, after the clear and before the effects.
    using DrawHook = std::function<void(Camera& camera, Image& target, const PixelRect& rect)>;
    DrawHook DrawCameraContent;

    // Renders every live camera in depth order (the render phase).
    void RenderAll();
    // Renders one camera now.
    void RenderCamera(Camera& camera);
    // Whole-frame passes (RenderAll with cameras) begun so far, and whether one is under way: the
    // scene does not change between the cameras of a pass.
    std::uint64_t passes() const { return passes_; }
    bool renderingAll() const { return renderingAll_; }

private:
    // `visible`: the parts of the camera's rectangle to clear and draw (null: all of it).
    void RenderCamera(Camera& camera, const std::vector<PixelRect>* visible);
    void RunEffects(Camera& camera, Image& target, const PixelRect& rect);

    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    Image screen_;
    std::uint64_t passes_ = 0;
    bool renderingAll_ = false;
};

}  // namespace eng
