/*
 * Applies the app-wide settings step by step in a coroutine, then loads the next scene or asks for
 * the control method. StartRoutine waits for localisation before reading the locale, because
 * isSelectLanCN comes from it and LoadScene depends on the flag. LoadScene is also entered by
 * message, so it decides from the saved preference alone. Update handles the back key
 * independently of that sequence.
 */
#include "shell/StartScene.h"

#include "platform/device/Application.h"
#include "platform/device/Input.h"
#include "platform/device/Screen.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Statics.h"
#include "platform/engine/Transform.h"
#include "platform/l10n/LocalizationSettings.h"
#include "platform/ui/Text.h"
#include "shell/InitSet.h"

namespace qm {

bool StartScene::isSelectLanCN = false;

namespace {
const bool kReset = eng::Statics::Register([] { StartScene::isSelectLanCN = false; });
}

void StartScene::Start() { StartCoroutine(StartRoutine()); }

eng::Routine StartScene::StartRoutine() {
    co_await eng::WaitForSeconds(0.1f);
    co_await eng::WaitForEndOfFrame();
    std::shared_ptr<eng::AsyncOperation> init = eng::LocalizationSettings::InitializationOperation();
    if (init) co_await eng::WaitFor(init);

    eng::Screen::SetSleepTimeout(eng::SleepTimeout::NeverSleep);
    // The whole name must match: any other locale, Traditional Chinese included, leaves the flag
    // false.
    isSelectLanCN = eng::LocalizationSettings::SelectedLocale().ToString() == "Chinese (Simplified) (zh-CN)";

    // A component assigned in the scene wins; the one on this object is the fallback. With
    // neither, PlatformMark keeps its value.
    if (!platformTypeSet) platformTypeSet = gameObject()->GetComponent<PlatformTypeSet>();
    if (platformTypeSet) InitSet::PlatformMark = PlatformTypeSet::PlatformTypeName(platformTypeSet->SetPF);
    else eng::Log::Warning("ddd StartScene: no PlatformTypeSet; the channel stays " + InitSet::PlatformMark);
    co_await eng::WaitForSeconds(0.02f);

    eng::Screen::SetBrightness(eng::Prefs::GetFloat("Screenbrightness", 0.5f));
    co_await eng::WaitForSeconds(0.02f);

    eng::Application::SetTargetFrameRate(100);
    co_await eng::WaitForSeconds(0.1f);

    LoadScene();
}

void StartScene::LoadScene() {
    if (eng::Prefs::HasKey("operationmethod")) {
        // Only a stored 2 turns isVRBoxBut on. For bottomCursor the key's presence counts,
        // whatever its value.
        InitSet::isVRBoxBut = eng::Prefs::GetInt("operationmethod") == 2;
        InitSet::bottomCursor = eng::Prefs::HasKey("bottomcursor");
        Invoke("LoadScene2", 0.05f);
        return;
    }
    // First run: ask for the control method.
    eng::Object* panel = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/OperateSetting"), transform());
    if (panel && !isSelectLanCN) {
        // No Chinese may show; the template's own text keys fill the texts once the table arrives.
        for (eng::Text* t : panel->GetComponentsInChildren<eng::Text>(true)) t->text.clear();
    }
}

void StartScene::LoadScene2() { eng::SceneManager::LoadScene("SceneGeneral"); }

void StartScene::Update() {
    if (!eng::Input::GetKeyUp(eng::KeyCode::Escape)) return;
    // Restarts the 2 s window, so an older timer cannot end it early. After a press at 0 s, one at
    // 1.5 s quits, while one at 2.5 s finds quitCount back at 0 and counts as a first press.
    CancelInvoke("Quit2");
    Invoke("Quit2", 2.f);
    if (quitCount == 1) {
        eng::Application::Quit();
        eng::Log::Info("已退出软件");
        return;
    }
    quitCount = 1;
    eng::Object* toast = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/PromptBlackBox"), transform());
    if (!toast) return;
    if (eng::Object* line = toast->child(0))
        if (auto* text = line->GetComponent<eng::Text>()) text->text = "再按一次返回键退出";
    eng::Destroy(toast, 3.f);
}

}  // namespace qm
