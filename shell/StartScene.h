// The start component of "StartScene". Its start routine waits for localisation, sets the language flag,
// the channel, the screen brightness and the frame-rate target, then LoadScene: on the first run (no
// "operationmethod") it shows the control-method panel, otherwise it sets the control flags and loads
// "SceneGeneral" 0.05 s later. The back key, twice within 2 s, quits; the start scene has no hub, so
// the panel does not stop it.
//
// Messages: "LoadScene" (from the control-method panel and the privacy panel). Timers: "LoadScene2",
// "Quit2".
#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "shell/PlatformTypeSet.h"

namespace qm {

class StartScene : public eng::Component {
    QM_COMPONENT(StartScene, eng::Component)
public:
    static void Bind(eng::ClassBinder<StartScene>& b) {
        b.Method("LoadScene", &StartScene::LoadScene);
        b.Method("LoadScene2", &StartScene::LoadScene2);
        b.Method("Quit2", &StartScene::Quit2);
    }

    // The language flag: the UI language is Simplified Chinese, so the Chinese texts of code and
    // templates show as they are. Set by the start routine on every visit of the start scene.
    static bool isSelectLanCN;

    // Scene setting: the channel component of the start scene.
    eng::Ref<PlatformTypeSet> platformTypeSet;
    // 1 while a first back press waits for the second.
    std::uint8_t quitCount = 0;

    void LoadScene();
    // Loads "SceneGeneral".
    void LoadScene2();
    // Ends the back-key window.
    void Quit2() { quitCount = 0; }

    void Start() override;
    void Update() override;

private:
    eng::Routine StartRoutine();
};

}  // namespace qm
