// The two mixed-reality scenes as built: the hub's camera background, the menus' green-screen entry,
// and the photo scene's start in a double layout.
#include <gtest/gtest.h>

#include "media/playback/EventPanelPS.h"
#include "media/playback/PlaybackState.h"
#include "media/scenes/MiniCamCustom.h"
#include "platform/device/Permission.h"
#include "platform/engine/Object.h"
#include "platform/media/WebCamTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include <cmath>
#include "shell/CanvasScene.h"
#include "support/TestWorld.h"

namespace {

using namespace eng;

class MixedRealityScenes : public qmtest::WorldTest {
protected:
    qm::CanvasScene* Load(const char* scene) {
        world.engine().Service<PermissionService>().SetState(Permission::Camera, PermissionState::Granted);
        EXPECT_TRUE(world.engine().LoadSceneNow(scene));
        Object* root = Object::Find("CanvasScene");
        return root ? root->GetComponent<qm::CanvasScene>() : nullptr;
    }
};

TEST_F(MixedRealityScenes, TheCameraBackgroundIsTheHubsInTheseScenesOnly) {
    struct Case {
        const char* scene;
        const char* shortName;
        bool camera;
        bool greenScreenEntry;
    } cases[] = {{"SceneMR", "MR", true, true}, {"SceneMR_PS", "MR_PS", true, false},
                 {"SceneGeneral", "General", false, false}, {"SceneGeneralLR", "GeneralLR", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        qm::CanvasScene* hub = Load(c.scene);
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(hub->SceneName, c.shortName);
        EXPECT_EQ(static_cast<bool>(hub->mcc), c.camera);
        EXPECT_EQ(hub->enableButs.size() > 9 && hub->enableButs[9], c.greenScreenEntry);
        world.Run(1.5);
        EXPECT_EQ(world.engine().Service<WebCamService>().liveTextures().size(), c.camera ? 1u : 0u);
        if (c.camera) {
            EXPECT_TRUE(hub->mcc->webcamTexture->isPlaying());
        }
    }
}

TEST_F(MixedRealityScenes, ThePhotoSceneStartsInTheStoredDoubleLayoutWithEmptyScreens) {
    qm::PlaybackState::currScreen = 2;
    qm::PlaybackState::doubleType = 2;
    qm::PlaybackState::isDouble = true;
    qm::EventPanelPS::TempPath = {"/a.png", "/b.png", ""};
    ASSERT_NE(Load("SceneMR_PS"), nullptr);
    auto* panel = Object::Find("CanvasScene")->child(0)->GetComponent<qm::EventPanelPS>();
    ASSERT_NE(panel, nullptr);
    world.Step(3);
    EXPECT_TRUE(panel->DoubleScreenRecT->gameObject()->activeSelf());
    EXPECT_FALSE(panel->ShowRawImageRecT[0]->gameObject()->activeSelf());
    EXPECT_EQ(qm::PlaybackState::currScreen, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(panel->ShowRawImageRecT[i]->gameObject()->GetComponent<RawImage>()->texture) << "slot " << i;
        EXPECT_FLOAT_EQ(panel->scaleV[i], 1.f);
    }
    // A stale path from before the reload: rotating turns the slot but never fits a size of zero.
    const Vector2 before = panel->ShowRawImageRecT[1]->sizeDelta();
    panel->RotateShowRawImage();
    EXPECT_EQ(panel->ShowRawImageRecT[1]->sizeDelta(), before);
    EXPECT_TRUE(std::isfinite(panel->ShowRawImageRecT[1]->sizeDelta().x));
}

}  // namespace
