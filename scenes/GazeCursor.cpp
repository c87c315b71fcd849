/*
 * Hangs a small world-space canvas in front of the head camera and puts the gaze cursor and its
 * progress ring on it. Because the canvas is a child of the camera, the cursor stays in the middle
 * of the view without any code to move it. Cursor and world canvas are then linked both ways, and
 * the cursor is left inactive until it is needed.
 */
#include "scenes/GazeCursor.h"

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "resources/Prefabs/Style.h"
#include "vrview/CanvasWorld.h"
#include "vrview/WorldCursor.h"

namespace qm::scenes {

namespace {

constexpr float kCanvasScale = 0.01f;  // as the world canvas: 100 canvas units are one world unit
constexpr int kIgnoreRaycastLayer = 2;
constexpr float kDot = 16;
constexpr float kRing = 48;
// The cursor sits 90 units in front of the canvas plane; its box reaches 100 units to either side of
// that plane, so buttons a little off it still meet the box.
constexpr float kBoxDepth = 200;

}  // namespace

WorldCursor* AddGazeCursor(eng::Transform* camera, CanvasWorld* world, float distance) {
    eng::Object* canvas = eng::Object::CreateUI("GazeCursorCanvas", camera ? camera->gameObject() : nullptr);
    canvas->AddComponent<eng::Canvas>()->SetRenderMode(eng::Canvas::RenderMode::WorldSpace);
    canvas->rectTransform()->SetSizeDelta({kRing, kRing});
    // Local to the camera; with no camera the canvas becomes a root object and the distance counts
    // from the origin.
    canvas->transform()->SetLocalPosition({0, 0, distance});
    canvas->transform()->SetLocalScale({kCanvasScale, kCanvasScale, kCanvasScale});

    eng::Object* cursorObj = eng::Object::CreateUI("GazeCursor", canvas);
    cursorObj->SetLayer(kIgnoreRaycastLayer);
    cursorObj->rectTransform()->SetSizeDelta({kDot, kDot});
    // Towards the camera: 90 units at scale 0.01 are 0.9, so with a distance of 10 the cursor
    // floats at 9.1.
    cursorObj->transform()->SetLocalPosition({0, 0, -90});
    auto* dot = cursorObj->AddComponent<eng::UiImage>();
    // Keeps the dot, which always lies over the gazed-at point, from catching pointer rays meant
    // for the buttons behind it.
    dot->raycastTarget = false;
    auto* box = cursorObj->AddComponent<eng::BoxCollider>();
    box->isTrigger = true;
    box->size = {kDot, kDot, kBoxDepth};
    // The centre is 200 / 2 - 10 = 90, which cancels the cursor's -90 and puts the middle of the
    // box on the canvas plane. If the cursor's offset changes, this has to change with it.
    box->center = {0, 0, kBoxDepth / 2 - 10};

    eng::Object* ring = eng::Object::CreateUI("GazeProgress", cursorObj);
    ring->rectTransform()->SetSizeDelta({kRing, kRing});
    auto* fill = ring->AddComponent<eng::UiImage>();
    fill->raycastTarget = false;
    fill->color = Style::Get().cursor;
    fill->type = eng::UiImage::Type::Filled;
    fill->fillMethod = eng::UiImage::FillMethod::Radial360;
    auto* anim = ring->AddComponent<eng::Animator>();
    anim->AddState("Loading", 2.f);
    anim->defaultState = "Loading";
    ring->SetActive(false);

    auto* cursor = cursorObj->AddComponent<WorldCursor>();
    cursor->progressBarG = ring;
    cursor->cWor = world;
    // The world canvas is optional: without one, the cursor is still built, with a null cWor.
    if (world) world->CursorT = cursorObj->transform();
    cursorObj->SetActive(false);
    return cursor;
}

}  // namespace qm::scenes
