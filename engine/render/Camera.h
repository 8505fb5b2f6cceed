#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Frustum.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class RenderTexture;

/// A view of the world: perspective (vertical field of view) or orthographic (half the
/// view's height in world units), into the screen or into a render texture. It looks
/// along its transform's forward (+z). Screen points are pixels of its target with y up
/// and the origin at the bottom left; viewport points run 0 to 1 over the camera's rect;
/// the z of both is the distance in front of the camera along its forward.
class Camera : public Component {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    bool orthographic = false;
    float fieldOfView = 60.0f;
    float orthographicSize = 5.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// The part of the target drawn into, in viewport units.
    Rect rect{0, 0, 1, 1};
    /// Cameras draw from low to high depth.
    float depth = 0.0f;
    /// Layers drawn, one bit per layer.
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Empty: the screen.
    Ref<RenderTexture> targetTexture;

    /// The main camera of the current world, or nullptr.
    static Camera* main();
    static Camera* Main(World& world);

    /// Pixel size of the target: the render texture, or the screen as the input system has it
    /// (the pixels of every pointer position).
    int targetWidth() const;
    int targetHeight() const;
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    /// From the near plane into the view (through the eye when perspective).
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }
    bool IsVisible(const Bounds& bounds) const { return frustum().Intersects(bounds); }
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
};

}  // namespace engine
