// The hub of a content scene, on the screen-space root object "CanvasScene" (whose child 0 is the
// playback panel). It keeps the open-panel stack and the back key with its double-press exit, makes the
// prompt dialogs and the back-key toast, shows the loading and error overlays over the current screen
// slot, switches scenes, opens the screen menu, relays re-centre and head-tracking commands, picks the
// screen slot under the gaze and makes the identity text the online services send. It also places the
// two eye viewports and the lens marks from the lens separation, restored per scene family when the
// scene starts, and opens the lens and colour panels.
//
// Components find the hub with CanvasScene::Of: the CanvasScene of the root of their own hierarchy;
// world-space panels reach it through the world canvas at their root, and a few components that lie
// outside the scene canvas look it up by the object's name.
//
// Messages: "OnQuit", "OnLoadScenes" (string scene name), "OnCamPoint" (bool isLockRotateX),
// "OnGyrPause" (bool isPause), "OnAdjustLens" (float), "OnOpenMenu" (int ScreenSlot),
// "OnPromptMsgButton" (string), "SetCurrScreenForWorld", "OnOpenAdjustLens", "OnOpenColorAdjust".
// Timer: "Quit2". Routines: "OnLoadScenes2", and the start placement of the eye viewports.
//
// Stack protocol: an overlay calls ObjsManage(true, itself) when it opens (or its opener does), answers
// "OnClose", and leaves the stack before it is destroyed or hidden, through its PanelClose.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace eng {
class Button;
class Camera;
class RectTransform;
class Transform;
}  // namespace eng

namespace qm {

class CanvasWorld;
class Menu;
class MiniCamCustom;

class CanvasScene : public eng::Component {
    QM_COMPONENT(CanvasScene, eng::Component)
public:
    static void Bind(eng::ClassBinder<CanvasScene>& b);

    CanvasScene();

    // ---- Fields (scene settings unless noted) ----
    // Optional buttons the menus offer; made as 8 x false, the scene may set more (the menus read up to
    // entry 9).
    std::vector<bool> enableButs;
    std::string SceneName;                    // short name: the scene is "Scene" + SceneName
    eng::Ref<eng::Object> LoadingVoideoClone;  // non-empty exactly while the loading overlay is shown
    eng::TemplateRef LoadingVoideoPre{"Prefabs/LoadingVoide"};  // child 0: view part, with a text at its child 0
    eng::Ref<eng::Object> redDotG;            // new-feature badge of the menu button
    eng::Ref<CanvasWorld> canWorldScr;
    // One anchor in the view per ScreenSlot; made with 3 empty slots.
    std::vector<eng::Ref<eng::Transform>> MenuWorldParentTs;
    eng::Ref<eng::Object> LoadingVoideoCameraClone;  // the overlay's view part, under the slot anchor
    eng::Ref<eng::Object> FormatErrorClone;          // the error overlay, or empty
    std::vector<eng::Ref<eng::Object>> tmpObjs;      // the open-panel stack, top last; duplicates allowed
    std::uint8_t quitCount = 0;                      // 1 while a first back press waits for the second
    eng::Ref<eng::Transform> ABPosLRT;       // border A|B side by side; its local x is read
    eng::Ref<eng::Transform> ABPosUDT;       // border A/B top and bottom; its local y is read
    eng::Ref<eng::Transform> CameraRayPosT;  // in the border markers' frame; moved to CameraRayT
    eng::Ref<eng::Transform> CameraRayT;     // moves with the view; its world position is read
    eng::TemplateRef PromptMsgButtonPre{"Prefabs/PromptMsgButton"};
    eng::TemplateRef PromptMsgButton2Pre{"Prefabs/PromptMsgButton2"};
    eng::Ref<eng::Object> ShowingMsgClone;   // latest one-button prompt
    eng::Ref<eng::Object> ShowingMsgClone2;  // latest two-button prompt
    eng::Ref<Menu> menuScrClone;             // the newest screen menu
    eng::TemplateRef MenuButsPre{"Prefabs/MenuButs"};
    eng::Ref<MiniCamCustom> mcc;       // mixed-reality scenes only
    eng::Ref<eng::Object> gyroscopeG;  // carries gyroscope3D (3D scenes) or gyroscope (flat scene)
    bool isGyroscopeOn = true;         // set by OnGyroscopeSwitch

    // Eye viewports and lens separation.
    eng::Ref<eng::Transform> LensControlT;  // parent of the two markers; its scale is the lens scale
    // The markers: their anchored x sets the lens distance.
    eng::Ref<eng::RectTransform> LensRecControlL, LensRecControlR;
    eng::Ref<eng::RectTransform> LensRecL, LensRecR;    // the visible marks, moved onto the markers
    eng::Ref<eng::RectTransform> LensLMask, LensRMask;  // each made half as wide as the hub's rect
    float AdjustLensV = 1;       // the lens separation in effect
    float adjProportion = 1100;  // anchored x of the markers at separation 1, in the markers' units
    eng::Ref<eng::Camera> camL, camR;  // the eye cameras, each with a ColorAdjustEffect
    eng::Vector2 screenRect;           // screen size in pixels, taken when the scene starts
    eng::Vector2 centerpoint;          // half of screenRect

