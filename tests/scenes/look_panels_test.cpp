// Covering panels read back from the composited frame: what a panel covers does not show through it
// or beside it.
#include <cstdlib>

#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/render/Compositor.h"
#include "platform/render/RenderService.h"
#include "resources/Prefabs/Kit.h"
#include "shell/CanvasScene.h"
#include "LookWorld.h"
#include "support/TestWorld.h"

namespace lookpanels {
namespace {

using eng::Image;
using eng::Object;

constexpr int kW = qmtest::LookWorld::kW, kH = qmtest::LookWorld::kH;

class LookPanels : public qmtest::LookWorld {
protected:
    // The pixels of the whole frame that change when `o` is hidden.
    int ShownPixelsOf(Object* o) {
        const Image with = Shot();
        o->SetActive(false);
        const Image without = Shot();
        o->SetActive(true);
        int shown = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto a = with.GetPixel(x, y), b = without.GetPixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++shown;
            }
        return shown;
    }
};

// The open screen menu hides the playing screen's speed button in its corner: not through the bar,
// not beside it.
TEST_F(LookPanels, TheScreenMenuHidesTheSpeedButtonBelowIt) {
    ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneral"));
    world.Run(0.6);
    Object* root = Object::Find("CanvasScene");
    ASSERT_NE(root, nullptr);
    Object* speed = Object::Find("PlaySpeed");
    ASSERT_NE(speed, nullptr);
    ASSERT_TRUE(speed->activeInHierarchy());
    ASSERT_GT(ShownPixelsOf(speed), 0) << "the speed button shows while the menu is closed";
    root->SendMessage("OnOpenMenu", 0);
    world.Run(0.2);
    ASSERT_NE(Object::Find("MenuButs(Clone)"), nullptr);
    EXPECT_EQ(ShownPixelsOf(speed), 0) << "pixels where the speed button shows through or beside the menu";
}

// A panel that the settings screen opens over itself covers all of it: its title and entries do not
// show around the panel's box.
TEST_F(LookPanels, ASettingsSubPanelCoversTheSettingsScreen) {
    for (const char* path : {"Prefabs/CheckUpdatePanel", "Prefabs/ContactUs", "Prefabs/PrivacyPolicy_zq"}) {
        Object* canvas = qm::kit::CanvasRoot("Canvas");
        Object* settings = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/Settings"), canvas->transform());
        ASSERT_NE(settings, nullptr);
        world.Step();
        ASSERT_GT(ShownPixelsOf(settings), 0) << "the settings screen shows alone";
        Object* panel = eng::Resources::Instantiate(eng::Resources::Load(path), canvas->transform());
        ASSERT_NE(panel, nullptr) << path;
        world.Run(0.2);
        EXPECT_EQ(ShownPixelsOf(settings), 0) << path << ": pixels where the settings screen shows around it";
        eng::Destroy(canvas);
        world.Step();
    }
}

}  // namespace
}  // namespace lookpanels
