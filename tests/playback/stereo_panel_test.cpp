// The stereo panel: the tiling correction on mesh screens, the eye-mesh choice of the stereo scene, the
// half-screen and up/down-left/right switches, the green screen and its debounce, the start per scene
// and stored layout, the A/B layout switch, the field-of-view zoom with its label, and the drags.
//
// Two registered test scenes with the same mesh-screen panel: "StereoPanelTest.GeneralLR" (the stereo
// scene) and "StereoPanelTest.Cinema" (an environment scene: tiling, no eye meshes).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "media/library/NextPathScr.h"
#include "media/playback/EventPanel3D.h"
#include "media/playback/SystemVolumePanel.h"
#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/device/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/media/ApplyToMaterial.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScriptedVideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaKeyShader.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "support/TestWorld.h"

namespace stereotest {
namespace {

using qm::EventPanel3D;
using qm::EventPanelBase;

// What the scene builder made, indexed by slot where there are three of a kind: 0 is the single
// screen, 1 is A and 2 is B. Load copies a new set after every scene load, since the pointers
// belong to the scene they were built with.
struct StereoScene {
    eng::Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    eng::Object* panelObj = nullptr;
    EventPanel3D* panel = nullptr;
    eng::MeshRenderer* left = nullptr;
    eng::MeshRenderer* right = nullptr;
    eng::ApplyToMaterial* displays[3] = {};
    eng::VideoPlayer* players[3] = {};
    eng::Object* ab = nullptr;
    eng::Object* holders = nullptr;
    eng::Object* webCam = nullptr;
    // A Ref and not a plain pointer, because the panel destroys the hint with the first file and
    // the tests check that it has turned false.
    eng::Ref<eng::Object> hint;
    eng::Slider* bar = nullptr;
    eng::Camera* cam = nullptr;
    eng::Camera* eye2 = nullptr;
};

// The registered scene callback cannot return anything, so it leaves its result here and Load
// picks it up. The storage is shared by all tests, and the latest build overwrites the one before.
StereoScene& Built() {
    static StereoScene s;
    return s;
}

// The tests compare eye meshes by pointer, so separate quads are enough and their geometry does
// not matter.
eng::Mesh* Mesh(const char* name) { return eng::Mesh::CreateQuad(name); }

// A mesh screen with its material display and, on a child, the slot's player.
eng::Object* Screen(StereoScene& s, const std::string& name, eng::Object* parent, int slot) {
    // Needs s.panel and its Screen3DMats to exist already, since the renderer and the display both
    // take the slot's material from there.
    eng::Object* o = eng::Object::Create(name, parent);
    o->AddComponent<eng::MeshFilter>();
    o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(s.panel->Screen3DMats[slot]);
    s.players[slot] = eng::Object::Create("MediaPlayer" + std::to_string(slot), o)->AddComponent<eng::VideoPlayer>();
    s.displays[slot] = o->AddComponent<eng::ApplyToMaterial>();
    s.displays[slot]->mediaPlayer = s.players[slot];
    s.displays[slot]->material = s.panel->Screen3DMats[slot];
    // The panel and the display share this one player, so what the panel opens is what the display
    // shows.
    s.panel->mediaPlayer[slot] = s.players[slot];
    return o;
}

// Builds the same mesh-screen panel for both scenes. The stereo flag changes just the scene name
// and isGeneralLR, so differences between the two in tiling and eye meshes come from the panel's
// own choices.
void BuildStereoScene(bool stereo) {
    StereoScene s;
    s.hubObj = eng::Object::CreateUI("CanvasScene");
    s.hub = s.hubObj->AddComponent<qm::CanvasScene>();
    s.hub->SceneName = stereo ? "GeneralLR" : "Cinema";
    s.panelObj = eng::Object::CreateUI("EventPanel", s.hubObj);
    eng::Object* keeper = eng::Object::CreateUI("NextPath", s.panelObj);
    keeper->AddComponent<qm::NextPathScr>();
    keeper->AddComponent<qm::gyroscope_Y>();
    s.panel = s.panelObj->AddComponent<EventPanel3D>();
    EventPanel3D* p = s.panel;
    p->canSceScr = s.hub;
    p->CanvasCameraT = s.hubObj->transform();
    p->isGeneralLR = stereo;
    p->PanoramicL = Mesh("L");
    p->PanoramicR = Mesh("R");
    p->PanoramicU = Mesh("U");
    p->PanoramicD = Mesh("D");
    p->PanoramicU_Square = Mesh("US");
    p->PanoramicD_Square = Mesh("DS");
    // One material per slot, made before the Screen calls below that hand them out.
    for (auto& m : p->Screen3DMats) m = eng::Material::Create("Unlit/Texture");
    p->ChromaKeyMat = eng::ChromaKeyShader::CreateMaterial();

    eng::Object* l = Screen(s, "ScreenL", nullptr, 0);
    eng::Object* r = eng::Object::Create("ScreenR", l);
    r->AddComponent<eng::MeshFilter>();
    // Both eyes share slot 0's material. They show the same frame and differ only in their mesh,
    // which picks the part of it that an eye sees.
    r->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(p->Screen3DMats[0]);
    s.left = l->GetComponent<eng::MeshRenderer>();
    s.right = r->GetComponent<eng::MeshRenderer>();
    p->ScreenMeshRender = s.left;
    p->ScreenMeshRenderR = s.right;

    s.ab = eng::Object::Create("ScreenAB");
    Screen(s, "ScreenA", s.ab, 1);
    Screen(s, "ScreenB", s.ab, 2);
    // The world starts in the single layout: the A/B screens and their holders stay off until a
    // layout switch or the start routine turns them on.
    s.ab->SetActive(false);
    p->ScreenABT = s.ab->transform();
    s.holders = eng::Object::CreateUI("ScreenABUI", s.panelObj);
    // Child order matters to the tests: "Text" is the hint that goes with the holder's first file,
    // "Frame" is the part that must survive it.
    for (int i = 1; i <= 2; ++i) {
        eng::Object* h = eng::Object::CreateUI(i == 1 ? "HolderA" : "HolderB", s.holders);
        eng::Object::CreateUI("Text", h);
        eng::Object::CreateUI("Frame", h);
    }
    s.holders->SetActive(false);
    p->ScreenABUIT = s.holders->transform();

    s.webCam = eng::Object::Create("WebCam");
    s.webCam->SetActive(false);
    p->WebCamTextureG = s.webCam;
    s.hint = eng::Object::CreateUI("StartText", s.panelObj);
    p->StartTextG = s.hint;
    eng::Object* barObj = eng::Object::CreateUI("ProgressBar", s.panelObj);
    s.bar = barObj->AddComponent<eng::Slider>();
    barObj->SetActive(false);
    p->progressBar = s.bar;
    p->OpenMenuAG = eng::Object::CreateUI("OpenMenuA", s.panelObj);
    p->OpenMenuBG = eng::Object::CreateUI("OpenMenuB", s.panelObj);
    p->OpenMenuAG->SetActive(false);
    p->OpenMenuBG->SetActive(false);

    eng::Object* camObj = eng::Object::Create("ViewCamera");
    s.cam = camObj->AddComponent<eng::Camera>();
    // The panel takes its first scaleV[0] from this value in the stereo scene, so the zoom tests
    // count from 70.
    s.cam->fieldOfView = 70;
    // A second camera below the view camera; the zoom has to write the same field of view to both,
    // or the eyes would no longer match.
    s.eye2 = eng::Object::Create("SecondEye", camObj)->AddComponent<eng::Camera>();
    p->worldCamera = s.cam;

    eng::Object* view = eng::Object::CreateUI("CanvasWorld");
    s.hub->MenuWorldParentTs.assign(3, {});
    for (int i = 0; i < 3; ++i)
        s.hub->MenuWorldParentTs[i] = eng::Object::CreateUI("SlotAnchor" + std::to_string(i), view)->transform();
    // Published last, when every pointer has been filled in.
    Built() = s;
}

constexpr const char* kStereoScene = "StereoPanelTest.GeneralLR";
constexpr const char* kCinemaScene = "StereoPanelTest.Cinema";
constexpr const char* kVideo = "/storage/emulated/0/DCIM/a.mp4";

// Runs before each test, but the registry outlives a test, so names that are already there are
// skipped. The index starts at 9400 and moves on to the next free one; after the first scene takes
// 9400, the second finds it used and gets a later one.
void RegisterScenes() {
    int i = 9400;
    for (auto [name, stereo] : {std::pair{kStereoScene, true}, std::pair{kCinemaScene, false}}) {
        if (eng::Scenes::Find(name)) continue;
        while (eng::Scenes::Find(i)) ++i;
        // The flag is captured by copy because the builder runs at scene load, long after the loop
        // variable is gone.
        eng::Scenes::Register(name, i, [stereo] { BuildStereoScene(stereo); });
    }
}

class StereoPanelTest : public qmtest::WorldTest {
protected:
    StereoScene f;

