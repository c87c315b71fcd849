// A flat viewing scene cut down to what the panel's loads touch, laid out as "SceneGeneral" lays it
// out: the hub "CanvasScene" (SceneName "General") with the panel at its child 0 and the keeper at the
// panel's child 0; a 1920 x 1000 single screen and the double container with A and B; each slot a
// "Screen<i>" object with the video display and a stretched child "MediaPlayer<i>" with the player and
// the picture image (A and B with the empty-screen hint at child 0); the start hint, the seek bar, the
// slot anchors of the overlays, the menu-opening buttons of A and B, and a world menu with its seek
// and volume bars.
//
// It is a registered scene, so a test can load it again and see the next panel restore the media.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "media/library/NextPathScr.h"
#include "media/playback/EventPanel.h"
#include "media/playback/SystemVolume.h"
#include "online/gyroscope_Y.h"
#include "platform/device/Gallery.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/ScriptedVideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/ChromaKeyShader.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "shell/CanvasScene.h"
#include "shell/MenuWorld.h"
#include "support/TestWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace flattest {

using qm::EventPanelBase;

struct FlatScene {
    eng::Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    eng::Object* panelObj = nullptr;
    qm::EventPanel* panel = nullptr;
    qm::NextPathScr* keeper = nullptr;
    eng::RectTransform* single = nullptr;
    eng::RectTransform* dbl = nullptr;
    eng::RectTransform* screens[3] = {};
    eng::DisplayUGUI* displays[3] = {};
    eng::VideoPlayer* players[3] = {};
    eng::RawImage* pictures[3] = {};
    eng::Ref<eng::Object> hint;  // a handle: the first file destroys it
    eng::Slider* bar = nullptr;
    qm::MenuWorld* menu = nullptr;
    qm::VRBoxButtonsProgressBar* menuBar = nullptr;
    eng::Object* openA = nullptr;  // the menu-opening buttons of A and B, hidden at first
    eng::Object* openB = nullptr;
};

inline FlatScene& Built() {
    static FlatScene s;
    return s;
}

inline eng::Object* Box(const std::string& name, eng::Object* parent, eng::Vector2 size, eng::Vector2 pos = {}) {
    eng::Object* o = eng::Object::CreateUI(name, parent);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(pos);
    return o;
}

inline void BuildFlatScene() {
    FlatScene s;
    s.hubObj = eng::Object::CreateUI("CanvasScene");
    s.hub = s.hubObj->AddComponent<qm::CanvasScene>();
    s.hub->SceneName = "General";

    s.panelObj = eng::Object::CreateUI("EventPanel", s.hubObj);
    eng::Object* keeperObj = eng::Object::CreateUI("NextPath", s.panelObj);
    s.keeper = keeperObj->AddComponent<qm::NextPathScr>();
    keeperObj->AddComponent<qm::gyroscope_Y>();
    s.panel = s.panelObj->AddComponent<qm::EventPanel>();
    s.panel->canSceScr = s.hub;
    s.panel->ChromaKeyMat = eng::ChromaKeyShader::CreateMaterial();

    eng::Object* single = Box("SingleScreen", s.panelObj, {1920, 1000});
    eng::Object* dbl = Box("DoubleScreen", s.panelObj, {1920, 1000});
    dbl->SetActive(false);
    s.single = single->rectTransform();
    s.dbl = dbl->rectTransform();
    s.panel->SingleScreenRecT = s.single;
    s.panel->DoubleScreenRecT = s.dbl;
    for (int i = 0; i < 3; ++i) {
        eng::Object* screen = i == 0 ? Box("Screen0", single, {1920, 1000})
                                     : Box("Screen" + std::to_string(i), dbl, {940, 530}, {i == 1 ? -480.f : 480.f, 0});
        s.screens[i] = screen->rectTransform();
        s.displays[i] = screen->AddComponent<eng::DisplayUGUI>();
        eng::Object* playerObj = eng::Object::CreateUI("MediaPlayer" + std::to_string(i), screen);
        playerObj->rectTransform()->SetAnchors({0, 0}, {1, 1});
        playerObj->rectTransform()->SetSizeDelta({0, 0});
        s.pictures[i] = playerObj->AddComponent<eng::RawImage>();
        s.pictures[i]->SetEnabled(false);
        s.players[i] = playerObj->AddComponent<eng::VideoPlayer>();
        s.displays[i]->mediaPlayer = s.players[i];
        if (i > 0) eng::Object::CreateUI("EmptyHint", playerObj);
        s.panel->displayUGUI[i] = s.displays[i];
        s.panel->mediaPlayer[i] = s.players[i];
    }
    s.hint = Box("StartText", s.panelObj, {1200, 300});
    s.panel->StartTextG = s.hint;
    eng::Object* barObj = Box("ProgressBar", s.panelObj, {1600, 40});
    s.bar = barObj->AddComponent<eng::Slider>();
    barObj->SetActive(false);
    s.panel->progressBar = s.bar;
    s.openA = Box("OpenMenuA", s.panelObj, {120, 120});
    s.openB = Box("OpenMenuB", s.panelObj, {120, 120});
    s.openA->SetActive(false);
    s.openB->SetActive(false);
    s.panel->OpenMenuAG = s.openA;
    s.panel->OpenMenuBG = s.openB;

    // The overlays' anchors in the view, one per slot.
    eng::Object* view = eng::Object::CreateUI("CanvasWorld");
    s.hub->MenuWorldParentTs.assign(3, {});
    for (int i = 0; i < 3; ++i)
        s.hub->MenuWorldParentTs[i] = eng::Object::CreateUI("SlotAnchor" + std::to_string(i), view)->transform();

    eng::Object* menuObj = eng::Object::CreateUI("MenuWorld", view);
    s.menu = menuObj->AddComponent<qm::MenuWorld>();
    eng::Object* mbar = eng::Object::CreateUI("Bar", menuObj);
    s.menuBar = mbar->AddComponent<qm::VRBoxButtonsProgressBar>();
    eng::Object* vol = eng::Object::CreateUI("Volume", menuObj);
    vol->AddComponent<qm::SystemVolume>();
    s.menu->progressBarG = mbar;
    s.menu->SoundVolumeG = vol;
    Built() = s;
}

