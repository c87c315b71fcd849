// The in-view menu, made by the world canvas in front of the current screen slot ("Prefabs/MenuWorld").
// Its world-space buttons drive the playback panel by named messages, mark the current file as a
// favourite, switch the screen slot and open the folder album, the favourites and the scene list
// inside the view. The playback panel fills its seek bar, volume bar and play/pause image.
//
// Not on the open-panel stack: the back key does not close it. It closes by asking the world canvas
// ("OnMenuWorldClose" to the root of its hierarchy), which destroys it.
//
// Messages: "PlayAndPause" (bool playing), "DetectCollect" (string path). Button handlers:
// "OnEventPanelSendMessages" (string), "OnOpen3DScenes", "OnZoomIn"/"OnZoomOut" (bool isDown),
// "OnOpenSystemAlbum", "OnOpenCollect", "OnProgressBarChangeCamera" (float), "OnNextPlay" (int),
// "OnCollect", "OnCamPoint", "SwitchGreenMR", "SwitchToDouble" (int ScreenLayout), "OnClose",
// "SwitchABScreen" (int ScreenSlot 1 or 2).
// Sends to the playback panel: "MenuWorldInit" (this), "setGMRButActive" (indicator object) and the
// relays above; to the world canvas: "SwitchABScreenForMenuWorld" (int), "OnCamPoint", "OnMenuWorldClose".
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace eng {
class Sprite;
class Transform;
class UiImage;
}  // namespace eng

namespace qm {

class CanvasWorld;
class CollectPanel;

class MenuWorld : public eng::Component {
    QM_COMPONENT(MenuWorld, eng::Component)
public:
    static void Bind(eng::ClassBinder<MenuWorld>& b);

    // ---- Fields (template unless noted) ----
    // The optional buttons, in the order of the hub's enableButs flags; entries may be missing. Entry 5
    // is always offered with touch and gaze; entry 9 is the green-screen button, its child 0 the
    // on/off indicator.
    std::vector<eng::Ref<eng::Object>> enableButtonGs;
    eng::Ref<eng::Object> progressBarG;  // the seek bar (VRBoxButtonsProgressBar), run by the panel
    eng::Ref<eng::Object> SoundVolumeG;  // the volume bar (SystemVolume), run by the panel
    eng::Ref<eng::Object> redDotG;       // scene-list badge, key "RedDot_02" (shared with the screen menu)
    eng::Ref<eng::Transform> PanelT;     // parent of the panels the menu opens in the view
    eng::TemplateRef LoadScenesWorldPre;
    // The close target; moved out of the menu to the world canvas's close position at opening, so the
    // menu destroys it with itself.
    eng::Ref<eng::Transform> CloseMenuWorldT;
    // The slot selector: child 0 screen A, child 1 screen B, each an image with a text at its child 0.
    eng::Ref<eng::Transform> ABSelectT;
    eng::Ref<eng::Object> CloseG;  // offered only with touch and gaze
    eng::Ref<eng::Object> PlayPreviousG, PlayNextG;  // removed in the photo scene
    eng::Ref<CanvasWorld> canWorScr;  // OnInit
    bool isPsScene = false;           // OnInit: the scene's short name is "MR_PS"
    eng::TemplateRef SystemAlbumPre;
    eng::TemplateRef CollectPanelWorldPre;
    eng::Ref<CollectPanel> collPanel;  // the favourites model (its operations are the class's)
    eng::Ref<eng::UiImage> collButImage;
    std::shared_ptr<eng::Sprite> heartASpr, heartBSpr;  // empty heart, filled heart
    eng::Ref<eng::UiImage> PlayIma;
    std::shared_ptr<eng::Sprite> playSpr, pauseSpr;  // shown while paused, while playing

    static constexpr const char* kRedDotKey = "RedDot_02";

    // ---- Operations ----
    // Called by the world canvas right after it made the menu: canCam is the world canvas,
    // closeMenuPos its close position, enableButs the hub's flags of the optional buttons.
    void OnInit(CanvasWorld* canCam, eng::Transform* closeMenuPos, std::vector<bool> enableButs);
    // Shows the filled heart when `path` is a favourite.
    void DetectCollect(std::string path);
    void PlayAndPause(bool isPlay);

    // ---- Button handlers ----
    void OnEventPanelSendMessages(std::string str);
    void OnOpen3DScenes();
    void OnZoomIn(bool isDown);
    void OnZoomOut(bool isDown);
    void OnOpenSystemAlbum();
    void OnOpenCollect();
    void OnProgressBarChangeCamera(float v);
    void OnNextPlay(int dir);
    void OnCollect();
    void OnCamPoint();
    void SwitchGreenMR();
    void SwitchToDouble(int inx);
    void OnClose();
    void SwitchABScreen(int inx);

    void OnDisable() override;
    void OnDestroy() override;

private:
    eng::Object* Panel() const;  // the playback panel, or null
    // The path slots the heart and the slot selector read: the photo panel's in "MR_PS".
    const std::array<std::string, 3>& Slots() const;
    std::string SlotPath(int slot) const;  // "" for an empty or out-of-range slot
    eng::Object* Entry(std::size_t i) const;  // entry i of enableButtonGs, or null
    eng::Object* GreenIndicator() const;      // child 0 of entry 9 when entry 9 is active, else null
    void SendToPanel(const std::string& method, const eng::Value& arg = {}) const;
    void ColourSelector(int child, const eng::Color& c) const;
    void OpenInView(const eng::TemplateRef& pre);
    void DropCloseTarget();
};

}  // namespace qm