    void SetUp() override { RegisterScenes(); }

    // Loads a scene and lets the panel's start routine pass its waits.
    void Load(const char* scene, double settle = 0.6) {
        // A fatal failure leaves just this function, not the calling test, so the test would go on
        // with the old contents of f.
        ASSERT_TRUE(world.engine().LoadSceneNow(scene));
        // Has to follow the load, which is what runs the builder.
        f = Built();
        world.Run(settle);
    }

    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }

    static void AddClip(const std::string& path, int w, int h, double duration = 60) {
        eng::ScriptedClip clip;
        clip.width = w;
        clip.height = h;
        clip.duration = duration;
        eng::ScriptedVideoBackend::AddClip(path, clip);
    }
    static std::string VideoPath(const std::string& name) { return "/storage/emulated/0/DCIM/" + name; }

    // Writes a real PNG to the phone storage, so the picture goes through actual decoding. The
    // size is the part that matters, as tiling and eye meshes depend on it. Failures are EXPECTs
    // because a fatal assertion cannot be used in a function that returns a value.
    std::string WritePicture(const std::string& name, int w, int h) {
        eng::EncodedImage enc = eng::ImageCodec::EncodePNG(eng::Image(w, h, eng::Color32{200, 40, 40, 255}));
        EXPECT_TRUE(enc.ok()) << enc.error;
        std::string path = eng::Gallery::PhoneStorage() + "DCIM/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a test can open the file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(enc.bytes.data()), static_cast<std::streamsize>(enc.bytes.size()));
        return path;
    }

    bool Loading() const { return static_cast<bool>(f.hub->LoadingVoideoClone); }
    // Runs frames until the loading overlay is gone (at most `seconds`).
    void RunLoad(double seconds = 1.0) {
        // Steps before it looks, so at least one frame runs. Stopping at the first frame without
        // the overlay lets a test see the state right after the load. Running out of time reports
        // nothing here; the caller's own checks have to notice it.
        for (int i = 0; i < static_cast<int>(seconds / qmtest::TestWorld::kFrame); ++i) {
            world.Step();
            if (!Loading()) break;
        }
    }
    void LoadVideo(const std::string& path, int w, int h) {
        AddClip(path, w, h);
        f.panel->LoadMovie(path);
        RunLoad();
    }

