/*
 * Keeps a registry of camera objects and converts points between world, viewport and screen space
 * for one of them. A world point first goes into the camera's own frame, then to viewport
 * fractions, then to pixels; the way back runs the same steps in reverse. The point conversions
 * rest on pixelRect(), which is worked out from rect and the current target at each call, so
 * nothing needs refreshing when the target or the screen changes size. Drawing is handed to the
 * render service.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/ImageEffect.h"
#include "platform/render/RenderService.h"

namespace eng {

namespace {

// Creation order; cameras leave it when freed.
std::vector<Camera*>& Registry() {
    // Allocated once and not deleted, so a camera destroyed during static destruction can still
    // take itself out of the list.
    static auto* all = new std::vector<Camera*>();
    return *all;
}

bool Live(const Camera* c) { return c->isActiveAndEnabled(); }

}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::Awake() {
    // The render service only renders if it exists; a camera is the reason for it to.
    if (Engine* e = Engine::CurrentOrNull()) e->Service<RenderService>();
}

Camera* Camera::main() {
    for (Camera* c : Registry())
        if (Live(c) && c->gameObject() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Registry())
        if (Live(c)) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

int Camera::allCamerasCount() {
    return static_cast<int>(std::count_if(Registry().begin(), Registry().end(), Live));
}

int Camera::targetWidth() const {
    if (RenderTexture* t = targetTexture.live()) return t->width();
    if (Engine* e = Engine::CurrentOrNull()) return e->Service<RenderService>().screenWidth();
    return RenderService::kDefaultWidth;
}

int Camera::targetHeight() const {
    if (RenderTexture* t = targetTexture.live()) return t->height();
    if (Engine* e = Engine::CurrentOrNull()) return e->Service<RenderService>().screenHeight();
    return RenderService::kDefaultHeight;
}

// Clamps the edges, not the size, so a rect hanging over the target is cut: x = -0.25 with width
// 0.5 has edges 0 and 0.25, which is 250 pixels on a target 1000 wide. A rect wholly outside gets
// size zero.
Rect Camera::pixelRect() const {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    float x0 = std::clamp(rect.x, 0.f, 1.f), x1 = std::clamp(rect.x + rect.width, 0.f, 1.f);
    float y0 = std::clamp(rect.y, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(0.f, x1 - x0) * w, std::max(0.f, y1 - y0) * h};
}

void Camera::SetPixelRect(const Rect& p) {
    float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // An empty target has no fractions to express the pixels in, so the old rect stays.
    if (w <= 0 || h <= 0) return;
    rect = {p.x / w, p.y / h, p.width / w, p.height / h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.f;
}

// At depth z the view reaches z * t above and below the axis, so y = z * t maps to 1 and y = -z *
// t to 0. With a field of view of 90 degrees t is 1, and (0, 1, 2) gives y = (0.5 + 1) * 0.5 =
// 0.75. The original z is returned, so a caller can tell a point behind the camera by its sign.
Vector3 Camera::CameraToViewport(const Vector3& local) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float z = local.z;
    if (std::fabs(z) < 1e-6f) z = z < 0 ? -1e-6f : 1e-6f;  // on the camera plane: far off-screen, not NaN
    return {(local.x / (z * t * aspect()) + 1.f) * 0.5f, (local.y / (z * t) + 1.f) * 0.5f, local.z};
}

// Undoes CameraToViewport for the depth in v.z; at depth 0 each viewport point falls on the camera
// itself.
Vector3 Camera::ViewportToCamera(const Vector3& v) const {
    float t = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    return {(v.x * 2.f - 1.f) * t * aspect() * v.z, (v.y * 2.f - 1.f) * t * v.z, v.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Transform* tr = transform();
    return CameraToViewport(Quaternion::Inverse(tr->rotation()) * (world - tr->position()));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    Transform* tr = transform();
    return tr->position() + tr->rotation() * ViewportToCamera(viewport);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect p = pixelRect();
    // An empty rectangle divides by 1 instead of 0, which keeps the result finite.
    float w = p.width > 0 ? p.width : 1.f, h = p.height > 0 ? p.height : 1.f;
    return {(s.x - p.x) / w, (s.y - p.y) / h, s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    Transform* tr = transform();
    // At depth 1 the direction has z = 1, so scaling it by nearClipPlane puts the origin on the
    // near plane itself, also for slanted rays.
    Vector3 dir = ViewportToCamera({viewport.x, viewport.y, 1.f});
    return Ray(tr->position() + tr->rotation() * (dir * nearClipPlane), tr->rotation() * dir);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    Transform* tr = transform();
    return Matrix4x4::Inverse(Matrix4x4::TRS(tr->position(), tr->rotation(), Vector3::one()));
}

std::vector<ImageEffect*> Camera::imageEffects() const {
    std::vector<ImageEffect*> out;
    if (!gameObject()) return out;
    for (ImageEffect* e : gameObject()->GetComponents<ImageEffect>())
        if (e->isActiveAndEnabled()) out.push_back(e);
    return out;
}

void Camera::Render() {
    if (Engine* e = Engine::CurrentOrNull()) e->Service<RenderService>().RenderCamera(*this);
}

}  // namespace eng
