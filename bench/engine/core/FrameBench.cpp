/*
 * Measures two costs paid per component in a frame: dispatching Update to 10,000 components, and
 * following 10,000 references to live ones. Each benchmark fills its own world before the timed
 * loop starts.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"

namespace {

class Spinner : public engine::Component {
public:
    float angle = 0;
    void Update() override { angle += world().time().deltaTime; }
};

// Budget: at most 20 ns per component Update in release.
void BM_UpdateDispatch10k(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 10000; ++i) world.CreateGameObject("S").AddComponent<Spinner>();
    // One step ahead of the loop keeps first-step work out of the timing.
    world.Step(0.016);
    for (auto _ : state) {
        world.Step(0.016);
    }
    // Rate and invert together give seconds per component: a 100 us step over 10,000 components
    // shows as 10n.
    state.counters["ns_per_component"] =
        benchmark::Counter(10000.0 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch10k)->Unit(benchmark::kMicrosecond);

void BM_RefResolve(benchmark::State& state) {
    engine::World world;
    std::vector<engine::Ref<Spinner>> refs;
    for (int i = 0; i < 10000; ++i) refs.emplace_back(&world.CreateGameObject("S").AddComponent<Spinner>());
    for (auto _ : state) {
        float sum = 0;
        for (auto& r : refs) {
            if (Spinner* s = r.Get()) sum += s->angle;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RefResolve);

}  // namespace
