// "SceneGeneralLR": the stereo viewing scene, split into the two eye views of a phone viewer. Its
// screen-space root "CanvasScene" carries the hub, the per-scene start-up and the update check; child 0
// is the stereo playback panel. The camera rig is that of every 3D scene:
//
//   Gyroscope (tracking object: gyroscope3D; the type-1/3 drivers are added here, the type-2 driver
//   │          turns it toward XRViewer)
//   ├ Main Camera ─ LeftEye, RightEye (the eye cameras), CameraRay (gaze point), CalibrationCanvas
//   │               (the countdown; the calibration prompt is made beside it)
//   └ ScreenDirection (where the world canvas goes on a recentre)
//   XRViewer (inactive: gyroscope_2, its pose driven by the XR facility)
//   SceneBox (the surroundings), CanvasWorld (the world canvas with the slot anchors and gaze markers),
//   VrModeController (starts or stops the XR facility)
#include <algorithm>

#include "media/playback/EventPanel3D.h"
#include "online/ComBoScript.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/render/Camera.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/EyeRig.h"
#include "scenes/ViewScene.h"
#include "shell/CanvasScene.h"

namespace qm::scenes {
namespace {

// Screen-space texts across the middle would lie over both eye images and over the in-view menu: the
// start hint's texts go to the strips above and below the eyes. The hint's tap area stays centred.
void PlaceStartTextsOutsideTheEyes(eng::Object* startHint) {
    if (!startHint) return;
    const struct {
        const char* name;
        float y;
    } places[] = {{"StartText", 465}, {"Hint", -460}};
    for (const auto& p : places)
        for (eng::Transform* t : startHint->transform()->children()) {
            if (t->gameObject()->name() != p.name) continue;
            t->gameObject()->rectTransform()->SetAnchoredPosition({0, p.y});
            // One line in the strip, in the longest translation too.
            if (auto* text = t->gameObject()->GetComponent<eng::Text>()) text->fontSize = std::min(text->fontSize, Style::Get().fontLarge);
        }
}

void BuildSceneGeneralLR() {
    eng::Object* root = kit::CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = "GeneralLR";
    hub->enableButs = {true, true, true, true, true, true, true, true, true, false};
    root->AddComponent<ComBoScript>();

    EventPanel3D* panel = BuildMeshPanel(root, hub, true);  // child 0
    AddStartUp(root, hub, panel->StartTextG.get());
    PlaceStartTextsOutsideTheEyes(panel->StartTextG.get());
    BuildViewRig(hub);
    AddEyeRig(hub, {.camL = hub->camL.get(), .camR = hub->camR.get(), .distortion = true});
    panel->worldCamera = hub->camL;
    AddViewInput(hub, panel);
}

QM_REGISTER_SCENE("SceneGeneralLR", 2, &BuildSceneGeneralLR);

}  // namespace
}  // namespace qm::scenes
