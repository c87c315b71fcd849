// "SceneMR_PS": the segmentation photo scene. Its panel (the template "Prefabs/EventPanelPS") shows the
// cut-outs the cloud service returns over the phone camera's live picture; the world canvas and cursor
// are the flat scene's, the head tracking and the camera picture the mixed-reality scene's.
#include "media/playback/EventPanelPS.h"
#include "online/ComBoScript.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/ContentScene.h"
#include "scenes/EyeRig.h"
#include "shell/CanvasScene.h"

namespace qm::scenes {
namespace {

void BuildSceneMR_PS() {
    eng::Object* root = kit::CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = "MR_PS";
    hub->enableButs = {true, true, true, true, true, true, true, true, true, false};
    root->AddComponent<ComBoScript>();

    eng::Object* panelObj = eng::Resources::Instantiate(eng::Resources::Load("Prefabs/EventPanelPS"), root->transform());
    auto* panel = panelObj->GetComponent<EventPanelPS>();  // child 0
    panel->canSceScr = hub;
    for (int i = 1; i <= 2; ++i)
        if (eng::Object* opener = (i == 1 ? panel->OpenMenuAG : panel->OpenMenuBG).get())
            opener->GetComponent<eng::Button>()->onClick.AddPersistentListener(hub, "OnOpenMenu", i);

    AddStartUp(root, hub, panel->StartTextG.get());
    eng::Object* cam = BuildFlatWorld(hub, panelObj, panel->_EventPanelBut.get(), panel->StartTextG.get(), true);
    AddEyeRig(hub);
    AddCameraBackground(hub, cam);
}

QM_REGISTER_SCENE("SceneMR_PS", 4, &BuildSceneMR_PS);

}  // namespace
}  // namespace qm::scenes