    // Null while the panel has not assigned a mesh, which the tests use to show that no choice was
    // made.
    eng::Mesh* MeshOf(eng::MeshRenderer* r) const { return r->gameObject()->GetComponent<eng::MeshFilter>()->sharedMesh.get(); }
    std::pair<eng::Mesh*, eng::Mesh*> EyeMeshes() const { return {MeshOf(f.left), MeshOf(f.right)}; }
    std::pair<eng::Mesh*, eng::Mesh*> Pair(const eng::Ref<eng::Mesh>& a, const eng::Ref<eng::Mesh>& b) const {
        return {a.get(), b.get()};
    }
    // Each missing link ends in "<no label>", so a lost label fails as a readable mismatch and not
    // as a crash.
    std::string LabelText() const {
        eng::Object* label = f.panel->visualFieldTextClone.live();
        eng::Object* c0 = label ? label->child(0) : nullptr;
        eng::Text* t = c0 ? c0->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no label>";
    }
};

// ---- Tiling correction ----

struct TilingCase {
    // A media size, the layout, and the expected horizontal tiling; single is false for the A/B
    // screens.
    double w, h;
    bool single;
    double x;
};

// The table fixes the formula: height / width, times 1.8 in the single layout. 1600 x 1200 gives
// 0.75 * 1.8 = 1.35. Results strictly between 0.9 and 1.1 become exactly 1, so 1.05 snaps while
// 0.9 and 1.1 stay. A zero width or height gives 0, with no division by zero.
TEST(StereoTiling, FollowsTheAspectAndSnapsNearOne) {
    const TilingCase cases[] = {
        {1920, 1080, true, 1.0},     // 1.8 * 0.5625 = 1.0125 snaps
        {1600, 1200, true, 1.35},    // 4:3
        {2100, 900, true, 0.771429}, // 21:9
        {1920, 1080, false, 0.5625}, // A/B
        {1000, 1000, false, 1.0},
        {1000, 1050, false, 1.0},
        {1000, 1100, false, 1.1},    // the bounds are exclusive
        {1000, 900, false, 0.9},
        {0, 1080, true, 0.0},        // no size: no tiling
        {1920, 0, false, 0.0},
    };
    for (const TilingCase& c : cases)
        EXPECT_NEAR(EventPanel3D::TilingX(c.w, c.h, c.single), c.x, 1e-5) << c.w << " x " << c.h << " single " << c.single;
}

// One scene is taken through the single layout and then A, to show that the tiling factor follows
// the layout and that video and picture deliver it differently: a video through its display's
// scale, a picture straight on the material.
TEST_F(StereoPanelTest, MeshScreensOutsideTheStereoSceneCorrectTheTiling) {
    Load(kCinemaScene);
    // A 4:3 video in the single layout: the display's scale, applied to the slot's material.
    LoadVideo(kVideo, 1600, 1200);
    EXPECT_EQ(EventPanelBase::TempPath[0], kVideo);
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_TRUE(f.displays[0]->enabled());
    EXPECT_NEAR(f.displays[0]->scale.x, 1.35f, 1e-5);
    EXPECT_NEAR(f.panel->Screen3DMats[0]->mainTextureScale().x, 1.35f, 1e-5);
    EXPECT_FALSE(f.hint) << "the first file destroys the start hint";

    // A 21:9 picture: the display goes off and the picture's material takes the tiling.
    const std::string pic = WritePicture("wide.png", 210, 90);
    // 210 x 90 is 21:9 again: 90 / 210 * 1.8 = 0.771429.
    f.panel->GetTexture2D(pic);
    RunLoad();
    EXPECT_FALSE(f.displays[0]->enabled());
    EXPECT_FALSE(f.players[0]->IsPlaying());
    ASSERT_NE(f.panel->Screen3DMats[0]->mainTexture(), nullptr);
    EXPECT_EQ(f.panel->Screen3DMats[0]->mainTexture()->width(), 210);
    EXPECT_NEAR(f.panel->Screen3DMats[0]->mainTextureScale().x, 0.771429f, 1e-5);
    EXPECT_FALSE(EventPanelBase::isVideoPath[0]);

    // A 16:9 video in screen A of the A/B layout; the holder loses only its "Text" hint.
    f.panel->SwitchToDouble(1);
    // The switch runs over several frames. Media loaded before A is current would go to the wrong
    // slot.
    world.Run(0.2);
    ASSERT_EQ(EventPanelBase::currScreen, 1);
    const std::string a = VideoPath("a169.mp4");
    LoadVideo(a, 1920, 1080);
    EXPECT_EQ(EventPanelBase::TempPath[1], a);
    // The A/B layout drops the 1.8 factor: 1080 / 1920 = 0.5625, where the single layout would
    // have snapped to 1.
    EXPECT_NEAR(f.displays[1]->scale.x, 0.5625f, 1e-5);
    // A destroyed child can still be listed until the next frame, so the count is taken after one
    // more step.
    world.Step();
    eng::Object* holderA = f.holders->child(0);
    ASSERT_EQ(holderA->childCount(), 1);
    EXPECT_EQ(holderA->child(0)->name(), "Frame");
    EXPECT_EQ(f.holders->child(1)->child(0)->name(), "Text") << "B's hint stays";

    // A second picture in A leaves the rest of the holder.
    f.panel->GetTexture2D(WritePicture("sq.png", 100, 100));
    RunLoad();
    world.Step();
    EXPECT_EQ(holderA->childCount(), 1);
    // 100 x 100 gives a ratio of exactly 1.
    EXPECT_NEAR(f.panel->Screen3DMats[1]->mainTextureScale().x, 1.f, 1e-6);
    EXPECT_EQ(MeshOf(f.left), nullptr) << "no eye meshes outside the stereo scene";
}

// ---- Eye meshes ----

struct EyeCase {
    // A media size and the mesh pair it must select.
    int w, h;
    int pair;  // 0 side by side, 1 over-under near square, 2 over-under tall
};

TEST_F(StereoPanelTest, TheStereoSceneChoosesTheEyeMeshesByAspect) {
    Load(kStereoScene);
    const EyeCase cases[] = {{3840, 1080, 0}, {1920, 1080, 0}, {3000, 2000, 0},  // r = 0.66667 is below 0.6667
                             {1920, 2160, 1}, {1000, 1000, 1}, {1080, 1920, 2}, {1920, 1080, 0}};
    int n = 0;
    for (const EyeCase& c : cases) {
        // A new path for every row, so the TempPath check below proves that this row's load has
        // finished and not an earlier one.
        const std::string path = VideoPath("eye" + std::to_string(n++) + ".mp4");
        LoadVideo(path, c.w, c.h);
        ASSERT_EQ(EventPanelBase::TempPath[0], path);
        const auto expected = c.pair == 0   ? Pair(f.panel->PanoramicL, f.panel->PanoramicR)
                              : c.pair == 1 ? Pair(f.panel->PanoramicU_Square, f.panel->PanoramicD_Square)
                                            : Pair(f.panel->PanoramicU, f.panel->PanoramicD);
        EXPECT_EQ(EyeMeshes(), expected) << c.w << " x " << c.h;
        EXPECT_EQ(f.panel->isLToR, c.pair == 0) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(f.displays[0]->scale.x, 1.f) << "no tiling in the stereo scene";
    }
    // A tall picture the same way.
    f.panel->GetTexture2D(WritePicture("tall.png", 108, 192));
    RunLoad();
    EXPECT_EQ(EyeMeshes(), Pair(f.panel->PanoramicU, f.panel->PanoramicD));
    EXPECT_EQ(f.panel->Screen3DMats[0]->mainTextureScale(), eng::Vector2(1, 1));
}

// Follows two independent flags. isHalfScreen says that both eyes were given the left mesh; isLToR
// remembers the side-by-side or over-under choice, and it decides which pair comes back when
// half-screen ends.
TEST_F(StereoPanelTest, HalfScreenAndUpDownLeftRightSwitches) {
    Load(kStereoScene);
    const auto sbs = Pair(f.panel->PanoramicL, f.panel->PanoramicR);
    const auto square = Pair(f.panel->PanoramicU_Square, f.panel->PanoramicD_Square);
    // Half-screen shows the left part of the frame to both eyes, which makes the picture flat.
    const auto half = Pair(f.panel->PanoramicL, f.panel->PanoramicL);

    // Before any media both mesh switches do nothing.
    f.panel->OnHalfScreenSwitch();
    f.panel->OnUDLRScreenSwitch();
    EXPECT_FALSE(f.panel->isHalfScreen);
    // Still false, so the second switch did not even flip its flag.
    EXPECT_FALSE(f.panel->isLToR);
    EXPECT_EQ(EyeMeshes(), Pair(eng::Ref<eng::Mesh>(), eng::Ref<eng::Mesh>()));

    LoadVideo(VideoPath("sbs.mp4"), 3840, 1080);
    ASSERT_EQ(EyeMeshes(), sbs);
    f.panel->OnHalfScreenSwitch();
    EXPECT_TRUE(f.panel->isHalfScreen);
    EXPECT_EQ(EyeMeshes(), half);
    // Loads leave the half-screen meshes alone.
    LoadVideo(VideoPath("tall.mp4"), 1080, 1920);
    EXPECT_EQ(EyeMeshes(), half);
    EXPECT_TRUE(f.panel->isLToR) << "the load chose nothing";

    // Up/down-left/right while half: replaces the meshes, the half-screen flag stays.
    f.panel->OnUDLRScreenSwitch();
    // The flag was still true from the side-by-side video, because the tall load skipped its
    // choice. The flip therefore lands on over-under, and the near-square pair replaces the
    // half-screen meshes.
    EXPECT_FALSE(f.panel->isLToR);
    EXPECT_EQ(EyeMeshes(), square);
    // The flag and the meshes now disagree. That is why the next half-screen switch counts as
    // switching off and restores the pair for isLToR, instead of showing the left mesh twice.
    EXPECT_TRUE(f.panel->isHalfScreen);
    // The next half-screen switch turns it off and restores a pair.
    f.panel->OnHalfScreenSwitch();
    EXPECT_FALSE(f.panel->isHalfScreen);
    EXPECT_EQ(EyeMeshes(), square);
    f.panel->OnUDLRScreenSwitch();
    EXPECT_EQ(EyeMeshes(), sbs);
    EXPECT_TRUE(f.panel->isLToR);

    // After a tall video the half-screen view goes back to the near-square pair, never the tall one.
    LoadVideo(VideoPath("tall2.mp4"), 1080, 1920);
    ASSERT_EQ(EyeMeshes(), Pair(f.panel->PanoramicU, f.panel->PanoramicD));
    // On and off again. Leaving half-screen knows only isLToR, which is false after the tall
    // video, and for over-under that means the near-square pair.
    f.panel->OnHalfScreenSwitch();
    f.panel->OnHalfScreenSwitch();
    EXPECT_EQ(EyeMeshes(), square);
}

// ---- Green screen ----

TEST_F(StereoPanelTest, GreenScreenSwapsTheEyeMaterialsWithADebounce) {
    // The key material takes the place of slot 0's plain one on both eyes and on the display, and
    // a picture has to move along with its tiling. Screens A and B keep their own materials
    // throughout.
    Load(kStereoScene);
    eng::Object* indicator = eng::Object::Create("Indicator");
    const auto& plain = f.panel->Screen3DMats[0];
    const auto& key = f.panel->ChromaKeyMat;

    // It works before any media was opened.
    f.panelObj->SendMessage("SwitchGreenMR", indicator);
    EXPECT_TRUE(f.panel->isGreenMR);
    EXPECT_EQ(f.left->sharedMaterial(), key);
    EXPECT_EQ(f.right->sharedMaterial(), key);
    EXPECT_EQ(f.displays[0]->material, key);
    EXPECT_TRUE(f.webCam->activeSelf());
    // The indicator shows the opposite state: it is off while the green screen is on.
    EXPECT_FALSE(indicator->activeSelf());
    world.Run(0.3);
    f.panel->SwitchGreenMR(indicator);
    EXPECT_TRUE(f.panel->isGreenMR) << "0.3 s after the last switch: dropped";
    // Now 0.6 s after the switch that was taken, but 0.3 s after the dropped one. It is accepted,
    // so a dropped call does not start the waiting time again.
    world.Run(0.3);
    f.panel->SwitchGreenMR(indicator);
    EXPECT_FALSE(f.panel->isGreenMR) << "0.6 s after: taken";
    EXPECT_EQ(f.left->sharedMaterial(), plain);
    EXPECT_EQ(f.displays[0]->material, plain);
    EXPECT_FALSE(f.webCam->activeSelf());
    EXPECT_TRUE(indicator->activeSelf());
    // Brings the indicator in line with the current state without switching: active here, and
    // inactive further down while the key is on.
    f.panel->setGMRButActive(indicator);
    EXPECT_TRUE(indicator->activeSelf());

    // A picture in slot 0 moves to the key material and back, with its tiling.
    const std::string pic = WritePicture("p.png", 160, 90);
    f.panel->GetTexture2D(pic);
    RunLoad();
    eng::Texture* tex = plain->mainTexture();
    ASSERT_NE(tex, nullptr);
    // Loads in the stereo scene leave the tiling at 1, so an unusual value is set by hand to prove
    // that the swap carries it over.
    plain->SetMainTextureScale({0.8f, 1});
    // Past the debounce, or the next switch would be dropped.
    world.Run(0.6);
    f.panel->SwitchGreenMR(indicator);
    EXPECT_EQ(key->mainTexture(), tex);
    EXPECT_EQ(key->mainTextureScale(), eng::Vector2(0.8f, 1));
    // The picture is moved, not copied: the plain material ends up without a texture.
    EXPECT_EQ(plain->mainTexture(), nullptr);
    f.panel->setGMRButActive(indicator);
    EXPECT_FALSE(indicator->activeSelf());

    // The next picture while keyed goes into the key material; one in screen A into A's own.
    f.panel->GetTexture2D(WritePicture("q.png", 64, 64));
    RunLoad();
    ASSERT_NE(key->mainTexture(), nullptr);
    EXPECT_EQ(key->mainTexture()->width(), 64);
    EXPECT_EQ(plain->mainTexture(), nullptr);
    // Screen A is made current by hand, so no layout switch runs and slot 0 keeps its keyed
    // picture.
    f.ab->SetActive(true);
    EventPanelBase::currScreen = 1;
    f.panel->GetTexture2D(WritePicture("r.png", 32, 32));
    RunLoad();
    ASSERT_NE(f.panel->Screen3DMats[1]->mainTexture(), nullptr);
    EXPECT_EQ(f.panel->Screen3DMats[1]->mainTexture()->width(), 32);
    // Slot 0's 64-pixel picture is still in the key material, so A's load did not touch it.
    EXPECT_EQ(key->mainTexture()->width(), 64);

    // Off again, tested on slot 0 while empty B is current: the picture goes back.
    EventPanelBase::currScreen = 2;
    world.Run(0.6);
    f.panel->SwitchGreenMR(indicator);
    ASSERT_NE(plain->mainTexture(), nullptr);
    EXPECT_EQ(plain->mainTexture()->width(), 64);
    EXPECT_EQ(key->mainTexture(), nullptr);
}

TEST_F(StereoPanelTest, AKeyedVideoFillsTheKeyMaterial) {
    Load(kStereoScene);
    LoadVideo(kVideo, 1920, 1080);
    // A null indicator is accepted, so the switch also works without a button to update.
    f.panel->SwitchGreenMR(nullptr);
    // The display hands the video texture to its new material during a frame.
    world.Step();
    EXPECT_EQ(f.panel->ChromaKeyMat->mainTexture(), f.players[0]->GetTexture());
    EXPECT_EQ(f.panel->Screen3DMats[0]->mainTexture(), nullptr);
}

// A panel on one UI screen (slot 0: its display, and the player with the picture image beside it) in
// an environment scene.
struct UiScreenPanel {
    // The pieces of the UI-screen variant that the tests read; display and picture stay null when
    // the same struct describes mesh screens.
    qm::CanvasScene* hub = nullptr;
    EventPanel3D* panel = nullptr;
    eng::DisplayUGUI* display = nullptr;
    eng::RawImage* picture = nullptr;
    eng::VideoPlayer* player = nullptr;
};

// Sets up slot 0 alone, with no mesh screens, hint, progress bar or camera assigned, so the panel
// must also get through a load with those fields empty.
UiScreenPanel BuildUiScreenPanel(qmtest::TestWorld& world) {
    UiScreenPanel u;
    world.Build([&] {
        eng::Object* hubObj = eng::Object::CreateUI("CanvasScene");
        u.hub = hubObj->AddComponent<qm::CanvasScene>();
        u.hub->SceneName = "Cinema";
        u.hub->MenuWorldParentTs = {hubObj->transform(), hubObj->transform(), hubObj->transform()};
        eng::Object* panelObj = eng::Object::CreateUI("EventPanel", hubObj);
        u.panel = panelObj->AddComponent<EventPanel3D>();
        u.panel->canSceScr = u.hub;
        eng::Object* screen = eng::Object::CreateUI("Screen0", panelObj);
        screen->rectTransform()->SetSizeDelta({800, 450});
        u.display = screen->AddComponent<eng::DisplayUGUI>();
        eng::Object* playerObj = eng::Object::CreateUI("MediaPlayer0", screen);
        u.picture = playerObj->AddComponent<eng::RawImage>();
        // Off until a picture arrives: the display and the picture image take turns on this
        // screen.
        u.picture->SetEnabled(false);
        u.player = playerObj->AddComponent<eng::VideoPlayer>();
        u.display->mediaPlayer = u.player;
        u.panel->displayUGUI[0] = u.display;
        u.panel->mediaPlayer[0] = u.player;
    });
    world.Run(0.6);  // past the start routine, which finds nothing to reopen
    return u;
}

// ---- Errors ----

TEST_F(StereoPanelTest, AVideoThatFailsLeavesTheErrorOverlayAndTheSlot) {
    Load(kStereoScene);
    LoadVideo(VideoPath("ok.mp4"), 1920, 1080);
    eng::ScriptedClip bad;
    bad.failsToOpen = true;
    eng::ScriptedVideoBackend::AddClip(kVideo, bad);
    f.panel->LoadMovie(kVideo);
    RunLoad();
    EXPECT_FALSE(Loading());
    eng::Object* err = f.hub->FormatErrorClone.live();
    ASSERT_NE(err, nullptr);
    // The message carries the file name without its folder.
    EXPECT_EQ(err->GetComponent<eng::Text>()->text, "Loading Error!\n<color=#CACACA>a.mp4</color>");
    EXPECT_EQ(world.log().Count("ddd Error: LoadFailed"), 1);
    EXPECT_EQ(EventPanelBase::TempPath[0], VideoPath("ok.mp4"));

    // A picture that cannot be read: the overlay goes, the slot stays.
    f.panel->GetTexture2D(VideoPath("missing.png"));
    RunLoad();
    EXPECT_FALSE(Loading());
    EXPECT_EQ(EventPanelBase::TempPath[0], VideoPath("ok.mp4"));
}

// A file with sound and no picture has nothing to show: the error overlay, as for a broken video.
TEST_F(StereoPanelTest, ASoundOnlyFileShowsTheErrorOverlay) {
    Load(kStereoScene);
    LoadVideo(VideoPath("ok.mp4"), 1920, 1080);
    // A clip of 0 x 0 is how the scripted backend describes sound without a picture.
    AddClip(kVideo, 0, 0);
    f.panel->LoadMovie(kVideo);
    RunLoad();
    EXPECT_FALSE(Loading());
    eng::Object* err = f.hub->FormatErrorClone.live();
    ASSERT_NE(err, nullptr) << "a sound-only file must not look like a success";
    EXPECT_EQ(err->GetComponent<eng::Text>()->text, "Loading Error!\n<color=#CACACA>a.mp4</color>");
    EXPECT_EQ(EventPanelBase::TempPath[0], VideoPath("ok.mp4"));
}

// A "next" video that fails leaves the previous one on the screen, paused where it was; a tap plays it
// on. The UI screen's display, which the load switched off, is on again.
TEST_F(StereoPanelTest, AFailedNextVideoLeavesThePreviousOnePlayableOnATap) {
    // Selects which kind of screen the same sequence runs on; only the UI screen has a display
    // whose enabled state can be checked.
    struct Case {
        const char* name;
        bool uiScreen;  // else the mesh screens of the stereo scene
    };
    // The UI screen is built into the empty world first; loading the stereo scene then replaces it.
    for (const Case& c : {Case{"UI screen", true}, Case{"mesh screens", false}}) {
        SCOPED_TRACE(c.name);
        // These are static and survive a scene change. Without the reset, the first round's video
        // would be reopened by the start routine of the second.
        EventPanelBase::TempPath = {};  // nothing for the start routine to reopen
        EventPanelBase::isVideoPath = {};
        UiScreenPanel u;
        if (c.uiScreen) {
            u = BuildUiScreenPanel(world);
        } else {
            Load(kStereoScene);
            u = {f.hub, f.panel, nullptr, nullptr, f.players[0]};
        }
        const std::string before = VideoPath("ok.mp4");
        AddClip(before, 1920, 1080);
        u.panel->LoadMovie(before);
        // Two seconds of playback move the position well away from 0, so the check below can tell
        // a video paused in place from one that was restarted.
        world.Run(2.0);
        ASSERT_TRUE(u.player->IsPlaying());
        const double at = u.player->GetCurrentTime();

        // No clip is registered for this path, so opening it fails.
        u.panel->gameObject()->SendMessage("WaitNextPlay", VideoPath("missing.mp4"));
        world.Run(0.5);
        EXPECT_FALSE(u.hub->LoadingVoideoClone);
        EXPECT_TRUE(u.hub->FormatErrorClone);
        EXPECT_EQ(EventPanelBase::TempPath[0], before);
        EXPECT_EQ(u.player->mediaPath(), before);
        EXPECT_TRUE(u.player->IsPaused());
        EXPECT_NEAR(u.player->GetCurrentTime(), at, 0.1);
        EXPECT_NE(u.player->GetTexture(), nullptr);
        if (u.display) {
            EXPECT_TRUE(u.display->enabled());
        }

        // One call is a single tap, and 0.4 s outlasts the tap window, so the delayed toggle has
        // played the video by then.
        u.panel->OnDoubleClick();
        world.Run(0.4);
        EXPECT_TRUE(u.player->IsPlaying());
    }
}

// ---- Start and stored layout ----

TEST_F(StereoPanelTest, TheStereoSceneStartsSingleWithSlotZero) {
    AddClip(kVideo, 3840, 1080);
    EventPanelBase::TempPath = {kVideo, VideoPath("x.mp4"), ""};
    EventPanelBase::isVideoPath = {true, true, false};
    EventPanelBase::currScreen = 1;
    EventPanelBase::doubleType = 2;
    EventPanelBase::isDouble = true;
    // Stops at 0.1 s, after the layout has been reset but before the start routine opens the file,
    // so the hint can still be seen.
    Load(kStereoScene, 0.1);
    EXPECT_EQ(EventPanelBase::doubleType, 0);
    EXPECT_EQ(EventPanelBase::currScreen, 0);
    EXPECT_FALSE(EventPanelBase::isDouble);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 70.f) << "the view camera's field of view";
    EXPECT_TRUE(f.hint);
    // Together with the first 0.1 s this passes the start routine's wait.
    world.Run(0.45);
    RunLoad();
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_FALSE(f.hint);
    EXPECT_FALSE(f.ab->activeSelf());
    // 1080 / 3840 = 0.28, so the reopened video gets the side-by-side pair.
    EXPECT_EQ(EyeMeshes(), Pair(f.panel->PanoramicL, f.panel->PanoramicR));
}

