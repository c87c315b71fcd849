/*
 * Turns the scene's settings into process-wide state and brings a scene's start-up objects into
 * line with it. Awake fills the statics from the instance fields while isInit holds; the routine
 * begun by Start then prunes the scene by isVRBoxBut and bottomCursor, clears isInit and destroys
 * the component. The statics outlive the component, so a later scene reads the values left by an
 * earlier one.
 */
#include "shell/InitSet.h"

#include "online/ComBoScript.h"
#include "platform/device/Application.h"
#include "platform/engine/AppConfig.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/Text.h"
#include "shell/StartScene.h"

namespace qm {

bool InitSet::isInit = true;
bool InitSet::isVRBoxBut = false;
bool InitSet::bottomCursor = false;
bool InitSet::isShakeMenu = true;
std::string InitSet::url;
std::string InitSet::urlb;
std::string InitSet::urlqorv;
std::string InitSet::urlus;
std::string InitSet::accId;
std::string InitSet::accSecret;
std::string InitSet::wad;
std::string InitSet::wst;
std::string InitSet::PlatformMark = "web";

namespace {

// Puts the statics back to the values they are defined with above. The two lists must agree: a
// static added above without a line here keeps its old value through a reset.
const bool kReset = eng::Statics::Register([] {
    InitSet::isInit = true;
    InitSet::isVRBoxBut = false;
    InitSet::bottomCursor = false;
    InitSet::isShakeMenu = true;
    // PlatformMark is left out of the loop because its starting value is "web", not an empty
    // string.
    for (std::string* s : {&InitSet::url, &InitSet::urlb, &InitSet::urlqorv, &InitSet::urlus, &InitSet::accId,
                           &InitSet::accSecret, &InitSet::wad, &InitSet::wst})
        s->clear();
    InitSet::PlatformMark = "web";
});

void DestroyIfSet(const eng::Ref<eng::Object>& g) {
    if (g) eng::Destroy(g.get());
}

}  // namespace

// Fills only the instance fields. Awake carries them into the statics, so a call made after Awake
// leaves the statics as they were.
void InitSet::ReadAppConfig() {
    _url = eng::AppConfig::GetString("url");
    _urlb = eng::AppConfig::GetString("urlb");
    _urlqorv = eng::AppConfig::GetString("urlqorv");
    _urlus = eng::AppConfig::GetString("urlus");
    _accId = eng::AppConfig::GetString("accId");
    _accSecret = eng::AppConfig::GetString("accSecret");
    _wad = eng::AppConfig::GetString("wad");
    _wst = eng::AppConfig::GetString("wst");
}

void InitSet::LoadStartScene() { eng::SceneManager::LoadScene("StartScene"); }

void InitSet::Awake() {
    if (!StartScene::isSelectLanCN && StartTextT)
        if (auto* text = StartTextT->gameObject()->GetComponent<eng::Text>()) text->text.clear();
    // Once per process (and again after a sign-out): the scene's settings become the app's.
    if (isInit) {
        url = _url;
        urlb = _urlb;
        urlqorv = _urlqorv;
        urlus = _urlus;
        accId = _accId;
        accSecret = _accSecret;
        wad = _wad;
        wst = _wst;
    }
}

void InitSet::Start() { StartCoroutine(StartRoutine()); }

eng::Routine InitSet::StartRoutine() {
    // Menu openers of the chosen control method.
    if (isVRBoxBut) {
        // In controller mode the openers go and the two VRBox buttons stay as the scene made them;
        // the other branch does the reverse.
        for (auto& g : OpenMenuGs) DestroyIfSet(g);
    } else {
        DestroyIfSet(VRBoxButtonG);
        DestroyIfSet(VRBoxButtonShowG);
        // Only the presence of the key counts: stored with the value 0, it still removes the
        // openers.
        bool hideOpeners = eng::Prefs::HasKey("noButShowMenuOpenMenu_dis");
        for (auto& g : OpenMenuGs) {
            if (!g) continue;
            if (hideOpeners) eng::Destroy(g.get());
            else g->SetActive(true);
        }
    }
    if (!bottomCursor) {
        DestroyIfSet(bottomcursorG);
        DestroyIfSet(bottomcursorShowG);
    }
    isShakeMenu = !eng::Prefs::HasKey("shakeHeadOpenMenu_dis");

    // The finger hint: only where the phone names no language and the app fell back to English.
    if (eng::Application::systemLanguage() == eng::SystemLanguage::Unknown &&
        eng::LocalizationSettings::SelectedLocale().ToString() == "English (en)" &&
        !eng::Prefs::HasKey("_fingerAniG")) {
        // Stored before the hint is made, so a later start skips the hint even if creating it
        // failed.
        eng::Prefs::SetInt("_fingerAniG", 1);
        eng::Resources::Instantiate(eng::Resources::Load("Prefabs/zFingerAni"), StartTextT.live());
    }

    if (isInit) {
        co_await eng::WaitForSeconds(0.02f);
        co_await eng::WaitForEndOfFrame();
        // Cleared only after the short wait and the end of the frame, so code that reads isInit
        // during the scene's first frame still sees true.
        isInit = false;
        co_await eng::WaitForSeconds(0.05f);
        // The routine is started on the ComBoScript, not on this component, which destroys itself
        // a moment later.
        if (ComBoScript* cbs = gameObject()->GetComponent<ComBoScript>())
            cbs->StartCoroutine("HandleUpdate");
        else
            eng::Log::Warning("ddd InitSet: no ComBoScript on " + gameObject()->name() + "; no update check");
    }
    co_await eng::WaitForSeconds(0.02f);

    DestroyIfSet(StartPanelG);
    if (StartTextT) StartTextT->gameObject()->SetActive(true);
    // Removes this component only; the object and its other components stay.
    eng::Destroy(this);
}

}  // namespace qm
