#include <benchmark/benchmark.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A frame of a busy effects scene: systems emitting at 200 per second for 2 s lifetimes
// keep about 400 particles each.
void BM_ParticleFrame(benchmark::State& state) {
    World w;
    for (int i = 0; i < state.range(0); ++i) {
        ParticleSystem& p = w.CreateGameObject("FX").AddComponent<ParticleSystem>();
        p.emission.rateOverTime = 200;
        p.startLifetime = 2;
        p.gravityModifier = 0.5f;
        p.colorOverLifetime = true;
    }
    w.RunFor(2.0, 1.0 / 60.0);
    for (auto _ : state) w.Step(1.0 / 60.0);
    state.counters["particles"] = static_cast<double>(state.range(0)) * 400;
}
BENCHMARK(BM_ParticleFrame)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// What the renderer does per frame: list the live renderers and keep those in the view.
void BM_ListAndCull(benchmark::State& state) {
    World w;
    GameObject& camObject = w.CreateGameObject("Camera");
    camObject.SetTag("MainCamera");
    camObject.transform().SetPositionAndRotation({0, 30, -30}, Quaternion::Euler(45, 0, 0));
    Camera& cam = camObject.AddComponent<Camera>();
    for (int i = 0; i < state.range(0); ++i) {
        MeshRenderer& r = w.CreateGameObject("Box").AddComponent<MeshRenderer>(PrimitiveType::Cube);
        r.transform().SetPosition({static_cast<float>(i % 100) - 50.0f, 0, static_cast<float>(i / 100) - 50.0f});
    }
    RenderSystem& rs = RenderSystem::Of(w);
    for (auto _ : state) {
        int visible = 0;
        Frustum f = cam.frustum();
        for (Renderer* r : rs.renderers()) visible += f.Intersects(r->bounds()) ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
}
BENCHMARK(BM_ListAndCull)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