// The stored layout 2 comes back as 1, and the slots reopen one after the other: A's video first,
// then B's picture.
TEST_F(StereoPanelTest, OtherScenesBringATopBottomLayoutBackSideBySide) {
    const std::string a = VideoPath("a.mp4");
    AddClip(a, 1920, 1080);
    const std::string pic = WritePicture("b.png", 100, 100);
    EventPanelBase::TempPath = {"", a, pic};
    EventPanelBase::isVideoPath = {false, true, false};
    EventPanelBase::doubleType = 2;
    EventPanelBase::isDouble = true;
    Load(kCinemaScene, 0);
    EXPECT_EQ(EventPanelBase::doubleType, 1);
    // Catches the frame in which B becomes current, at most 200 frames on. A's video must be
    // playing by then, which proves the order of the two loads.
    for (int i = 0; i < 200 && EventPanelBase::currScreen != 2; ++i) world.Step();
    ASSERT_EQ(EventPanelBase::currScreen, 2);
    EXPECT_TRUE(f.ab->activeSelf());
    EXPECT_FALSE(f.left->gameObject()->activeSelf());
    EXPECT_TRUE(f.players[1]->IsPlaying()) << "B waits until A's load has ended";
    EXPECT_EQ(EventPanelBase::TempPath[1], a);
    RunLoad();
    world.Run(0.2);
    // Reopening ends with B as the current screen and does not go back to A.
    EXPECT_EQ(EventPanelBase::currScreen, 2);
    EXPECT_NE(f.panel->Screen3DMats[2]->mainTexture(), nullptr);
    EXPECT_TRUE(f.panel->OpenMenuAG->activeSelf());
    EXPECT_TRUE(f.panel->OpenMenuBG->activeSelf());
}

