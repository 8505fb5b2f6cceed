/*
 * Keeps lists of references to a world's cameras, renderers and advancing components. Objects add
 * themselves through Of, the queries filter the lists at each call, OnPhase runs the advance
 * callbacks, and OnFrameEnd drops references whose target is gone.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderSystem::RenderSystem() : defaultQuality(std::make_unique<QualitySettings>()) {}
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Of(World& world) { return world.GetOrAddSystem<RenderSystem>(); }

QualitySettings& RenderSystem::quality() {
    // Once the authored asset is gone its reference reads empty, and the defaults take over again.
    if (QualitySettings* q = authoredQuality.Get()) return *q;
    return *defaultQuality;
}

std::vector<Camera*> RenderSystem::cameras() const {
    std::vector<Camera*> out;
    for (const auto& ref : cameraList) {
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled()) out.push_back(c);
    }
    // The stable sort keeps registration order among cameras of equal depth.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* RenderSystem::mainCamera() const {
    for (const auto& ref : cameraList) {
        // Depth plays no part here: the earliest registered match wins.
        if (Camera* c = ref.Get(); c && c->isActiveAndEnabled() && c->CompareTag(Camera::MainCameraTag)) return c;
    }
    return nullptr;
}

std::vector<Renderer*> RenderSystem::renderers() const {
    std::vector<Renderer*> out;
    for (const auto& ref : rendererList) {
        if (Renderer* r = ref.Get(); r && r->isActiveAndEnabled()) out.push_back(r);
    }
    return out;
}

void RenderSystem::Add(Camera& camera) { cameraList.emplace_back(camera); }
void RenderSystem::Add(Renderer& renderer) { rendererList.emplace_back(renderer); }
void RenderSystem::AddAdvancing(Component& component, AdvanceFn advance) {
    advancing.push_back({Ref<Component>(component), advance});
}

void RenderSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Tweens) return;
    const Time& t = world.time();
    // Components registered during the walk wait for the next frame; entries whose target
    // dies during it read empty and are skipped.
    size_t n = advancing.size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, because a callback may register a component and make the vector reallocate,
        // which would leave a reference dangling.
        Advancing a = advancing[i];
        Component* c = a.target.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Caught per component, so one failure does not stop the rest from advancing.
        try {
            a.advance(*c, t);
        } catch (const std::exception& e) {
            Log::Error(Str("Exception in the frame advance of ", c->TypeName(), " on '", c->name(), "': ", e.what()));
        } catch (...) {
            Log::Error(Str("Exception in the frame advance of ", c->TypeName(), " on '", c->name(), "'"));
        }
    }
}

// Removal waits until the frame's end, so the indices in OnPhase stay valid during its walk.
void RenderSystem::OnFrameEnd(World&) {
    auto dead = [](const auto& ref) { return !ref.Get(); };
    std::erase_if(cameraList, dead);
    std::erase_if(rendererList, dead);
    std::erase_if(advancing, [](const Advancing& a) { return !a.target.Get(); });
}

}  // namespace engine
