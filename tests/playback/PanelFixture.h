// A small playback scene for the panel tests: the hub object "CanvasScene" with its CanvasScene, the
// panel (EventPanel) at its child 0, the next/previous keeper at the panel's child 0, three slots with
// a scripted video player and a display each, the seek bar (hidden), the tap-catching image and a
// world menu with its seek and volume bars.
#pragma once
#include <string>
#include <vector>

#include "media/library/NextPathScr.h"
#include "media/library/SelectingAlbumType.h"
#include "media/playback/EventPanel.h"
#include "media/playback/SystemVolume.h"
#include "platform/device/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/ScriptedVideoBackend.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiImage.h"
#include "shell/CanvasScene.h"
#include "shell/MenuWorld.h"
#include "support/TestWorld.h"
#include "vrview/VRBoxButtonsProgressBar.h"

namespace pbtest {

using qm::EventPanelBase;

// Sits beside the hub and the world menu and records the messages they get.
class Recorder : public eng::Component {
    QM_COMPONENT(Recorder, eng::Component)
public:
    static void Bind(eng::ClassBinder<Recorder>& b) {
        // The messages are found by these strings, so each must match the name the sender uses; a
        // method left out here would record nothing.
        b.Method("PlayAndPause", &Recorder::PlayAndPause).Method("OnQuit", &Recorder::OnQuit);
    }
    // Kept in order of arrival, so a test can check the sequence as well as the last value.
    std::vector<bool> playAndPause;
    int quits = 0;
    void PlayAndPause(bool playing) { playAndPause.push_back(playing); }
    void OnQuit() { ++quits; }
};

// The pointers are filled by SetUp and are plain ones: after a test destroys an object, its
// pointer here must not be used.
class PanelTest : public qmtest::WorldTest {
protected:
    // The size of each display, 16:9 (800 / 450 = 1.78). Tests can work out positions from it.
    static constexpr float kSlotW = 800, kSlotH = 450;

    eng::Object* hubObj = nullptr;
    qm::CanvasScene* hub = nullptr;
    Recorder* hubRec = nullptr;
    eng::Object* panelObj = nullptr;
    qm::EventPanel* panel = nullptr;
    qm::NextPathScr* keeper = nullptr;
    eng::VideoPlayer* players[3] = {};
    eng::Slider* bar = nullptr;
    eng::UiImage* tapImage = nullptr;
    qm::MenuWorld* menu = nullptr;
    Recorder* menuRec = nullptr;