TEST_F(StereoPanelTest, OtherScenesReopenASinglePicture) {
    const std::string pic = WritePicture("s.png", 160, 120);
    EventPanelBase::TempPath = {pic, "", ""};
    Load(kCinemaScene);
    RunLoad();
    EXPECT_FALSE(f.hint);
    ASSERT_NE(f.panel->Screen3DMats[0]->mainTexture(), nullptr);
    // 120 / 160 * 1.8 = 1.35, so reopening applies the same tiling as a fresh load.
    EXPECT_NEAR(f.panel->Screen3DMats[0]->mainTextureScale().x, 1.35f, 1e-5);
}

// ---- Layout switch ----

TEST_F(StereoPanelTest, LayoutSwitchMovesTheMediaBetweenTheSlots) {
    Load(kCinemaScene);
    LoadVideo(kVideo, 1920, 1080);

    // To double with only slot 0 filled: it opens in A, slot 0 keeps its path.
    f.panelObj->SendMessage("SwitchToDouble", 1);
    EXPECT_TRUE(EventPanelBase::isDouble);
    world.Run(0.1);
    EXPECT_FALSE(f.players[0]->IsPlaying());
    EXPECT_FALSE(f.left->gameObject()->activeSelf());
    EXPECT_TRUE(f.holders->activeSelf());
    RunLoad();
    EXPECT_EQ(EventPanelBase::TempPath[1], kVideo);
    EXPECT_EQ(EventPanelBase::TempPath[0], kVideo);
    EXPECT_TRUE(f.players[1]->IsPlaying());
    // With one file there is nothing for B.
    EXPECT_TRUE(EventPanelBase::TempPath[2].empty());

    // 1 -> 2 only stores the value.
    f.panel->SwitchToDouble(2);
    // Both values are double layouts with the same A and B screens, so the running video goes on
    // undisturbed.
    EXPECT_EQ(EventPanelBase::doubleType, 2);
    world.Run(0.2);
    EXPECT_TRUE(f.players[1]->IsPlaying());
    EXPECT_EQ(EventPanelBase::currScreen, 1);

    // 2 -> 0: A stops, slot 0's path opens again; A's path stays.
    f.panel->SwitchToDouble(0);
    // Lets the switch reach the single screen; the load itself is waited for afterwards.
    world.Run(0.1);
    EXPECT_FALSE(f.players[1]->IsPlaying());
    EXPECT_EQ(EventPanelBase::currScreen, 0);
    RunLoad();
    EXPECT_TRUE(f.players[0]->IsPlaying());
    EXPECT_EQ(EventPanelBase::TempPath[1], kVideo);
    EXPECT_FALSE(f.panel->OpenMenuAG->activeSelf());
    EXPECT_FALSE(f.ab->activeSelf());
}

