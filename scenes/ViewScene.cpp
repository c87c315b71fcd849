#include "scenes/ViewScene.h"

#include <string>

#include "media/playback/EventPanel3D.h"
#include "media/playback/_EventPanel3D.h"
#include "online/ComBoScript.h"
#include "platform/device/XRFacility.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/media/ApplyToMaterial.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaKeyShader.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "resources/Prefabs/Kit.h"
#include "scenes/ContentScene.h"
#include "scenes/EyeRig.h"
#include "scenes/GazeCursor.h"
#include "scenes/WorldInput.h"
#include "shell/CanvasScene.h"
#include "shell/InitSet.h"
#include "vrview/CanvasWorld.h"
#include "vrview/VrModeController2.h"
#include "vrview/calibration.h"
#include "vrview/gyroscope3D.h"
#include "vrview/gyroscope_2.h"

namespace qm::scenes {
namespace {

constexpr float kCanvasDistance = kViewCanvasDistance;
constexpr float kEyeOffset = 0.032f;   // half the eye separation, world units

eng::Camera* EyeCamera(const std::string& name, eng::Object* parent, float x, float rectX) {
    eng::Object* eye = eng::Object::Create(name, parent);
    eye->transform()->SetLocalPosition({x, 0, 0});
    auto* cam = eye->AddComponent<eng::Camera>();
    cam->rect = eng::Rect(rectX, 0, 0.5f, 1);
    return cam;
}

}  // namespace

gyroscope3D* AddTrackingObject(CanvasScene* hub) {
    eng::Object* tracking = eng::Object::Create("Gyroscope");
    auto* g3d = tracking->AddComponent<gyroscope3D>();
    hub->gyroscopeG = tracking;
    return g3d;
}

void AddTrackingParts(gyroscope3D* g3d, eng::Object* camObj) {
    // The countdown, in view in front of the eyes.
    eng::Object* calCanvas = eng::Object::CreateUI("CalibrationCanvas", camObj);
    calCanvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    calCanvas->rectTransform()->SetSizeDelta({1920, 1080});
    calCanvas->transform()->SetLocalPosition({0, 0, 8});
    calCanvas->transform()->SetLocalScale({0.005f, 0.005f, 0.005f});
    eng::Object* cal = kit::Element("Calibration", calCanvas, {0, 0}, {400, 400});
    auto* countdown = cal->AddComponent<calibration>();
    eng::Object* count = kit::Element("Count", cal, {0, 0}, {400, 400});
    auto* countText = count->AddComponent<eng::Text>();
    countText->fontSize = Style::Get().fontCountdown;
    countText->color = Style::Get().text;  // over the in-view menu and the eye screens
    countText->alignment = eng::TextAnchor::MiddleCenter;
    countText->raycastTarget = false;
    countdown->_text = countText;
    g3d->calibrationG = cal;

    eng::Object* tracking = g3d->gameObject();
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
}

void BuildViewRig(CanvasScene* hub) {
    gyroscope3D* g3d = AddTrackingObject(hub);
    eng::Object* camObj = eng::Object::Create("Main Camera", g3d->gameObject());
    camObj->SetTag("MainCamera");
    auto* mainCam = camObj->AddComponent<eng::Camera>();
    mainCam->depth = -1;  // under the eye views
    // Only the background around the eye views: what it would draw there (the screens, the world
    // canvas) would show outside the viewports when the head turns.
    mainCam->cullingMask = 0;
    hub->camL = EyeCamera("LeftEye", camObj, -kEyeOffset, 0);
    // The right eye is the left eye's child 0: the stereo zoom sets the field of view of a camera and
    // of the camera on its child 0. Each eye sees its own screen layer only (8 left, 9 right).
    hub->camR = EyeCamera("RightEye", hub->camL->gameObject(), 2 * kEyeOffset, 0.5f);
    hub->camL->cullingMask = ~(1 << 9);
    hub->camR->cullingMask = ~(1 << 8);

    eng::Object* ray = eng::Object::Create("CameraRay", camObj);
    ray->transform()->SetLocalPosition({0, 0, kCanvasDistance});
    hub->CameraRayT = ray->transform();

    AddTrackingParts(g3d, camObj);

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

EventPanel3D* BuildMeshPanel(eng::Object* root, CanvasScene* hub, bool stereo) {
    // The eye screens stand this far ahead of the eyes, beyond the world canvas; the camera picture of the
    // green screen behind them.
    constexpr float kScreenZ = 20, kCameraFeedZ = 30;
    constexpr float kScreenHeight = 9;  // world units; the meshes carry the aspect
    // Each eye renderer sits on its own layer, so that each eye camera can leave out the other's.
    constexpr int kLeftEyeLayer = 8, kRightEyeLayer = 9;

    eng::Object* panelObj = AddPanelObject(root);
    auto* panel = panelObj->AddComponent<EventPanel3D>();
    SetPanelBase(panel, root, hub);
    panel->isGeneralLR = stereo;

    // The eye meshes: a quad of the given aspect (width / height, height 1) showing the uv rectangle.
    auto eyeMesh = [](const std::string& name, float aspect, eng::Vector2 uvMin, eng::Vector2 uvMax) {
        eng::Mesh* m = eng::Mesh::CreateQuad(name);
        for (eng::Vector3& v : m->vertices) v.x *= aspect;
        m->uv = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}};
        return m;
    };
    constexpr float kWide = 16.f / 9.f;         // half of a 3840 x 1080 or of a 1920 x 2160 frame
    constexpr float kTall = 1080.f / 960.f;     // half of a 1080 x 1920 frame
    panel->PanoramicL = eyeMesh("PanoramicL", kWide, {0, 0}, {0.5f, 1});
    panel->PanoramicR = eyeMesh("PanoramicR", kWide, {0.5f, 0}, {1, 1});
    panel->PanoramicU_Square = eyeMesh("PanoramicU_Square", kWide, {0, 0.5f}, {1, 1});
    panel->PanoramicD_Square = eyeMesh("PanoramicD_Square", kWide, {0, 0}, {1, 0.5f});
    panel->PanoramicU = eyeMesh("PanoramicU", kTall, {0, 0.5f}, {1, 1});
    panel->PanoramicD = eyeMesh("PanoramicD", kTall, {0, 0}, {1, 0.5f});

