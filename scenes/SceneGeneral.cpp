// "SceneGeneral": the flat viewing scene. Its screen-space root "CanvasScene" carries the hub, the
// per-scene start-up and the update check; child 0 is the flat playback panel with three screen slots
// (single, A, B). The world canvas holds the slot anchors and the gaze markers.
#include "media/playback/EventPanel.h"
#include "media/playback/_EventPanel.h"
#include "online/ComBoScript.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/media/DisplayUGUI.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaKeyShader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/EyeRig.h"
#include "scenes/ContentScene.h"
#include "scenes/GazeCursor.h"
#include "scenes/ViewScene.h"
#include "scenes/WorldInput.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VrModeController2.h"
#include "vrview/gyroscope.h"
#include "vrview/gyroscope3D.h"

namespace qm::scenes {
namespace {

constexpr float kScreenH = 1000;  // the single screen's height: the shorter side of a file fits it

struct Slot {
    eng::DisplayUGUI* display;
    eng::VideoPlayer* player;
};

// One screen slot: the video display, and on a child the player with its picture image.
Slot MakeSlot(int i, eng::Object* parent, eng::Vector2 size, eng::Vector2 pos, bool emptyHint) {
    eng::Object* screen = kit::Element("Screen" + std::to_string(i), parent, pos, size);
    auto* display = screen->AddComponent<eng::DisplayUGUI>();
    display->raycastTarget = false;
    eng::Object* playerObj = eng::Object::CreateUI("MediaPlayer" + std::to_string(i), screen);
    kit::Stretch(playerObj);
    auto* picture = playerObj->AddComponent<eng::RawImage>();
    picture->raycastTarget = false;
    picture->SetEnabled(false);
    auto* player = playerObj->AddComponent<eng::VideoPlayer>();
    display->mediaPlayer = player;
    if (emptyHint)
        kit::Label("EmptyHint", playerObj, i == 1 ? "双击选择A屏媒体" : "双击选择B屏媒体", {0, 0}, {600, 120}, Style::Get().fontHeading);
    return {display, player};
}

void BuildSceneGeneral() {
    eng::Object* root = kit::CanvasRoot("CanvasScene");
    auto* hub = root->AddComponent<CanvasScene>();
    hub->SceneName = "General";
    // The optional buttons of the menus; entry 9, the green screen, belongs to the mixed-reality scenes.
    hub->enableButs = {true, true, true, true, true, true, true, true, true, false};
    root->AddComponent<ComBoScript>();

    EventPanel* panel = BuildFlatPanel(root, hub);  // child 0
    AddStartUp(root, hub, panel->StartTextG.get());
    BuildFlatWorld(hub, panel->gameObject(), panel->_EventPanelBut.get(), panel->StartTextG.get());
    AddEyeRig(hub);
}

QM_REGISTER_SCENE("SceneGeneral", 1, &BuildSceneGeneral);

}  // namespace

eng::Object* BuildFlatWorld(CanvasScene* hub, eng::Object* panel, eng::UiImage* tapImage, eng::Object* startTextG,
                            bool mixedReality) {
    // Mixed reality turns the camera with the head (the camera picture travels with it); the flat scene
    // pans its media instead.
    gyroscope3D* g3d = mixedReality ? AddTrackingObject(hub) : nullptr;
    eng::Object* cam = eng::Object::Create("Main Camera", g3d ? g3d->gameObject() : nullptr);
    cam->AddComponent<eng::Camera>();

    eng::Object* world = eng::Object::CreateUI("CanvasWorld");
    world->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    world->rectTransform()->SetSizeDelta({1920, 1080});
    world->transform()->SetLocalPosition({0, 0, 10});
    world->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    world->AddComponent<CanvasWorld>();  // its settings come with the world input below

    AddSlotAnchors(world, hub);
    // A point straight ahead of the camera, on the world canvas.
    eng::Object* ray = eng::Object::Create("CameraRay", cam);
    ray->transform()->SetLocalPosition({0, 0, 10});
    hub->CameraRayT = ray->transform();

    if (g3d) {
        AddTrackingParts(g3d, cam);
        g3d->isMRScene = true;
        g3d->CanvasWorldT = world->transform();
    } else {
        eng::Object* gyro = eng::Object::Create("gyroscope");
        gyro->AddComponent<gyroscope>();
        hub->gyroscopeG = gyro;
    }

    // The headset button, the head shake and the gaze openers of the world menu; the gaze cursor.
    WorldInputSetup ws;
    ws.world = world;
    ws.hub = hub;
    ws.panel = panel;
    ws.eventPanelBut = tapImage;
    ws.cameraT = cam->transform();
    ws.startTextG = startTextG;
    ws.canvasDistance = 10;
    WorldInput wi = AddWorldInput(ws);
    AddGazeCursor(cam->transform(), wi.canvas);

    // The flat scene does not use the XR head tracking (coming back here stops it); mixed reality does.
    eng::Object::Create("VrModeController")->AddComponent<VrModeController2>()->isGoogleVR = mixedReality;
    return cam;
}

EventPanel* BuildFlatPanel(eng::Object* root, CanvasScene* hub) {
    eng::Object* panelObj = AddPanelObject(root);
    auto* panel = panelObj->AddComponent<EventPanel>();
    SetPanelBase(panel, root, hub);
    panel->ChromaKeyMat = eng::ChromaKeyShader::CreateMaterial();
    AddTapImage(panelObj, panel)->AddComponent<_EventPanel>()->ep = panel;

    eng::Object* single = kit::Element("SingleScreen", panelObj, {0, 0}, {1920, kScreenH});
    panel->SingleScreenRecT = single->rectTransform();
    Slot s0 = MakeSlot(0, single, {1920, kScreenH}, {0, 0}, false);
    eng::Object* dbl = kit::Element("DoubleScreen", panelObj, {0, 0}, {1920, kScreenH});
    panel->DoubleScreenRecT = dbl->rectTransform();
    dbl->SetActive(false);
    Slot s1 = MakeSlot(1, dbl, {940, 530}, {-480, 0}, true);
    Slot s2 = MakeSlot(2, dbl, {940, 530}, {480, 0}, true);
    const Slot slots[3] = {s0, s1, s2};
    for (int i = 0; i < 3; ++i) {
        panel->displayUGUI[i] = slots[i].display;
        panel->mediaPlayer[i] = slots[i].player;
    }

    AddPanelControls(panelObj, panel, hub);
    return panel;
}

}  // namespace qm::scenes