    void SetUp() override {
        world.Build([&] {
            hubObj = eng::Object::CreateUI("CanvasScene");
            hub = hubObj->AddComponent<qm::CanvasScene>();
            hub->SceneName = "General";
            hubRec = hubObj->AddComponent<Recorder>();
            // Created before any other child of the hub, which makes it child 0; the keeper
            // likewise comes first under the panel. Adding an object ahead of either one would
            // shift these places.
            panelObj = eng::Object::CreateUI("EventPanel", hubObj);
            keeper = eng::Object::CreateUI("Keeper", panelObj)->AddComponent<qm::NextPathScr>();
            panel = panelObj->AddComponent<qm::EventPanel>();
            panel->canSceScr = hub;
            panel->CanvasCameraT = hubObj->transform();
            for (int i = 0; i < 3; ++i) {
                eng::Object* slot = eng::Object::CreateUI("Player" + std::to_string(i), panelObj);
                players[i] = slot->AddComponent<eng::VideoPlayer>();
                slot->AddComponent<eng::RawImage>();
                // The display is a sibling of its player, not its parent, and is tied to it only
                // through mediaPlayer. The same index joins the player, the display and the
                // panel's two arrays.
                eng::Object* disp = eng::Object::CreateUI("Display" + std::to_string(i), panelObj);
                disp->rectTransform()->SetSizeDelta({kSlotW, kSlotH});
                auto* d = disp->AddComponent<eng::DisplayUGUI>();
                d->mediaPlayer = players[i];
                panel->mediaPlayer[i] = players[i];
                panel->displayUGUI[i] = d;
            }
            eng::Object* barObj = eng::Object::CreateUI("ProgressBar", panelObj);
            bar = barObj->AddComponent<eng::Slider>();
            // Hidden only after the slider has been added, so a test can tell when the panel shows
            // it.
            barObj->SetActive(false);
            panel->progressBar = bar;
            tapImage = eng::Object::CreateUI("Tap", panelObj)->AddComponent<eng::UiImage>();
            panel->_EventPanelBut = tapImage;
            panel->SelectingAlbumTypePre = eng::Resources::Load("Prefabs/SelectingAlbumType");

            eng::Object* menuObj = eng::Object::CreateUI("MenuWorld");
            menu = menuObj->AddComponent<qm::MenuWorld>();
            menuRec = menuObj->AddComponent<Recorder>();
            eng::Object* mbar = eng::Object::CreateUI("Bar", menuObj);
            mbar->AddComponent<qm::VRBoxButtonsProgressBar>();
            eng::Object* vol = eng::Object::CreateUI("Volume", menuObj);
            vol->AddComponent<qm::SystemVolume>();
            menu->progressBarG = mbar;
            menu->SoundVolumeG = vol;
        });
        // Runs after the build, when the hub, slots, bar and template it may need are all
        // assigned; the frame after it lets the new components start.
        panel->Init();
        world.Step();
    }

    eng::InputService& input() { return world.engine().Service<eng::InputService>(); }

    // Opens a scripted clip in the slot and records it in the PlaybackState, as a finished load does.
    void ShowVideo(int slot, const std::string& path, double duration, bool play = true) {
        // The clip must be registered before OpenMedia asks for its path, and the frame that
        // follows gives the player time to open it. A failed ASSERT leaves only this helper, not
        // the test that called it.
        eng::ScriptedClip clip;
        clip.duration = duration;
        eng::ScriptedVideoBackend::AddClip(path, clip);
        ASSERT_TRUE(players[slot]->OpenMedia(path));
        world.Step();
        ASSERT_TRUE(players[slot]->HasMedia());
        // TempPath and isVideoPath are static, shared by all panels rather than held by this one,
        // so they have to be set together for the slot.
        EventPanelBase::TempPath[slot] = path;
        EventPanelBase::isVideoPath[slot] = true;
        // Back to default values, so nothing set for an earlier clip carries over to this one.
        panel->vfc = {};
        if (play) players[slot]->Play();
    }
    // Writes the shared state only: no file is read, no image is set, and a video opened earlier
    // in the slot stays in its player.
    void ShowPicture(int slot, const std::string& path) {
        EventPanelBase::TempPath[slot] = path;
        EventPanelBase::isVideoPath[slot] = false;
    }
    // The instances of a template made under the hub.
    int CountChildren(const std::string& name) {
        int n = 0;
        // Looks at direct children only. The IsAlive check leaves out an instance already
        // destroyed but still listed under the hub.
        for (int i = 0; i < hubObj->childCount(); ++i)
            if (eng::Object* c = hubObj->child(i); c && c->IsAlive() && c->name() == name) ++n;
        return n;
    }
    eng::Object* FindChild(const std::string& name) {
        for (int i = 0; i < hubObj->childCount(); ++i)
            if (eng::Object* c = hubObj->child(i); c && c->IsAlive() && c->name() == name) return c;
        // Null when no live child has the name; with several, the first in child order is
        // returned.
        return nullptr;
    }
    // Calls the panel's handler directly, so neither the pointer position nor the tap image plays
    // a part.
    void Tap() { panel->OnDoubleClick(); }
    void PointerAt(float x, float y) {
        input().SetMousePosition({x, y});
        // The frame makes the new position current for code that reads the pointer as it updates.
        world.Step();
    }
};

}  // namespace pbtest