    // An empty screen shows a dark texture, not the white of no texture: the material's own colour stays
    // white, so it does not darken the pictures it multiplies.
    eng::Texture2D* empty = kit::SolidTexture("EmptyScreen", Style::Get().emptyScreen);
    for (int i = 0; i < 3; ++i) {
        panel->Screen3DMats[i] = eng::Material::Create("Unlit/Texture");
        panel->Screen3DMats[i]->SetName("Screen3DMat" + std::to_string(i));
        panel->Screen3DMats[i]->SetMainTexture(empty);
    }
    panel->ChromaKeyMat = eng::ChromaKeyShader::CreateMaterial();

    // A mesh screen: renderer and filter, and (with a slot) the slot's material display and, on a child,
    // its player.
    auto meshScreen = [&](const std::string& name, eng::Object* parent, eng::Mesh* mesh, int slot, int matSlot) {
        eng::Object* o = eng::Object::Create(name, parent);
        o->AddComponent<eng::MeshFilter>()->sharedMesh = mesh;
        o->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(panel->Screen3DMats[matSlot]);
        if (slot >= 0) {
            eng::Object* playerObj = eng::Object::Create("MediaPlayer" + std::to_string(slot), o);
            auto* player = playerObj->AddComponent<eng::VideoPlayer>();
            auto* display = o->AddComponent<eng::ApplyToMaterial>();
            display->mediaPlayer = player;
            display->material = panel->Screen3DMats[matSlot];
            display->defaultTexture = empty;
            panel->mediaPlayer[slot] = player;
        }
        return o;
    };