inline constexpr const char* kSceneName = "FlatPanelTest.General";

class FlatPanelTest : public qmtest::WorldTest {
protected:
    static constexpr const char* kVideo = "/storage/emulated/0/DCIM/a.mp4";

    FlatScene f;

    void SetUp() override {
        if (!eng::Scenes::Find(kSceneName)) {
            int i = 9300;
            while (eng::Scenes::Find(i)) ++i;
            eng::Scenes::Register(kSceneName, i, &BuildFlatScene);
        }
        LoadScene();
    }

    // Loads the scene (again); by default lets the panel's start routine pass its waits.
    void LoadScene(double settle = 0.6) {
        ASSERT_TRUE(world.engine().LoadSceneNow(kSceneName));
        f = Built();
        world.Run(settle);
    }

    static void AddClip(const std::string& path, int w, int h, double duration = 60) {
        eng::ScriptedClip clip;
        clip.width = w;
        clip.height = h;
        clip.duration = duration;
        eng::ScriptedVideoBackend::AddClip(path, clip);
    }

    // A picture file under the phone storage; `jpeg` picks the codec. Returns its absolute path.
    std::string WritePicture(const std::string& name, int w, int h, bool jpeg = false) {
        eng::Image img(w, h, eng::Color32{200, 40, 40, 255});
        eng::EncodedImage enc = jpeg ? eng::ImageCodec::EncodeJPG(img) : eng::ImageCodec::EncodePNG(img);
        EXPECT_TRUE(enc.ok()) << enc.error;
        return WriteFile(name, enc.bytes);
    }
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = eng::Gallery::PhoneStorage() + "DCIM/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Runs frames until the loading overlay is gone (at most `seconds`).
    void RunLoad(double seconds = 1.0) {
        for (int i = 0; i < static_cast<int>(seconds / qmtest::TestWorld::kFrame); ++i) {
            world.Step();
            if (!Loading()) break;
        }
    }

    bool Loading() const { return static_cast<bool>(f.hub->LoadingVoideoClone); }
    std::string ErrorText() const {
        eng::Object* err = f.hub->FormatErrorClone.live();
        eng::Text* t = err ? err->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no error overlay>";
    }
    eng::Vector2 ScreenSize(int slot) const {
        eng::Rect r = f.screens[slot]->rect();
        return {r.width, r.height};
    }
};

}  // namespace flattest
