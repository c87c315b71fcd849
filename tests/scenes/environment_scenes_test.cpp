// The four environment scenes as the program has them: each is reached from the scene list, its loader
// puts the build's own assets in place (the shipped archives from the streaming assets, the others
// from moto_server with signature checks on), its surroundings and sound come on with head tracking,
// and a picked video plays on its screen. The black hole scene stays under 600 MB at its peak.
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "fakes/MotoServer.h"
#include "media/playback/EventPanel3D.h"
#include "media/scenes/SceneAssetLoader.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/AppFolders.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/media/VideoPlayer.h"
#include "platform/net/HttpClient.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Animator.h"
#include "scenes/SceneAssetNames.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "shell/StartScene.h"
#include "support/ClipMaker.h"
#include "support/Files.h"
#include "support/TestWorld.h"
#include "vrview/gyroscope3D.h"

namespace {

namespace fs = std::filesystem;
using qmtest::ReadFile;
using eng::Object;


// One moto server serves the whole suite, while the configuration, the statics and the uploads are
// put in place anew before each test. A test can therefore rely on the server's contents without
// depending on which test ran before it.
class EnvironmentScenes : public qmtest::WorldTest {
protected:
    static void SetUpTestSuite() { moto.Start("quelmora"); }
    static void TearDownTestSuite() { moto.Stop(); }
    void SetUp() override {
        // An unavailable moto skips the test, whereas one that is available but did not start
        // fails it. Both leave SetUp here, and the test body then does not run.
        if (!moto.available()) GTEST_SKIP() << moto.why();
        ASSERT_TRUE(moto.running()) << moto.why();
        // The build's assets, protected with the example configuration's password.
        auto example = nlohmann::json::parse(ReadFile(QM_EXAMPLE_CONFIG));
        // The scenes' start-up takes the access-key pair from the configuration.
        nlohmann::json cfg = {{"archivePassword", example["archivePassword"]},
                              {"accId", moto.keyId()},
                              {"accSecret", moto.secret()},
                              {"objectStorage",
                               {{"endpoint", moto.endpoint()}, {"region", "us-east-1"}, {"bucket", "quelmora"},
                                {"archivePrefix", "apps/quelmora/scenes/"}}}};
        ASSERT_TRUE(eng::AppConfig::LoadText(cfg.dump()));
        qm::InitSet::accId = moto.keyId();
        qm::InitSet::accSecret = moto.secret();
        qm::StartScene::isSelectLanCN = true;
        eng::AppFolders::SetStreamingAssetsFolder(std::string(QM_SCENE_ASSETS) + "/streaming");
        for (const auto& s : qm::scenes::kAssetScenes) {
            // Shipped scenes are read from the streaming folder set above, so only the others need
            // an object on the server. Its key has to begin with the archivePrefix given in the
            // configuration, followed by the scene's lowerName and the archive's file name.
            if (s.shipped) continue;
            const std::string bytes = ReadFile(fs::path(QM_SCENE_ASSETS) / "upload" / s.lowerName / s.archive);
            // Stops before a zero-byte object is uploaded, so the failure names the scene here and
            // does not turn up later as a loader that never finishes.
            ASSERT_FALSE(bytes.empty()) << "the build made no archive for " << s.name;
            ASSERT_TRUE(moto.Client().PutObject("quelmora", "apps/quelmora/scenes/" + s.lowerName + "/" + s.archive, bytes).ok);
        }
    }
    void TearDown() override { eng::AppConfig::Clear(); }

    // Steps the world until done() holds or the budget is spent, counting 64 steps as a second: 5
    // gives at most 320 steps, 20 at most 1280. done() is asked before each step and once more for
    // the result, so a condition met by the very last step still counts, and it must be free of
    // side effects.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) {
            // Steps can run faster than real time, but a transfer from the server cannot. While
            // either service is busy, each step also gives up at least a millisecond, so the step
            // budget does not run out before the data arrives.
            if (world.engine().Service<eng::ObjectStorageService>().running() ||
                world.engine().Service<eng::HttpService>().running())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            world.Step();
        }
        return done();
    }
    // Opens the scene list in the flat scene and clicks the entry named after the scene.
    void OpenFromTheList(const std::string& name) {
        ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneral"));
        Object* root = Object::Find("CanvasScene");
        ASSERT_NE(root, nullptr);
        Object* list = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/LoadScenePanelUI"), root->transform());
        ASSERT_NE(list, nullptr);
        Object* entry = nullptr;
        // Inactive entries are searched too. The button's object name has to equal the scene name
        // exactly.
        for (auto* b : list->GetComponentsInChildren<eng::Button>(true))
            if (b->gameObject()->name() == name) entry = b->gameObject();
        ASSERT_NE(entry, nullptr) << "no entry " << name << " in the scene list";
        entry->GetComponent<eng::Button>()->onClick.Invoke();
        // The flat scene has a CanvasScene object as well, so finding one proves nothing. The hub
        // is looked up afresh on each pass, may be absent for a moment, and counts only once its
        // SceneName is the requested one.
        ASSERT_TRUE(RunUntil(
            [&] {
                Object* hub = Object::Find("CanvasScene");
                return hub && hub->GetComponent<qm::CanvasScene>()->SceneName == name;
            },
            5));
    }
    static qmtest::MotoServer moto;
};
qmtest::MotoServer EnvironmentScenes::moto;

