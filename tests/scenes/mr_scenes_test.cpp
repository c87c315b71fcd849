// The two mixed-reality scenes as built: the hub's camera background, the menus' green-screen entry,
// and the photo scene's start in a double layout.
#include <gtest/gtest.h>

#include "media/playback/EventPanelPS.h"
#include "media/playback/PlaybackState.h"
#include "media/scenes/MiniCamCustom.h"
#include "platform/device/Permission.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/media/WebCamTexture.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include <cmath>
#include "shell/CanvasScene.h"
#include "support/TestWorld.h"
#include "vrview/gyroscope3D.h"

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

// The mixed-reality scenes track the head like the 3D scenes, but a recentre only brings the world
// canvas in front of the user: the surroundings stay as they are (the camera picture is the room).
TEST_F(MixedRealityScenes, ARecentrePlacesTheWorldCanvasAndLeavesTheSurroundings) {
    struct Case {
        const char* scene;
        bool lock;
        bool mr;  // else: the stereo scene, whose head-tracking recentre aligns nothing
    } cases[] = {{"SceneMR", false, true}, {"SceneMR", true, true}, {"SceneMR_PS", false, true},
                 {"SceneMR_PS", true, true}, {"SceneGeneralLR", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + (c.lock ? " locked" : ""));
        qm::CanvasScene* hub = Load(c.scene);
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->gyroscopeG);
        auto* g3d = hub->gyroscopeG->GetComponent<qm::gyroscope3D>();
        ASSERT_NE(g3d, nullptr);
        EXPECT_EQ(g3d->isMRScene, c.mr);
        world.Run(4);  // XR started, the gaze-mode start recentre done
        ASSERT_FALSE(g3d->_CamPoint);
        // A head that looks up and leans: the marker in front of it has x and z angles after the recentre.
        world.engine().Service<XRFacilityService>().SetHeadRotation(Quaternion::Euler(20, 50, 10));
        world.Run(1);
        Transform* box = g3d->SceneBoxT.get();
        Transform* canvas = g3d->CanvasWorldT.get();
        Transform* dir = g3d->ScreenDirectionT.get();
        const Quaternion boxBefore = Quaternion::Euler(0, 0, 45);
        box->SetRotation(boxBefore);
        canvas->SetPosition({99, 99, 99});

        g3d->OnCamPoint(false, c.lock);
        world.Run(1);

        EXPECT_LT(Quaternion::Angle(box->rotation(), boxBefore), 1e-3f);
        if (!c.mr) {
            EXPECT_EQ(canvas->position(), Vector3(99, 99, 99));
            continue;
        }
        EXPECT_LT((canvas->position() - dir->position()).Magnitude(), 0.05f);
        ASSERT_GT(Quaternion::Angle(dir->rotation(), Quaternion::Euler(0, dir->eulerAngles().y, 0)), 5.f);
        if (c.lock)
            EXPECT_LT(Quaternion::Angle(canvas->rotation(), Quaternion::Euler(0, dir->eulerAngles().y, 0)), 0.1f);
        else
            EXPECT_LT(Quaternion::Angle(canvas->rotation(), dir->rotation()), 0.1f);
    }
}

}  // namespace
