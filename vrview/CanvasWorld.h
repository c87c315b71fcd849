// The world canvas of a content scene: the world-space root object that carries the world menu when it
// is open, and the input centre of the headset view.
//
// Each frame it decodes the controller button "Fire1": a single click toggles the world menu 0.45 s
// after the release, a double (or triple) click recentres when the camera ray meets nothing or an object
// named "Panel", and a 0.7-s hold with the menu closed recentres while the button is still down. With
// the menu open, presses and releases become "OnRayDown" and "OnRayUp" (with the hit record) on the
// object the camera ray hits; a release that hits nothing counts as a click in empty space. In gaze
// mode three alternating head swings, each within 1 s of the previous, toggle the menu once an album
// folder has been chosen.
//
// The camera ray starts at cameraT and runs along its forward axis, 10000 units, on every layer but 2.
//
// Messages: "MenuWorldOX", "MenuWorldOXInx" (int ScreenSlot), "OnMenuWorldClose",
// "SwitchABScreenForMenuWorld" (int ScreenSlot), "OnCamPoint", "OnVRBoxClick" (bool isDown).
// Timers: "OnCamPoint" (long press), "_OnDoubleClick" (click window), "moveMenuing" (the glide to a new
// slot anchor), "collect" (memory collection after closing).
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Value.h"

namespace eng {
class ScrollRect;
class Transform;
class UiImage;
}  // namespace eng

namespace qm {

class CanvasScene;

class CanvasWorld : public eng::Component {
    QM_COMPONENT(CanvasWorld, eng::Component)
public:
    static void Bind(eng::ClassBinder<CanvasWorld>& b);

    static constexpr float kLongPressSeconds = 0.7f;
    static constexpr float kClickWindowSeconds = 0.45f;
    static constexpr float kGlidePeriodSeconds = 0.025f;
    static constexpr float kGlideRate = 30.f;  // per second of game time
    static constexpr float kCollectDelaySeconds = 0.04f;
    static constexpr float kRayLength = 10000.f;
    static constexpr int kRayLayerMask = -5;  // every layer but 2, the layer rays ignore
    static constexpr float kShakeStep = 2.5f;  // yaw-rate change (rad/s x frame factor) that counts
    static constexpr float kShakeWindowSeconds = 1.f;

    // ---- Fields (scene settings unless noted) ----
    static bool EPanelButToOcc;  // kept for the scenes; nothing reads it
    float PAImagesLoadRange = 4.42f;
    eng::Ref<eng::Object> EventPanelG;  // the playback panel
    eng::Ref<eng::Transform> CursorT;   // the gaze cursor (WorldCursor)
    eng::Ref<CanvasScene> canSceneScr;  // the hub
    eng::Ref<eng::UiImage> _EventPanelBut;  // the panel's tap image; disabled while the button is down
    eng::Ref<eng::Transform> cameraT;       // the tracking object; the camera ray starts here
    eng::TemplateRef MenuWorldPre{"Prefabs/MenuWorld"};
    // Where the world menu hangs its close target: it has a child exactly while a menu exists.
    eng::Ref<eng::Transform> CloseMenuWorldPosT;
    // The open-menu buttons: 0 for the single screen, 1 and 2 for screens A and B (2 may stay empty).
    std::array<eng::Ref<eng::Object>, 3> OpenMenuPanelGs;
    eng::Ref<eng::ScrollRect> ScrollRectCom;  // switched off while the world menu is open; may be empty

    // The current album folder: absolute, ending with "/"; "" until one is chosen. Memory only.
    static std::string NewFolderPath;
    // Folder of the held listing; "1" until the first listing.
    static std::string OldFolderPath;

    // ---- State ----
    eng::Ref<eng::Transform> MenuWorldClone;  // the open world menu, or empty
    float gyrA = 0;              // the current yaw-rate step
    float gyrB = 0;              // the yaw-rate step of the last accepted change
    float Countdown = 1;         // seconds left for the next reversal
    bool isPositive = false;     // direction of the latest accepted change
    bool _isPositive = false;    // direction of the latest counted reversal
    std::uint8_t shakeCount = 0;  // reversals counted
    bool isHited = false;         // the latest release ray with the menu open hit an object
    int clickCount = 0;           // clicks in the current click window
    // The world menu's anchor per ScreenSlot (0 single, 1 A, 2 B).
    std::array<eng::Ref<eng::Transform>, 3> MenuWorldParentTs;

    int menuWorldCloseCount = 0;  // close requests seen (the hub's tests count them)

    // ---- Operations ----
    // The controller button (or the gaze cursor's dwell click) went down (isDown) or up.
    void OnVRBoxClick(bool isDown);
    // Opens the world menu at the slot under the gaze, or closes it unless the last release hit an object.
    void MenuWorldOX();
    // Opens the world menu on ScreenSlot `inx` when none is open.
    void MenuWorldOXInx(int inx);
    // Closes the world menu if one is open.
    void OnMenuWorldClose();
    // Moves the open world menu to the anchor of `toinx`, gliding to it.
    void SwitchABScreenForMenuWorld(int toinx);
    // Recentres the view; in the flat scene the playback panel resets its picture instead.
    void OnCamPoint();

    // ---- Timers ----
    void _OnDoubleClick();
    void moveMenuing();
    void collect();

    void Start() override;
    void Update() override;

private:
    // The camera ray; false (and `hit` reset) on a miss or without cameraT.
    bool CastRay(eng::RaycastHit& hit) const;
    void ShakeTest();
    void SetPanelButEnabled(bool on) const;
    bool PanelButDisabled() const;
    void HideOpenMenuButtons() const;
    void CloseScreenMenu() const;
    // Makes the world menu at the anchor of `slot` and wakes the gaze cursor; false when it cannot.
    bool OpenAt(int slot);
    eng::Transform* Anchor(int slot) const;  // null when unset or out of range
};

}  // namespace qm