TEST_F(EnvironmentScenes, EachOpensFromTheListDressesItselfAndPlaysAPickedVideo) {
    qmtest::ClipSpec spec;
    spec.width = 320;
    spec.height = 180;
    spec.frames = 60;
    const std::string video = world.folder() + "/clip.mp4";
    // MakeClip returns an error text, and an empty one means success. The 320 by 180 clip is 16:9,
    // which the tiling check at the end of the loop depends on.
    ASSERT_EQ(qmtest::MakeClip(video, spec), "");
    for (const auto& assets : qm::scenes::kAssetScenes) {
        SCOPED_TRACE(assets.name);
        OpenFromTheList(assets.name);
        auto* hub = Object::Find("CanvasScene")->GetComponent<qm::CanvasScene>();
        auto* panel = Object::Find("CanvasScene")->child(0)->GetComponent<qm::EventPanel3D>();
        auto* g3d = hub->gyroscopeG->GetComponent<qm::gyroscope3D>();
        Object* sceneBox = g3d->SceneBoxT->gameObject();
        auto* loader = Object::Find("CanvasScene")->GetComponentInChildren<qm::SceneAssetLoader>(true);
        ASSERT_NE(loader, nullptr);
        // The loader's object goes away when its work is done. This reference then turns false,
        // which is the signal the wait below looks for; the raw loader pointer must not be used
        // after that.
        eng::Ref<Object> loaderObj = loader->gameObject();
        EXPECT_FALSE(panel->gameObject()->activeSelf()) << "off until the assets are in place";
        EXPECT_FALSE(g3d->enabled());
        EXPECT_FALSE(sceneBox->activeSelf());
        // Copied now, because the loader that holds these lists is gone by the time they are
        // checked.
        const auto materials = loader->SceneboxMaterials;
        const auto sounds = loader->audioSous;

        ASSERT_TRUE(RunUntil([&] { return !loaderObj; }, 20));
        EXPECT_TRUE(panel->gameObject()->activeSelf());
        EXPECT_TRUE(g3d->enabled());
        EXPECT_TRUE(sceneBox->activeSelf());
        // The sizes must match before the loop, which pairs materials and texture names by
        // position.
        ASSERT_EQ(materials.size(), assets.textures.size());
        for (std::size_t i = 0; i < materials.size(); ++i) {
            ASSERT_NE(materials[i]->mainTexture(), nullptr) << assets.textures[i];
            EXPECT_EQ(materials[i]->mainTexture()->name(), assets.textures[i]);
        }
        ASSERT_EQ(sounds.size(), assets.sounds.size());
        for (const auto& s : sounds) {
            ASSERT_TRUE(s->clip);
            EXPECT_TRUE(s->isPlaying()) << "the surroundings' loop plays";
        }
        EXPECT_TRUE(fs::is_directory(eng::AppFolders::DataFolder() + "/Scene" + assets.name));

        panel->gameObject()->SendMessage("LoadMovie", video);
        ASSERT_TRUE(RunUntil([&] { return panel->mediaPlayer[0]->IsPlaying(); }, 5));
        // The mesh-screen path outside the stereo scene: a 16:9 video gets the snapped tiling.
        EXPECT_FLOAT_EQ(panel->Screen3DMats[0]->mainTextureScale().x, 1.f);
        EXPECT_FALSE(panel->isGeneralLR);
    }
}

TEST_F(EnvironmentScenes, TheDispatcherHoldsTheBlackHoleAndItsSoundAndTheSceneStaysUnder600MB) {
    OpenFromTheList("BlackHole");
    auto* hub = Object::Find("CanvasScene")->GetComponent<qm::CanvasScene>();
    auto* g3d = hub->gyroscopeG->GetComponent<qm::gyroscope3D>();
    // The dispatcher stays disabled until the assets are in place, so its enabling marks the point
    // from which the clip can be checked.
    ASSERT_TRUE(RunUntil([&] { return g3d->enabled(); }, 20));
    Object* quad = g3d->BlackHoleQuadG.live();
    ASSERT_NE(quad, nullptr);
    auto* sound = quad->GetComponent<eng::AudioSource>();
    ASSERT_TRUE(sound->clip);
    EXPECT_EQ(sound->clip->name(), "bh_hum.mp3");
    EXPECT_TRUE(sound->isPlaying());
    g3d->OnPause(true);
    // The position is taken right after pausing and compared 16 steps later. A sound that kept
    // running would have moved on by about a quarter of a second.
    const float at = sound->time();
    world.Step(16);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_FLOAT_EQ(sound->time(), at);
    EXPECT_FLOAT_EQ(quad->GetComponent<eng::Animator>()->speed(), 0.f);
    g3d->OnPause(false);
    // Checked without a step in between, so OnPause(false) itself has to restart the sound.
    EXPECT_TRUE(sound->isPlaying());

    world.Step(30);  // rendering with the largest texture in view
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    // On Linux ru_maxrss is in kilobytes and is the peak of the whole process since it started, so
    // earlier tests in the same process count too. The division rounds down: 614399 gives 599 and
    // passes, 614400 gives 600 and fails.
    EXPECT_LT(use.ru_maxrss / 1024, 600) << "peak resident MB";
}

}  // namespace