// Names the one slot of the double layout that holds something when the switch to single comes.
struct ToSingleCase {
    const char* name;
    bool aVideo;  // A holds a video, else B holds a picture
};

TEST_F(StereoPanelTest, ToSingleWithSlotZeroEmptyTakesAOrB) {
    for (const ToSingleCase& c : {ToSingleCase{"A video", true}, ToSingleCase{"B picture", false}}) {
        SCOPED_TRACE(c.name);
        const std::string a = VideoPath("a.mp4");
        AddClip(a, 1920, 1080);
        const std::string b = WritePicture("b.png", 40, 30);
        // Stored before the scene loads, because the start routine reads these values to fill A or
        // B. Slot 0 stays empty, so the switch to single has to fetch its file from the other
        // slots.
        EventPanelBase::TempPath = {"", c.aVideo ? a : "", c.aVideo ? "" : b};
        EventPanelBase::isVideoPath = {false, c.aVideo, false};
        EventPanelBase::doubleType = 1;
        EventPanelBase::isDouble = true;
        Load(kCinemaScene);
        RunLoad();
        world.Run(0.2);
        f.panel->SwitchToDouble(0);
        world.Run(0.1);
        RunLoad();
        EXPECT_EQ(EventPanelBase::TempPath[0], c.aVideo ? a : b);
        // The kind of media must move with the path, or a picture would be opened as a video.
        EXPECT_EQ(EventPanelBase::isVideoPath[0], c.aVideo);
        if (c.aVideo) EXPECT_TRUE(f.players[0]->IsPlaying());
        else EXPECT_NE(f.panel->Screen3DMats[0]->mainTexture(), nullptr);
    }
}

