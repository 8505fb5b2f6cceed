/*
 * Measures the cost of delivering a value to registered handlers, first through a channel directly
 * and then through a variable that raises two channels when written. Handlers add to a local sum,
 * which is kept observable so that their work can't be optimised away.
 */
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"

namespace {

// Budget: a raise to 10 handlers under 200 ns in a release build.
void BM_RaiseToTenHandlers(benchmark::State& state) {
    engine::World world;
    engine::GameObject& owner = world.CreateGameObject("Owner");
    engine::EventChannel<int> channel;
    int sum = 0;
    // All ten handlers share one owner and one sum, so raising 3 adds 30.
    for (int i = 0; i < 10; ++i) channel.Register(&owner, [&sum](const int& v) { sum += v; });
    int value = 0;
    for (auto _ : state) {
        channel.Raise(++value);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RaiseToTenHandlers);

// Ten owners: every handler checks a different handle slot.
void BM_RaiseToTenHandlersOfTenOwners(benchmark::State& state) {
    engine::World world;
    engine::EventChannel<float> channel;
    float sum = 0;
    for (int i = 0; i < 10; ++i) {
        channel.Register(&world.CreateGameObject("Owner"), [&sum](const float& v) { sum += v; });
    }
    for (auto _ : state) {
        channel.Raise(1.0f);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_RaiseToTenHandlersOfTenOwners);

// A changing write: the change channel and the history channel, one handler each.
void BM_SharedVariableWrite(benchmark::State& state) {
    engine::World world;
    engine::GameObject& owner = world.CreateGameObject("Owner");
    engine::SharedVariable<int> variable;
    engine::EventChannel<int> changed;
    engine::EventChannel<engine::ValuePair<int>> history;
    // Both channels are attached before the loop, so each timed write reaches both handlers.
    variable.changed = &changed;
    variable.changedWithHistory = &history;
    int sum = 0;
    changed.Register(&owner, [&sum](const int& v) { sum += v; });
    history.Register(&owner, [&sum](const engine::ValuePair<int>& p) { sum += p.oldValue; });
    int value = 0;
    for (auto _ : state) {
        // The value rises on each pass, so no write repeats the one before. Writing 5 after 4 adds
        // 5 through one handler and the old value 4 through the other.
        variable.SetValue(++value);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SharedVariableWrite);

}  // namespace