    // The single screen: the left eye's renderer with slot 0's player, the right eye's as its child.
    eng::Object* screens = eng::Object::Create("Screens3D");
    // Outside the stereo scene both eyes see the whole picture on one screen quad of the single layout's
    // aspect (1.8, which the tiling correction assumes); the eye meshes are never chosen there.
    eng::Mesh* leftMesh = panel->PanoramicL.get();
    eng::Mesh* rightMesh = panel->PanoramicR.get();
    if (!stereo) leftMesh = rightMesh = eyeMesh("ScreenQuad", 1.8f, {0, 0}, {1, 1});
    eng::Object* left = meshScreen("ScreenL", screens, leftMesh, 0, 0);
    left->transform()->SetLocalPosition({0, 0, kScreenZ});
    left->transform()->SetLocalScale({kScreenHeight, kScreenHeight, 1});
    left->SetLayer(kLeftEyeLayer);
    eng::Object* right = meshScreen("ScreenR", left, rightMesh, -1, 0);
    right->SetLayer(kRightEyeLayer);
    panel->ScreenMeshRender = left->GetComponent<eng::MeshRenderer>();
    panel->ScreenMeshRenderR = right->GetComponent<eng::MeshRenderer>();

    // Screens A and B, side by side, hidden until the double layout.
    eng::Object* ab = eng::Object::Create("ScreenAB", screens);
    for (int i = 1; i <= 2; ++i) {
        eng::Object* s = meshScreen(i == 1 ? "ScreenA" : "ScreenB", ab, eng::Mesh::CreateQuad(i == 1 ? "QuadA" : "QuadB"), i, i);
        s->transform()->SetLocalPosition({i == 1 ? -7.5f : 7.5f, 0, kScreenZ});
        s->transform()->SetLocalScale({14, 14 / kWide, 1});
    }
    ab->SetActive(false);
    panel->ScreenABT = ab->transform();

    // The camera picture behind keyed media; the camera background drives its material.
    eng::Object* feed = eng::Object::Create("WebCamTexture", screens);
    feed->AddComponent<eng::MeshFilter>()->sharedMesh = eng::Mesh::CreateQuad("WebCamQuad");
    feed->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(eng::Material::Create("Unlit/Texture"));
    feed->transform()->SetLocalPosition({0, 0, kCameraFeedZ});
    feed->transform()->SetLocalScale({kCameraFeedZ * 2 * kWide, kCameraFeedZ * 2, 1});
    feed->SetActive(false);
    panel->WebCamTextureG = feed;

    AddTapImage(panelObj, panel)->AddComponent<_EventPanel3D>()->ep3D = panel;

    // The holders of A and B with their empty-screen hints, one in each half of the view.
    eng::Object* holders = kit::Element("ScreenABUI", panelObj, {0, 0}, {1920, 1080});
    for (int i = 1; i <= 2; ++i) {
        eng::Object* h = kit::Element(i == 1 ? "ScreenAUI" : "ScreenBUI", holders, {i == 1 ? -480.f : 480.f, 0}, {900, 200});
        kit::Label("Text", h, i == 1 ? "双击选择A屏媒体" : "双击选择B屏媒体", {0, 0}, {900, 120}, Style::Get().fontHeading);
    }
    holders->SetActive(false);
    panel->ScreenABUIT = holders->transform();

    AddPanelControls(panelObj, panel, hub);
    if (!stereo) return panel;
    kit::PushButton("HalfScreen", panelObj, "半屏", {-880, -460}, {140, 90}, Style::Get().fontBody)
        ->onClick.AddPersistentListener(panel, "OnHalfScreenSwitch");
    // Wide and small enough for its longest translation on two lines.
    kit::PushButton("UDLRScreen", panelObj, "上下/左右", {-660, -460}, {280, 90}, Style::Get().fontSmall)
        ->onClick.AddPersistentListener(panel, "OnUDLRScreenSwitch");
    return panel;
}

void AddViewInput(CanvasScene* hub, EventPanel3D* panel) {
    // The headset button, the head shake and the gaze openers of the world menu; the gaze cursor. The
    // camera ray starts at the tracking object.
    eng::Object* world = hub->canWorldScr->gameObject();
    eng::Transform* head = hub->gyroscopeG->transform();
    WorldInputSetup ws;
    ws.world = world;
    ws.hub = hub;
    ws.panel = panel->gameObject();
    ws.eventPanelBut = panel->_EventPanelBut.get();
    ws.cameraT = head;
    ws.startTextG = panel->StartTextG.get();
    ws.canvasDistance = kCanvasDistance;
    WorldInput wi = AddWorldInput(ws);
    AddGazeCursor(head, wi.canvas, kCanvasDistance);
}

}  // namespace qm::scenes
