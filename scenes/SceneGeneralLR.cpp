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
#include <string>

#include "media/library/NextPathScr.h"
#include "media/playback/EventPanel3D.h"
#include "online/ComBoScript.h"
#include "online/gyroscope_Y.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/TemplateText.h"
#include "scenes/ContentScene.h"
#include "scenes/EyeRig.h"
#include "scenes/SceneParts.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VrModeController2.h"
#include "vrview/calibration.h"
#include "vrview/gyroscope3D.h"
#include "vrview/gyroscope_2.h"

namespace qm::scenes {
namespace {

constexpr float kCanvasDistance = 10;  // the world canvas in front of the eyes
constexpr float kEyeOffset = 0.032f;   // half the eye separation, world units

eng::Camera* EyeCamera(const std::string& name, eng::Object* parent, float x, float rectX) {
    eng::Object* eye = eng::Object::Create(name, parent);
    eye->transform()->SetLocalPosition({x, 0, 0});
    auto* cam = eye->AddComponent<eng::Camera>();
    cam->rect = eng::Rect(rectX, 0, 0.5f, 1);
    return cam;
}

void BuildRig(CanvasScene* hub) {
    eng::Object* tracking = eng::Object::Create("Gyroscope");
    auto* g3d = tracking->AddComponent<gyroscope3D>();
    hub->gyroscopeG = tracking;

    eng::Object* camObj = eng::Object::Create("Main Camera", tracking);
    camObj->SetTag("MainCamera");
    auto* mainCam = camObj->AddComponent<eng::Camera>();
    mainCam->depth = -1;  // under the eye views
    hub->camL = EyeCamera("LeftEye", camObj, -kEyeOffset, 0);
    hub->camR = EyeCamera("RightEye", camObj, kEyeOffset, 0.5f);

    eng::Object* ray = eng::Object::Create("CameraRay", camObj);
    ray->transform()->SetLocalPosition({0, 0, kCanvasDistance});
    hub->CameraRayT = ray->transform();

    // The countdown, in view in front of the eyes.
    eng::Object* calCanvas = eng::Object::CreateUI("CalibrationCanvas", camObj);
    calCanvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    calCanvas->rectTransform()->SetSizeDelta({1920, 1080});
    calCanvas->transform()->SetLocalPosition({0, 0, 8});
    calCanvas->transform()->SetLocalScale({0.005f, 0.005f, 0.005f});
    eng::Object* cal = Box("Calibration", calCanvas, {400, 400});
    auto* countdown = cal->AddComponent<calibration>();
    eng::Object* count = Box("Count", cal, {400, 400});
    auto* countText = count->AddComponent<eng::Text>();
    countText->fontSize = 200;
    countText->alignment = eng::TextAnchor::MiddleCenter;
    countText->raycastTarget = false;
    countdown->_text = countText;
    g3d->calibrationG = cal;

    eng::Object* dir = eng::Object::Create("ScreenDirection", tracking);
    dir->transform()->SetLocalPosition({0, 0, kCanvasDistance});
    g3d->ScreenDirectionT = dir->transform();

    eng::Object* viewer = eng::Object::Create("XRViewer");
    auto* g2 = viewer->AddComponent<gyroscope_2>();
    g2->CameraT = tracking->transform();
    viewer->AddComponent<eng::XRPoseDriver>();
    viewer->SetActive(false);
    g3d->XRViewerG = viewer;

    g3d->SceneBoxT = eng::Object::Create("SceneBox")->transform();

    eng::Object* world = eng::Object::CreateUI("CanvasWorld");
    world->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    world->rectTransform()->SetSizeDelta({1920, 1080});
    world->transform()->SetLocalPosition({0, 0, kCanvasDistance});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    hub->canWorldScr = world->AddComponent<CanvasWorld>();
    g3d->CanvasWorldT = world->transform();

    AddSlotAnchors(world, hub);

    eng::Object::Create("VrModeController")->AddComponent<VrModeController2>();
}

void BuildPanel(eng::Object* root, CanvasScene* hub) {
    eng::Object* panelObj = eng::Object::CreateUI("EventPanel", root);
    Stretch(panelObj);
    // Child 0 of the panel: the next/previous keeper and the usage report.
    eng::Object* keeper = eng::Object::CreateUI("NextPath", panelObj);
    keeper->AddComponent<NextPathScr>();
    keeper->AddComponent<gyroscope_Y>();
    auto* panel = panelObj->AddComponent<EventPanel3D>();
    panel->canSceScr = hub;
    panel->CanvasCameraT = root->transform();
}


void BuildSceneGeneralLR() {
    eng::Object* root = CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = "GeneralLR";
    hub->enableButs = {true, true, true, true, true, true, true, true, true, false};
    root->AddComponent<ComBoScript>();

    BuildPanel(root, hub);  // child 0
    AddStartUp(root, hub);
    BuildRig(hub);
    AddEyeRig(hub, {.camL = hub->camL.get(), .camR = hub->camR.get(), .distortion = true});
}

QM_REGISTER_SCENE("SceneGeneralLR", 2, &BuildSceneGeneralLR);

}  // namespace
}  // namespace qm::scenes