    // Keys of the saved lens separation: the scene "GeneralLR" keeps its own.
    static constexpr const char* kAdjustLensKey = "_AdjustLensV";
    static constexpr const char* kAdjustLensKeyGeneralLR = "_AdjustLensVSceneGeneralLR";
    static const char* AdjustLensKey(bool isGeneralLR) {
        return isGeneralLR ? kAdjustLensKeyGeneralLR : kAdjustLensKey;
    }

    // How a component reaches the hub.
    enum class Reach {
        Root,   // the CanvasScene of the root of its own hierarchy (screen-space panels, dialogs, menus)
        World,  // as Root, or else through the world canvas at its root (world-space panels)
        Named,  // the CanvasScene of the object named "CanvasScene", wherever the component lies
    };
    // The hub for `c`; null when nothing leads to one (with Root and World, also when c is null). Looked
    // up at each call: a component that keeps the hub keeps a handle, which resolves to null once the
    // hub is gone.
    static CanvasScene* Of(const eng::Component* c, Reach reach = Reach::Root);

    // ---- Operations ----
    // isOpen: push `g` (no duplicate test). Otherwise remove its first occurrence; one not on the stack
    // is logged.
    void ObjsManage(bool isOpen, eng::Object* g);
    // Whether `g` is on the open-panel stack.
    bool IsOnStack(const eng::Object* g) const;
    // Off the stack if `g` is on it (its first occurrence): what a close that may run twice calls.
    void LeaveStack(eng::Object* g);
    // One-button prompt with message `str`.
    void OnPromptMsgButton(std::string str);
    // Two-button prompt; returns its action button (null when the template is missing) so the caller
    // can attach its action.
    eng::Button* OnPromptMsgButton2(std::string str, std::string butStr, std::string butStr2);
    // Shows (isShow) or hides the loading overlay; a hide with isError replaces it by the error overlay
    // showing `msg` (or the template's own text when `msg` is empty).
    void LoadingVoideoShow(bool isShow, bool isError, std::string msg);
    // Sets the current ScreenSlot to the screen under the gaze (double layouts only).
    void SetCurrScreenForWorld();
    // isGet: the head-tracking state. Otherwise toggles it while the current slot shows a file and
    // returns the new state.
    bool OnGyroscopeSwitch(bool isGet);
    std::vector<bool> getEnableButs() const { return enableButs; }
    // Always false; the usage report sends only then.
    bool getObjs() const { return false; }
    // Base64 of "account,deviceId" (ishandls) or "account,sn,deviceId,deviceName".
    std::string pnname(bool ishandls, std::string sn) const;

    // ---- Handlers ----
    void OnQuit();   // the back key
    void Quit2();    // ends the double-press window
    void OnLoadScenes(std::string str);
    eng::Routine OnLoadScenes2(std::string str);
    void OnCamPoint(bool isLockRotateX);
    void OnGyrPause(bool isPause);
    // Places the eye viewports and the lens marks for separation `v`, capped to what the screen holds
    // (half its width over its height). Above 1 the squares keep the full height and follow the markers;
    // at 1 or less they shrink and meet at the screen centre.
    void OnAdjustLens(float v);
    void OnOpenMenu(int inx);
    // The lens panel and the colour panel, on the open-panel stack.
    void OnOpenAdjustLens();
    void OnOpenColorAdjust();

    void Awake() override;
    void Start() override;

private:
    eng::Routine Start2();               // the start placement of the eye viewports
    eng::Object* Panel() const;          // child 0, the playback panel
    eng::Transform* SlotAnchor() const;  // anchor of the current slot, or null
};

// A panel's one way out, kept by the panel in place of flags of its own. The panel states its rule
// with it: which receiver it covers (child 0 of the scene canvas, the world canvas's EventPanelG, or a
// picker's receiveObject), whether it leaves the hub's stack, and when. Each step runs once however
// often it is asked: a close that runs again (button and back key, close then destroy) does nothing.
class PanelClose {
public:
    // "OnSysUIShow" true to `receiver` (null: nothing), which the cover lift answers.
    void Cover(eng::Object* receiver);
    // Whether a cover was put and is not lifted yet.
    bool covering() const { return covered_ && !lifted_; }

    // Marks the panel closed: true the first time only, so the caller goes on with its own close once.
    bool Close();
    bool closed() const { return closed_; }
    // Off `hub`'s stack if `panel` is on it, once (with a null hub nothing is spent: it may be asked again).
    void Leave(CanvasScene* hub, eng::Object* panel);
    // "OnSysUIShow" false, once: to the covered receiver, or, for a cover another component put, to
    // `receiver`.
    void Lift();
    void Lift(eng::Object* receiver);
    // The usual close: Close, Leave and Lift; false when the panel had already closed.
    bool CloseAll(CanvasScene* hub, eng::Object* panel);

private:
    eng::Ref<eng::Object> receiver_;
    bool covered_ = false;
    bool lifted_ = false;
    bool left_ = false;
    bool closed_ = false;
};

}  // namespace qm
