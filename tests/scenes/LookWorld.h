// A test world that composites the full 1920 x 1080 screen, for tests of what a person sees.
#pragma once
#include "platform/device/Screen.h"
#include "platform/render/Compositor.h"
#include "platform/render/Image.h"
#include "platform/render/RenderService.h"
#include "support/TestWorld.h"

namespace qmtest {

class LookWorld : public WorldTest {
public:
    static constexpr int kW = 1920, kH = 1080;

protected:
    void SetUp() override {
        world.engine().Service<eng::ScreenService>().SetSize(kW, kH);
        ASSERT_NE(eng::Compositor::Install(), nullptr);
    }

    // The frame after one more step.
    eng::Image Shot() {
        world.Step();
        return world.engine().Service<eng::RenderService>().ScreenImage();
    }
};

}  // namespace qmtest