// The switch works over several frames, so a second call can arrive while the first is still under
// way. The first must be stopped, or its later steps would turn the single screen on over the
// double layout.
TEST_F(StereoPanelTest, ANewLayoutSwitchStopsTheRunningOne) {
    const std::string a = VideoPath("a.mp4");
    AddClip(a, 1920, 1080);
    EventPanelBase::TempPath = {"", a, ""};
    EventPanelBase::isVideoPath = {false, true, false};
    EventPanelBase::doubleType = 1;
    EventPanelBase::isDouble = true;
    Load(kCinemaScene);
    RunLoad();
    world.Run(0.2);
    ASSERT_TRUE(f.players[1]->IsPlaying());

    f.panel->SwitchToDouble(0);
    f.panel->SwitchToDouble(1);  // before the first one reached the single screen
    world.Run(0.1);
    RunLoad();
    world.Run(0.3);
    EXPECT_EQ(EventPanelBase::currScreen, 1);
    // Slot 0 would hold A's path if the first switch had got as far as taking over the file.
    EXPECT_TRUE(EventPanelBase::TempPath[0].empty()) << "the switch to single never moved A's file";
    EXPECT_FALSE(f.left->gameObject()->activeSelf());
    EXPECT_TRUE(f.ab->activeSelf());
    EXPECT_TRUE(f.players[1]->IsPlaying());
}

// ---- Zoom ----

TEST_F(StereoPanelTest, HoldingZoomInLowersTheFieldOfViewOnBothCameras) {
    Load(kStereoScene);
    f.panelObj->SendMessage("OnZoomIn", true);
    // Each tick takes 0.2 degrees: 70 - 0.2 = 69.8. The label rounds that, so it still reads 70.
    EXPECT_NEAR(f.panel->scaleV[0], 69.8f, 1e-4) << "the first tick runs at once";
    EXPECT_EQ(LabelText(), "70");
    world.Run(1.0);
    EXPECT_NEAR(f.panel->scaleV[0], 60.f, 0.5f) << "about 10 degrees per second";
    EXPECT_FLOAT_EQ(f.cam->fieldOfView, f.panel->scaleV[0]);
    EXPECT_FLOAT_EQ(f.eye2->fieldOfView, f.panel->scaleV[0]);
    // At 10 degrees per second the way from 60 to 10 takes 5 s, so 6 s is enough to run into the
    // limit.
    world.Run(6.0);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 10.f) << "stops at 10";
    EXPECT_EQ(LabelText(), "10");

    f.panelObj->SendMessage("OnZoomIn", false);
    world.Run(0.5);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 10.f);
    EXPECT_TRUE(f.panel->visualFieldTextClone);
    // 0.5 + 1.6 = 2.1 s after the release, just past the label's 2 s.
    world.Run(1.6);
    EXPECT_FALSE(f.panel->visualFieldTextClone) << "gone 2 s after the release";

    f.panel->OnZoomOut(true);
    world.Run(0.5);
    f.panel->OnZoomOut(false);
    // From 10, the tick at once gives 10.2 and half a second adds about 5 more.
    EXPECT_NEAR(f.panel->scaleV[0], 15.2f, 0.5f);
    // Releasing must cancel the repeating call, or the zoom would run on without a finger on the
    // button.
    EXPECT_FALSE(f.panel->IsInvoking("Zooming"));
}

// 60.5 goes down to 60 and 61.5 up to 62, both to the even neighbour; rounding halves up would
// give 61 for the first. 60.49 and 60.51 show that other fractions go to the nearest number.
TEST(StereoFovLabel, RoundsHalvesToEven) {
    const std::pair<float, const char*> cases[] = {{60.5f, "60"}, {61.5f, "62"}, {60.49f, "60"},
                                                   {60.51f, "61"}, {10.f, "10"}, {129.5f, "130"}};
    for (auto [fov, text] : cases) EXPECT_EQ(EventPanel3D::FovText(fov), text) << fov;
}

// The zoom follows the change in finger distance: 200 px at the start, then 300, then 400.
TEST_F(StereoPanelTest, APinchZoomsByHalfADegreePerPixelAndClearsTheLabelAfterTheFingersLift) {
    Load(kStereoScene);
    f.panel->GetTexture2D(WritePicture("p.png", 64, 64));
    RunLoad();
    input().BeginTouch(0, {800, 500});
    input().BeginTouch(1, {1000, 500});
    // A step lets the input service take in the new touches before the panel asks for them.
    world.Step();
    f.panel->OnBeginDrag(800, 500);
    EXPECT_TRUE(f.panel->isTouchCount2);
    // Keeps the taps around a gesture from being counted as a double tap.
    EXPECT_EQ(f.panel->clickCount, -1);
    EXPECT_TRUE(world.log().Contains("当前手指数量2"));
    input().MoveTouch(1, {1100, 500});
    world.Step();
    f.panel->OnDrag(800, 500);
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 20.f);  // 70 - 0.5 * 100
    EXPECT_FLOAT_EQ(f.eye2->fieldOfView, 20.f);
    EXPECT_EQ(LabelText(), "20");
    input().MoveTouch(1, {1200, 500});
    world.Step();
    f.panel->OnDrag(800, 500);
    // Another 100 px would give 20 - 50 = -30, so the lower limit applies.
    EXPECT_FLOAT_EQ(f.panel->scaleV[0], 10.f) << "no less than 10";

    input().EndTouch(0);
    input().EndTouch(1);
    world.Step();
    f.panel->OnEndDrag(800, 500);
    // Shorter than the 0.3 s for which the gesture stays open after its end. The drag below
    // therefore still falls into the pinch, although its 100 px would otherwise lock the
    // horizontal direction.
    world.Run(0.2);
    // A one-finger drag right after the pinch is ignored.
    input().BeginTouch(0, {500, 500});
    world.Step();
    f.panel->OnBeginDrag(500, 500);
    f.panel->OnDrag(600, 500);
    EXPECT_FALSE(f.panel->isDragX);
    world.Run(0.2);
    EXPECT_FALSE(f.panel->isDraging) << "the gesture ended 0.3 s after the drag end";
    EXPECT_TRUE(f.panel->visualFieldTextClone);
    // 0.2 + 0.2 + 2.7 = 3.1 s since the fingers lifted, just past the label's 3 s.
    world.Run(2.7);
    EXPECT_FALSE(f.panel->visualFieldTextClone) << "gone 3 s after the fingers lifted";
}

// ---- One-finger drags ----

