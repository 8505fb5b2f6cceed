#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"
#include "engine/render/QualitySettings.h"

namespace engine {

class Camera;
class Component;
class Renderer;
struct Time;

/// The render model of one world: every live camera and renderer (for the app to draw),
/// the quality settings in force, and the per-frame advance of
/// animators, skeletal players, particle systems and trails. The advance runs in the
/// Tweens phase (after the Updates, before the LateUpdates), in registration order.
class RenderSystem final : public WorldSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    static RenderSystem& Of(World& world);

    QualitySettings& quality();
    /// An authored settings asset to use instead of the built-in defaults.
    void SetQualitySettings(Ref<QualitySettings> settings) { authoredQuality = settings; }

    /// Cameras that are enabled on active objects, by depth, then registration order.
    std::vector<Camera*> cameras() const;
    /// The first such camera tagged "MainCamera".
    Camera* mainCamera() const;
    /// Renderers that are enabled on active objects, in registration order.
    std::vector<Renderer*> renderers() const;

    using AdvanceFn = void (*)(Component&, const Time&);
    void Add(Camera& camera);
    void Add(Renderer& renderer);
    /// The component is advanced once per frame while it is enabled on an active object.
    void AddAdvancing(Component& component, AdvanceFn advance);

    void OnPhase(FramePhase phase, World& world) override;
    void OnFrameEnd(World& world) override;

private:
    struct Advancing {
        Ref<Component> target;
        AdvanceFn advance = nullptr;
    };

    std::unique_ptr<QualitySettings> defaultQuality;
    Ref<QualitySettings> authoredQuality;
    std::vector<Ref<Camera>> cameraList;
    std::vector<Ref<Renderer>> rendererList;
    std::vector<Advancing> advancing;
};

}  // namespace engine
