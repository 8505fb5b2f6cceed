/*
 * Measures the cost of World::Step with 10,000 looping tweens, 10,000 coroutines, or both
 * together. Each benchmark builds and fills its own world, takes one step outside the timed loop,
 * then times single steps of 16 ms. The cases with one kind of load show how much of the combined
 * cost comes from each.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

namespace {

using engine::Routine;

class Host : public engine::Component {};

Routine Sleeper() {
    // At 0.016 s a step this wait spans 62,500 steps, so the routines stay suspended unless a run
    // goes on longer than that.
    for (;;) co_await engine::WaitSeconds(1000.0f);
}

// The coroutine keeps a reference, so the counter must outlive every resume.
Routine Ticker(int& ticks) {
    for (;;) {
        co_await engine::NextFrame();
        ++ticks;
    }
}

void AddTweens(engine::World& world, std::vector<float>& values) {
    // The vector gets its full size before the lambdas capture its elements; resizing it later
    // would leave the tweens with dangling references.
    values.assign(10000, 0.0f);
    for (auto& v : values) {
        engine::Tween::To<float>(world, [&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 2.0f)
            .SetEase(engine::Ease::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
}

// Budget: 10,000 running tweens and 10,000 suspended routines advanced one frame in under 1 ms.
void BM_TenThousandTweensAndSuspendedRoutines(benchmark::State& state) {
    engine::World world;
    std::vector<float> values;
    AddTweens(world, values);
    auto& host = world.CreateGameObject("Host").AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host.StartRoutine(Sleeper());
    // This step is untimed, so work done only on the first frame stays out of the result.
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TenThousandTweensAndSuspendedRoutines)->Unit(benchmark::kMicrosecond);

// The harder case: every routine resumes in every frame.
void BM_TenThousandTweensAndRoutinesResumingEachFrame(benchmark::State& state) {
    engine::World world;
    std::vector<float> values;
    AddTweens(world, values);
    auto& host = world.CreateGameObject("Host").AddComponent<Host>();
    int ticks = 0;
    for (int i = 0; i < 10000; ++i) host.StartRoutine(Ticker(ticks));
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TenThousandTweensAndRoutinesResumingEachFrame)->Unit(benchmark::kMicrosecond);

void BM_TenThousandTweens(benchmark::State& state) {
    engine::World world;
    std::vector<float> values;
    AddTweens(world, values);
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TenThousandTweens)->Unit(benchmark::kMicrosecond);

void BM_TenThousandSuspendedRoutines(benchmark::State& state) {
    engine::World world;
    auto& host = world.CreateGameObject("Host").AddComponent<Host>();
    for (int i = 0; i < 10000; ++i) host.StartRoutine(Sleeper());
    world.Step(0.016);
    for (auto _ : state) world.Step(0.016);
}
BENCHMARK(BM_TenThousandSuspendedRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
