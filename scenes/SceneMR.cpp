// "SceneMR": the flat scene over the phone camera's live picture. The flat panel, its world canvas and
// cursor are the flat scene's, the head tracking the 3D scenes' (a recentre places the world canvas and
// leaves the surroundings alone); the menus offer the green screen (entry 9), which
// keys the picture's green out so the camera picture shows through. The camera picture lies on a
// world canvas that travels with the camera, beyond everything else the camera sees:
//
//   Main Camera ─ CameraBackground (world canvas, drawn first) ─ PreviewPanel (raw image, aspect fitter)
#include "media/playback/EventPanel.h"
#include "media/scenes/MiniCamCustom.h"
#include "online/ComBoScript.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/ContentScene.h"
#include "scenes/EyeRig.h"
#include "shell/CanvasScene.h"

namespace qm::scenes {

MiniCamCustom* AddCameraBackground(CanvasScene* hub, eng::Object* cameraObj) {
    // Far enough to lie behind the world canvas (10) and the media; sized to fill the 60° view.
    constexpr float kDistance = 50;
    constexpr float kScale = 2 * kDistance * 0.57735f / 1080;  // tan 30° covers half the view's height
    eng::Object* canvasObj = eng::Object::CreateUI("CameraBackground", cameraObj);
    auto* canvas = canvasObj->AddComponent<eng::Canvas>();
    canvas->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    canvas->sortingOrder = -100;  // under every other world canvas
    canvasObj->rectTransform()->SetSizeDelta({1920, 1080});
    canvasObj->transform()->SetLocalPosition({0, 0, kDistance});
    canvasObj->transform()->SetLocalScale({kScale, kScale, kScale});

    eng::Object* preview = eng::Object::CreateUI("PreviewPanel", canvasObj);
    kit::Stretch(preview);
    auto* image = preview->AddComponent<eng::RawImage>();
    image->raycastTarget = false;
    image->color = eng::Color(0, 0, 0, 1);  // black until the camera runs
    auto* fitter = preview->AddComponent<eng::AspectRatioFitter>();
    fitter->aspectMode = eng::AspectRatioFitter::AspectMode::EnvelopeParent;
    fitter->SetAspectRatio(16.f / 9.f);

    auto* cam = eng::Object::Create("MiniCamCustom")->AddComponent<MiniCamCustom>();
    cam->cSceneScr = hub;
    cam->PreviewPanel = image;
    cam->previewAspectFitter = fitter;
    hub->mcc = cam;
    return cam;
}

namespace {

void BuildSceneMR() {
    eng::Object* root = kit::CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = "MR";
    hub->enableButs = {true, true, true, true, true, true, true, true, true, true};  // 9: the green screen
    root->AddComponent<ComBoScript>();

    EventPanel* panel = BuildFlatPanel(root, hub);  // child 0
    AddStartUp(root, hub, panel->StartTextG.get());
    eng::Object* cam = BuildFlatWorld(hub, panel->gameObject(), panel->_EventPanelBut.get(), panel->StartTextG.get(), true);
    AddEyeRig(hub);
    AddCameraBackground(hub, cam);
}

QM_REGISTER_SCENE("SceneMR", 3, &BuildSceneMR);

}  // namespace
}  // namespace qm::scenes
