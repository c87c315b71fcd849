/*
 * Equips a scene with its two eye cameras and the lens objects the hub positions them by.
 * AddEyeRig takes or makes each camera, attaches the colour effect and, on request, the
 * distortion, and then builds masks, markers and visible marks under the hub's object. Results go
 * two ways: the cameras and lens objects into the hub's fields, and the cameras, effects and
 * holder into the returned EyeRig. Effects already on a camera are reused, not doubled.
 */
#include "scenes/EyeRig.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorAdjustShader.h"
#include "platform/render/LensDistortShader.h"
#include "platform/render/Material.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Kit.h"
#include "shell/CanvasScene.h"
#include "vrview/ColorAdjustEffect.h"
#include "vrview/VRDistortSetting.h"

namespace qm::scenes {

namespace {

using eng::Object;

constexpr float kLayoutHeight = 1080;  // canvas units of the screen height when no scaler says otherwise

// A given camera comes back untouched, with its own depth and background; the settings below apply
// to made ones alone.
eng::Camera* EyeCamera(eng::Camera* given, const char* name, eng::Transform* parent) {
    if (given) return given;
    Object* o = Object::Create(name, parent ? parent->gameObject() : nullptr);
    auto* cam = o->AddComponent<eng::Camera>();
    cam->depth = 1;  // over a full-screen camera of the scene
    cam->backgroundColor = eng::Color::black();
    return cam;
}

ColorAdjustEffect* Colour(eng::Camera* cam) {
    Object* o = cam->gameObject();
    ColorAdjustEffect* e = o->GetComponent<ColorAdjustEffect>();
    // An effect found here keeps its shader and its enabled state; just a new one is switched off.
    if (e) return e;
    e = o->AddComponent<ColorAdjustEffect>();
    e->shader = eng::ColorAdjustShader();
    e->SetEnabled(false);
    return e;
}

VRDistortSetting* Distort(eng::Camera* cam) {
    Object* o = cam->gameObject();
    VRDistortSetting* d = o->GetComponent<VRDistortSetting>();
    if (d) return d;
    d = o->AddComponent<VRDistortSetting>();
    // The material below asks for the shader by name, so this call stays ahead of it.
    eng::LensDistortShader();
    d->mat = eng::Material::Create(eng::kLensDistortShaderName);
    return d;
}

// Canvas units of the whole screen height: what the root's scaler lays the canvas out for.
float LayoutHeight(Object* root) {
    auto* scaler = root->GetComponent<eng::CanvasScaler>();
    // Only a match of 1 ties the canvas to the height: it is then referenceResolution.y units high
    // on any screen. With a lower match the height varies with the aspect ratio; a 1920 x 1080
    // reference on a 2400 x 1080 screen at match 0 scales by 1.25 and leaves 864 units.
    if (scaler && scaler->uiScaleMode == eng::CanvasScaler::ScaleMode::ScaleWithScreenSize &&
        scaler->screenMatchMode == eng::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight &&
        scaler->matchWidthOrHeight() == 1.f)
        return scaler->referenceResolution.y;
    eng::Log::Warning("ddd AddEyeRig(): the canvas " + root->name() +
                      " does not follow the screen height; the lens marks take it as 1080 units high");
    return kLayoutHeight;
}

eng::RectTransform* Mask(const char* name, Object* root, float anchorX) {
    Object* o = Object::CreateUI(name, root);
    eng::RectTransform* rt = o->rectTransform();
    // Both anchors share one x and span the full height, so the size delta's x is the width itself
    // and its y of 0 means as tall as the root. With the pivot on the same edge, a change of width
    // moves the inner side only.
    rt->SetAnchors({anchorX, 0}, {anchorX, 1});
    rt->SetPivot({anchorX, 0.5f});
    rt->SetSizeDelta({kLayoutHeight * 0.5f, 0});
    rt->SetAnchoredPosition({0, 0});
    // The mask clips its children without drawing a shape of its own.
    o->AddComponent<eng::Mask>()->showMaskGraphic = false;
    return rt;
}

// Has no graphic: it marks a position and shows nothing.
eng::RectTransform* Marker(const char* name, Object* parent, float x) {
    Object* o = Object::CreateUI(name, parent);
    o->rectTransform()->SetSizeDelta({10, 10});
    o->rectTransform()->SetAnchoredPosition({x, 0});
    return o->rectTransform();
}

// A faint cross at the centre of a lens, small enough not to get in the way of the picture.
eng::RectTransform* LensMark(const char* name, Object* parent, float x) {
    Object* o = Object::CreateUI(name, parent);
    o->rectTransform()->SetSizeDelta({80, 80});
    o->rectTransform()->SetAnchoredPosition({x, 0});
    for (eng::Vector2 size : {eng::Vector2(80, 6), eng::Vector2(6, 80)}) {
        Object* bar = Object::CreateUI("Bar", o);
        bar->rectTransform()->SetSizeDelta(size);
        kit::Fill(bar, Style::Get().lensMark, false);
    }
    return o->rectTransform();
}

}  // namespace

EyeRig AddEyeRig(CanvasScene* hub, const EyeRigOptions& options) {
    EyeRig rig;
    // Without a hub nothing is created, and the caller gets a rig whose pointers are all null.
    if (!hub) {
        eng::Log::Error("ddd AddEyeRig(): no hub");
        return rig;
    }
    rig.camL = EyeCamera(options.camL, "CameraL", options.cameraParent);
    rig.camR = EyeCamera(options.camR, "CameraR", options.cameraParent);
    rig.colourL = Colour(rig.camL);
    rig.colourR = Colour(rig.camR);
    // Follows the colour effects so that a newly added distortion comes behind them on each
    // camera.
    if (options.distortion) {
        rig.distortL = Distort(rig.camL);
        rig.distortR = Distort(rig.camR);
    }
    hub->camL = rig.camL;
    hub->camR = rig.camR;

    Object* root = hub->gameObject();
    // The masks hang on the root, outside the scaled holder, so their widths are in plain canvas
    // units.
    hub->LensLMask = Mask("LensLMask", root, 0);
    hub->LensRMask = Mask("LensRMask", root, 1);

    Object* holder = Object::CreateUI("LensRig", root);
    holder->rectTransform()->SetSizeDelta({0, 0});
    // Makes adjProportion holder units equal half the layout height. With 1100 and a height of
    // 1080, s is 540 / 1100, about 0.49, so a marker at 1100 lands 540 canvas units from the
    // centre and an 80-unit lens mark appears about 39 units wide. adjProportion must not be zero.
    const float s = LayoutHeight(root) * 0.5f / hub->adjProportion;
    holder->transform()->SetLocalScale({s, s, 1});
    rig.lensRig = holder;

    Object* control = Object::CreateUI("LensControl", holder);
    control->rectTransform()->SetSizeDelta({0, 0});
    // Moving or scaling this transform carries both control markers along, while the visible marks
    // stay put, being children of the holder.
    hub->LensControlT = control->transform();
    hub->LensRecControlL = Marker("LensRecControlL", control, -hub->adjProportion);
    hub->LensRecControlR = Marker("LensRecControlR", control, hub->adjProportion);
    hub->LensRecL = LensMark("LensRecL", holder, -hub->adjProportion);
    hub->LensRecR = LensMark("LensRecR", holder, hub->adjProportion);
    return rig;
}

}  // namespace qm::scenes
