// The screen menu: the touch menu of a content scene, made by the hub's OnOpenMenu under the scene
// canvas. Its buttons drive the playback panel by named messages, relay a few commands to the hub,
// switch the screen slot, mark the shown file as a favourite and open the other screens (scene list,
// favourites, import, instructions, settings) and the app's store page. It is on the open-panel stack
// from OnInit until OnClose; the screens it opens keep their own place there, and the menu stays open
// below them.
//
// In the scene "MR_PS" every path the menu reads (heart, favourite toggle, the hiding of the file
// buttons) comes from the segmentation panel's own slots, EventPanelPS::TempPath.
//
// A template it opens that is not there is logged and nothing else happens (no badge cleared, no
// cover message sent).
//
// Messages the menu sends to the playback panel: "OnNextPlay" (int), "SwitchGreenMR" and
// "setGMRButActive" (the green-screen indicator object), "SwitchToDouble" (int ScreenLayout),
// "OnSysUIShow" (bool true, answered by the scene list when it closes), and whatever message name a
// button gives OnButtonClick_EventPanel. To the hub: "OnCamPoint" (bool), "OnGyrPause" (bool true) and
// the names given to OnButtonClick_CanvasScene.
//
// Keys: "RedDot_02" (scene-list badge seen), "RedDot2_05" (settings badge seen), both written as int 1;
// "_isNextPlayRecords" is read (present = the shown file came from the favourites).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace eng {
class Sprite;
class Transform;
class UiImage;
}  // namespace eng

namespace qm {

class CanvasScene;

class Menu : public eng::Component {
    QM_COMPONENT(Menu, eng::Component)
public:
    static void Bind(eng::ClassBinder<Menu>& b);

    static constexpr const char* kStoreUrl = "market://details?id=com.tolvik.Quelmora";
    static constexpr const char* kSceneListBadgeKey = "RedDot_02";  // shared with the world menu
    static constexpr const char* kSettingsBadgeKey = "RedDot2_05";
    static constexpr int kGreenScreenEntry = 9;  // its child 0 is the on/off indicator
    static constexpr int kRecentreEntry = 5;     // always offered with touch and gaze control

    // ---- Template fields ----
    eng::Ref<eng::Object> redDotG;    // badge on the scene-list button
    eng::Ref<eng::Object> redDot2G;   // badge on the settings button
    eng::Ref<eng::Object> Buttons4G;  // the buttons that act on the shown file, the heart among them
    // Slot selector of the A/B layouts: child 0 = screen A, child 1 = screen B; each child has an
    // image and a text at its own child 0.
    eng::Ref<eng::Transform> ABSelectT;
    // The optional buttons, in the order of the hub's enableButs flags.
    std::vector<eng::Ref<eng::Object>> enableButtonGs;
    eng::TemplateRef LoadScenePanelUIPre;  // the scene list
    eng::Ref<eng::UiImage> gyrSwiBut;      // head-tracking switch; may be absent
    std::shared_ptr<eng::Sprite> gyrASpr, gyrBSpr;  // switch shown on, shown off
    eng::TemplateRef InsidePanelPre;                // the import panel
    eng::Ref<eng::UiImage> collButImage;            // the heart
    std::shared_ptr<eng::Sprite> heartASpr, heartBSpr;  // empty heart, filled heart (a favourite)
    // The favourites are read and changed through CollectPanel's statics, so the menu holds no
    // favourites panel of its own.

    // ---- Set by OnInit ----
    eng::Ref<CanvasScene> cSceneScr;
    eng::Ref<eng::Object> EventPanelG;  // the playback panel
    bool isPsScene = false;             // the segmentation photo scene "MR_PS"

    std::string lastCollectPath;  // the path the heart was last set for

    // Called once by the hub right after it made the menu. `ep` empty: the panel is child 0 of the
    // root of the menu's hierarchy.
    void OnInit(CanvasScene* cScene, eng::Object* ep, std::vector<bool> enableButs, bool isPs);
    // Shows whether `path` is a favourite and makes sure the file buttons are shown.
    void DetectCollect(std::string path);

    // ---- Button handlers ----
    void OnButtonClick_EventPanel(std::string msg);   // `msg` to the panel, without argument
    void OnButtonClick_CanvasScene(std::string msg);  // `msg` to the hub, without argument
    void OnCamPoint(bool isLockRotateX);              // recentre, through the hub
    void OnOpen3DScenes();                            // the scene list, over the paused panel
    void OnNextPlay(int dir);                         // +1 next, -1 previous
    void OnGyroscopeSwitch();                         // toggles head tracking while a file is shown
    void OnClose();                                   // also the back key's; safe to call twice
    void OnOpenCollect(eng::TemplateRef pre);         // the favourites panel
    void OnImport();
    void OnCollect();                                 // toggles the shown file's favourite state
    void OnOpenInstructions();
    void OnOpenSetting();
    void SwitchGreenMR();
    void SwitchToDouble(int type);  // a ScreenLayout; then closes the menu
    void SwitchABScreen(int inx);   // 1 = screen A, 2 = screen B
    void OtherLink();               // the app's store page, in every channel

private:
    CanvasScene* Hub() const;              // cSceneScr, else the hub at the root
    eng::Object* Panel() const;            // EventPanelG while it lives
    eng::Transform* SceneCanvas() const;   // where the menu's screens are made
    std::string CurrentPath() const;       // the current slot's path ("" when out of range)
    eng::Object* Entry(int i) const;       // enableButtonGs[i] while it lives, else null
    eng::Object* GreenIndicator() const;   // child 0 of the green-screen entry
    // Whether `pre` is there; a missing one is logged, naming `who`.
    bool HasScreen(const eng::TemplateRef& pre, const char* who);
    // An instance of `pre` under the scene canvas, or null (logged) when the template is missing.
    eng::Object* OpenScreen(const eng::TemplateRef& pre, const char* who);
    void ColourSlot(int child, const eng::Color& c);
    void ShowTrackingState();
    void ShowGreenIndicator();
    bool HeartFilled() const;
};

}  // namespace qm
