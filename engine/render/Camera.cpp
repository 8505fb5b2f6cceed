/*
 * Builds a camera's matrices and converts points between world, viewport and screen space. Results
 * are worked out on request from the transform, the fields and the target's pixel size, with
 * nothing cached. World to screen goes through the view and projection matrices and then
 * pixelRect. The way back undoes pixelRect and scales by the view's half extent at the given
 * distance instead of inverting the projection, and the rays build on that.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {
Vector2 ScreenSize(const World& w) {
    const Input* input = w.GetSystem<Input>();
    // A world without an Input system still gets a size, so aspect and pixelRect work there.
    return input ? input->screenSize() : DefaultScreenSize;
}
}  // namespace

void Camera::Awake() { RenderSystem::Of(world()).Add(*this); }

Camera* Camera::main() {
    World* w = World::Current();
    return w ? Main(*w) : nullptr;
}

Camera* Camera::Main(World& w) {
    const RenderSystem* system = w.GetSystem<RenderSystem>();
    return system ? system->mainCamera() : nullptr;
}

int Camera::targetWidth() const {
    if (const RenderTexture* t = targetTexture.Get()) return t->width;
    return static_cast<int>(ScreenSize(world()).x);
}

int Camera::targetHeight() const {
    if (const RenderTexture* t = targetTexture.Get()) return t->height;
    return static_cast<int>(ScreenSize(world()).y);
}

// With rect {0.5, 0, 0.5, 1} on a 1920 by 1080 target this gives {960, 0, 960, 1080}.
Rect Camera::pixelRect() const {
    auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // Scale is fixed at one so that a scaled transform neither stretches the view nor alters
    // distances in it.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float halfW = orthographicSize * aspect();
        return Matrix4x4::Orthographic(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector4 clip = projectionMatrix() * Vector4{view.x, view.y, view.z, 1.0f};
    // Dividing by w brings the view to -1 to 1, which the next line maps to 0 to 1. A w of zero is
    // replaced to avoid dividing by it.
    float w = clip.w != 0.0f ? clip.w : 1.0f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    // A rect without width or height gives 0 on that axis instead of dividing by zero.
    return {p.width != 0 ? (s.x - p.x) / p.width : 0.0f, p.height != 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

namespace {
// Half the view's width and height at a distance in front of the camera.
Vector2 HalfExtentAt(const Camera& c, float distance) {
    // A 60 degree field of view at distance 10 gives 10 * tan(30 degrees), about 5.77.
    // Orthographic views ignore the distance.
    float halfH = c.orthographic ? c.orthographicSize : distance * std::tan(c.fieldOfView * Mathf::Deg2Rad * 0.5f);
    return {halfH * c.aspect(), halfH};
}
}  // namespace

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector2 half = HalfExtentAt(*this, v.z);
    // Viewport 0, 0.5 and 1 become -1, 0 and 1 times the half extent, so the centre lies on the
    // forward axis.
    Vector3 view{(v.x * 2.0f - 1.0f) * half.x, (v.y * 2.0f - 1.0f) * half.y, v.z};
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    // Orthographic rays run parallel, while perspective rays fan out from the camera's position.
    // The perspective case needs a near plane above 0, or the difference has no length.
    Vector3 direction = orthographic ? transform().forward() : onNear - transform().position();
    return Ray(onNear, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::Reflect(Reflector& r) {
    r.Field("orthographic", orthographic);
    r.Field("fieldOfView", fieldOfView);
    r.Field("orthographicSize", orthographicSize);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    // The rect is visited as a Vector4 copy, so a written value must be copied back by hand; when
    // the reflector only reads, rect is left untouched.
    Vector4 viewport{rect.x, rect.y, rect.width, rect.height};
    r.Field("rect", viewport);
    if (r.IsWriting()) rect = {viewport.x, viewport.y, viewport.z, viewport.w};
    r.Field("depth", depth);
    r.Field("cullingMask", cullingMask);
    r.Field("clearFlags", clearFlags);
    r.Field("backgroundColor", backgroundColor);
    r.Field("targetTexture", targetTexture);
}

}  // namespace engine
