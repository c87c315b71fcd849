// Per-scene start-up on the scene canvas of every content scene, and the app configuration (its
// statics), which every other component reads.
//
// When created: blanks the start text with the language flag off, and, while isInit holds, copies the
// scene-setting fields _url.._wst into the statics of the same names. Its start routine then sets up
// the menu openers and cursors of the chosen control method, shows the finger hint once per
// installation (unknown system language and the locale "English (en)" only), starts the update check
// "HandleUpdate" on the ComBoScript of the same object while isInit holds (and clears it), and finally
// removes the start panel, shows the start text and removes itself.
//
// Keys read: "noButShowMenuOpenMenu_dis", "shakeHeadOpenMenu_dis"; written: "_fingerAniG".
// Template binding: "LoadStartScene".
#pragma once
#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace eng {
class Transform;
}

namespace qm {

class InitSet : public eng::Component {
    QM_COMPONENT(InitSet, eng::Component)
public:
    static void Bind(eng::ClassBinder<InitSet>& b) { b.Method("LoadStartScene", &InitSet::LoadStartScene); }

    // ---- App configuration: process-wide, survives scene loads ----
    // The process-wide start-up steps are still to be done (set again by sign-out).
    static bool isInit;
    // Control method: true = headset controller buttons, false = touch and gaze.
    static bool isVRBoxBut;
    static bool bottomCursor;
    // The head-shake gesture opens the world menu.
    static bool isShakeMenu;
    static std::string url;      // main endpoint of the makers' server
    static std::string urlb;     // second endpoint
    static std::string urlqorv;  // storage base URL
    static std::string urlus;
    static std::string accId;    // cloud access-key pair (SMS, segmentation, object storage)
    static std::string accSecret;
    static std::string wad;      // WeChat app id and secret
    static std::string wst;
    // Distribution channel: the name of the start scene's PlatformTypeSet value.
    static std::string PlatformMark;

    // ---- Scene settings ----
    // Copied into the statics of the same names without the underscore (while isInit holds). The
    // scene fills them from the configuration file (ReadAppConfig); never logged.
    std::string _url, _urlb, _urlqorv, _urlus, _accId, _accSecret, _wad, _wst;
    eng::Ref<eng::Object> StartPanelG;        // shown while the scene starts
    eng::Ref<eng::Object> VRBoxButtonG;       // controller mode only
    eng::Ref<eng::Object> VRBoxButtonShowG;   // optional
    eng::Ref<eng::Object> bottomcursorG;
    eng::Ref<eng::Object> bottomcursorShowG;  // optional
    std::array<eng::Ref<eng::Object>, 3> OpenMenuGs;  // open the menu without a button
    eng::Ref<eng::Transform> StartTextT;      // carries a Text; the finger hint goes under it

    // Fills the eight configuration fields from the configuration file's keys "url", "urlb",
    // "urlqorv", "urlus", "accId", "accSecret", "wad", "wst" (missing keys read as empty).
    void ReadAppConfig();

    void LoadStartScene();

    void Awake() override;
    void Start() override;

private:
    eng::Routine StartRoutine();
};

}  // namespace qm