TEST_F(StereoPanelTest, OneFingerDragsLockToScrubOrVolume) {
    Load(kStereoScene);
    LoadVideo(kVideo, 1920, 1080);
    ASSERT_TRUE(f.players[0]->IsPlaying());
    input().BeginTouch(0, {500, 500});
    world.Step();

    // (5, 0) locks nothing; (6, 0) locks horizontal.
    f.panel->OnBeginDrag(500, 500);
    const double fra0 = f.panel->fra;
    f.panel->OnDrag(505, 500);
    EXPECT_FALSE(f.panel->isDragX);
    EXPECT_FALSE(f.panel->isDragY);
    // From 505 to 511 is 6 px, which passes the threshold.
    f.panel->OnDrag(511, 500);
    EXPECT_TRUE(f.panel->isDragX);
    EXPECT_FALSE(f.players[0]->IsPlaying()) << "the scrub pauses";
    EXPECT_TRUE(f.bar->gameObject()->activeSelf());
    f.panel->OnDrag(711, 500);  // +20 s
    // A pixel is worth 0.1 s. The 6 px that locked the direction count too: 0.6 + 200 * 0.1 =
    // 20.6.
    EXPECT_NEAR(f.panel->fra, fra0 + 20.6, 1e-3);
    // The bar holds the fraction of the 60 s clip.
    EXPECT_NEAR(f.bar->value(), (fra0 + 20.6) / 60.0, 1e-3);
    // 1711 px to the left would be -171.1 s, so the position stops at 0.
    f.panel->OnDrag(-1000, 500);
    EXPECT_DOUBLE_EQ(f.panel->fra, 0.0) << "never below 0";
    // 2000 px to the right is +200 s from that 0, which stops at the duration.
    f.panel->OnDrag(1000, 500);
    EXPECT_NEAR(f.panel->fra, 60.0, 1e-6) << "never beyond the duration";
    // 200 px back from the limit: 60 - 20 = 40 s. The part cut off by the limit is forgotten, so
    // turning back works at once.
    f.panel->OnDrag(800, 500);
    input().EndTouch(0);
    world.Step();
    f.panel->OnEndDrag(800, 500);
    EXPECT_TRUE(f.players[0]->IsPlaying()) << "plays again at the end";
    EXPECT_NEAR(f.players[0]->GetCurrentTime(), 40.0, 0.1);
    // The direction lock is released 0.3 s after the end of the drag; until then a new drag could
    // not choose its own direction.
    world.Run(0.35);
    EXPECT_FALSE(f.panel->isDragX);
    EXPECT_FALSE(f.panel->isDraging);
    world.Run(3.0);
    EXPECT_FALSE(f.bar->gameObject()->activeSelf()) << "hidden 3 s after the drag";

    // (0, 6) opens the volume popup with slot 0's player; more vertical movement opens no second.
    input().BeginTouch(0, {500, 500});
    world.Step();
    f.panel->OnBeginDrag(500, 500);
    // 6 px again, this time vertical.
    f.panel->OnDrag(500, 506);
    EXPECT_TRUE(f.panel->isDragY);
    ASSERT_TRUE(f.panel->SystemVolumePanelClone);
    auto* popup = f.panel->SystemVolumePanelClone->GetComponent<qm::SystemVolumePanel>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->mediaPlayer.get(), f.players[0]);
    // The popup hangs under CanvasCameraT, which this scene sets to the hub's transform.
    EXPECT_EQ(f.panel->SystemVolumePanelClone->transform()->parent(), f.hubObj->transform());
    // Kept to compare with after the next move: a second popup would have a different address.
    eng::Object* first = f.panel->SystemVolumePanelClone.get();
    f.panel->OnDrag(500, 600);
    EXPECT_EQ(f.panel->SystemVolumePanelClone.get(), first);
    EXPECT_EQ(f.panel->clickCount, -1);
}

// ---- UI screens ----

TEST_F(StereoPanelTest, UiScreensSwapTheDisplayAndThePictureImageWithoutFitting) {
    const UiScreenPanel u = BuildUiScreenPanel(world);
    qm::CanvasScene* hub = u.hub;
    EventPanel3D* panel = u.panel;
    eng::DisplayUGUI* display = u.display;
    eng::RawImage* picture = u.picture;
    eng::VideoPlayer* player = u.player;
    // The same wait as RunLoad, for a hub that is not part of f.
    auto run = [&] {
        for (int i = 0; i < 64; ++i) {
            world.Step();
            if (!hub->LoadingVoideoClone) break;
        }
    };
    AddClip(kVideo, 1920, 1080);
    panel->LoadMovie(kVideo);
    run();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(display->enabled());
    panel->GetTexture2D(WritePicture("p.png", 64, 48));
    run();
    EXPECT_FALSE(display->enabled());
    ASSERT_TRUE(picture->enabled());
    ASSERT_TRUE(picture->texture);
    // This Ref only watches the texture and does not keep it alive, so it turns false once the
    // panel has destroyed the picture.
    eng::Ref<eng::Texture> shown = picture->texture.live();
    panel->LoadMovie(kVideo);
    run();
    EXPECT_TRUE(display->enabled());
    EXPECT_FALSE(picture->enabled());
    EXPECT_FALSE(shown) << "the picture's texture goes when a video takes the slot";
    EXPECT_EQ(display->rectTransform()->rect().width, 800.f) << "no fitting";
}

// ---- The real scene ----

TEST(StereoPanelScene, SceneGeneralLRShowsASideBySideVideoThroughItsEyeMeshes) {
    // Runs on the shipped scene instead of the built one, to check that its panel has the screens,
    // meshes and key material that the other tests assign by hand.
    qmtest::TestWorld world;
    ASSERT_TRUE(world.engine().LoadSceneNow("SceneGeneralLR"));
    world.Step();  // the scene renders two eyes through the lens effect: keep its frames few
    eng::Object* root = eng::Object::Find("CanvasScene");
    ASSERT_NE(root, nullptr);
    // The scene keeps the panel as the first child of its canvas root.
    auto* panel = root->child(0)->GetComponent<EventPanel3D>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isGeneralLR);
    ASSERT_TRUE(panel->ScreenMeshRender && panel->ScreenMeshRenderR && panel->ChromaKeyMat);
    EXPECT_EQ(panel->ChromaKeyMat->shaderName(), "Custom/ChromaKey");

    eng::ScriptedClip clip;
    clip.width = 3840;
    clip.height = 1080;
    eng::ScriptedVideoBackend::AddClip(kVideo, clip);
    panel->LoadMovie(kVideo);
    // Both conditions are needed: the overlay may not exist yet when the load has just been asked
    // for, and a filled path alone does not say that the overlay is gone.
    for (int i = 0; i < 64 && (EventPanelBase::TempPath[0].empty() || panel->canSceScr->LoadingVoideoClone); ++i)
        world.Step();
    EXPECT_EQ(EventPanelBase::TempPath[0], kVideo);
    ASSERT_TRUE(panel->mediaPlayer[0]->IsPlaying());
    auto mesh = [](eng::MeshRenderer* r) { return r->gameObject()->GetComponent<eng::MeshFilter>()->sharedMesh.get(); };
    EXPECT_EQ(mesh(panel->ScreenMeshRender.get()), panel->PanoramicL.get());
    EXPECT_EQ(mesh(panel->ScreenMeshRenderR.get()), panel->PanoramicR.get());
    // The right eye's mesh starts at u = 0.5, so it samples the right half of the side-by-side
    // frame.
    EXPECT_EQ(panel->PanoramicR->uv[0], eng::Vector2(0.5f, 0));
    EXPECT_EQ(panel->Screen3DMats[0]->mainTexture(), panel->mediaPlayer[0]->GetTexture());
    EXPECT_FALSE(panel->StartTextG);
}

}  // namespace
}  // namespace stereotest
