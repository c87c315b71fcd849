// A camera: looks along +z of its transform (left-handed, y up) with a perspective projection, and
// renders into a rectangle of the screen image or of its target render texture.
//
// Each frame the render service renders the live cameras in depth order: it clears the camera's
// pixel rectangle to its background colour, lets the compositor draw its content, then runs the
// camera's image effects (ImageEffect components on its object, in component order, enabled ones only).
//
// Screen points are pixels of the target with (0, 0) at the bottom-left; z is the distance along the
// camera's forward axis in world units. Viewport points are the same normalised to the camera's rect.
#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Maths.h"
#include "platform/render/Ray.h"
#include "platform/render/RenderTexture.h"

namespace eng {

class ImageEffect;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
    QM_COMPONENT(Camera, Component)
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;             // lower depths render first
    int cullingMask = -1;          // bit per layer: what the compositor draws for this camera
    Color backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;  // Depth and Nothing leave the colour
    Rect rect{0, 0, 1, 1};         // normalised viewport rectangle of the target
    TextureRef<RenderTexture> targetTexture;  // null (or destroyed) = the screen

    // The first live camera tagged "MainCamera", in creation order; null when there is none.
    static Camera* main();
    // Every live camera, by depth (creation order among equal depths).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // Size of what it renders into: the target texture, else the screen.
    int targetWidth() const;
    int targetHeight() const;
    // rect (clamped to [0, 1]) in pixels of the target.
    Rect pixelRect() const;
    void SetPixelRect(const Rect& pixels);
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;  // pixel width / height; 1 for an empty rectangle

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;  // z = distance along forward
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point, in world space.
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Perspective(fieldOfView, aspect, near, far) of Maths.h (left-handed, depth 0..1).
    Matrix4x4 projectionMatrix() const;
    // World to the camera's own frame, +z forward (unlike a GL view matrix); ignores scale.
    Matrix4x4 worldToCameraMatrix() const;

    // The enabled image effects on its object, in component order.
    std::vector<ImageEffect*> imageEffects() const;

    // Renders this camera now, as the render phase does.
    void Render();

    void Awake() override;

private:
    // Point in the camera's frame -> viewport (x, y normalised to the rect, z depth).
    Vector3 CameraToViewport(const Vector3& local) const;
    Vector3 ViewportToCamera(const Vector3& viewport) const;
};

}  // namespace eng
