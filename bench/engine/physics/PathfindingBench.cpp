#include <benchmark/benchmark.h>

#include <random>

#include "engine/nav/NavGrid.h"

namespace {

using namespace engine;

// A 200 x 200 sea cut by four area walls whose gates alternate ends, so the way across
// snakes and the search visits nearly every cell: the worst case, not the usual one.
NavGrid MakeMaze(float inflate) {
    NavGrid grid;
    grid.Reset({0, 0}, 200, 200, 1.0f);
    for (int i = 1; i <= 4; ++i) {
        float x = 40.0f * static_cast<float>(i);
        bool gapLow = i % 2 == 0;
        float gapAt = gapLow ? 20.0f : 180.0f;
        grid.BlockConvex({{x - 1, 0}, {x + 1, 0}, {x + 1, gapAt - 6}, {x - 1, gapAt - 6}}, inflate);
        grid.BlockConvex({{x - 1, gapAt + 6}, {x + 1, gapAt + 6}, {x + 1, 200}, {x - 1, 200}}, inflate);
    }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> spot(5.0f, 195.0f);
    for (int i = 0; i < 60; ++i) {
        Vector2 c{spot(rng), spot(rng)};
        grid.BlockCircle(c, 2.0f + inflate);
    }
    grid.Finish();
    return grid;
}

// A 200 x 200 sea with a quay along one side, its buildings, scattered platforms and one
// area wall with a gate in the middle.
NavGrid MakeHarbour(float inflate) {
    NavGrid grid;
    grid.Reset({0, 0}, 200, 200, 1.0f);
    grid.BlockConvex({{0, 0}, {200, 0}, {200, 12}, {0, 12}}, inflate);
    for (int i = 0; i < 12; ++i) {
        float x = 8.0f + 16.0f * static_cast<float>(i);
        grid.BlockConvex({{x, 12}, {x + 8, 12}, {x + 8, 20}, {x, 20}}, inflate);
    }
    grid.BlockConvex({{99, 20}, {101, 20}, {101, 120}, {99, 120}}, inflate);
    grid.BlockConvex({{99, 130}, {101, 130}, {101, 200}, {99, 200}}, inflate);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spot(30.0f, 195.0f);
    for (int i = 0; i < 40; ++i) grid.BlockCircle({spot(rng), spot(rng)}, 2.5f + inflate);
    grid.Finish();
    return grid;
}

// Budget: one query across the whole 200 x 200 surface under 1 ms in release.
void BM_PathAcrossHarbour200x200(benchmark::State& state) {
    NavGrid grid = MakeHarbour(0.5f);
    Vector3 from{5, 0, 30}, to{195, 0, 190};
    size_t corners = 0;
    for (auto _ : state) {
        NavMeshPath path = grid.FindPath(from, to);
        corners = path.corners.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathAcrossHarbour200x200)->Unit(benchmark::kMicrosecond);

void BM_PathAcrossMaze200x200(benchmark::State& state) {
    NavGrid grid = MakeMaze(0.5f);
    Vector3 from{2, 0, 100}, to{198, 0, 100};
    size_t corners = 0;
    for (auto _ : state) {
        NavMeshPath path = grid.FindPath(from, to);
        corners = path.corners.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_PathAcrossMaze200x200)->Unit(benchmark::kMicrosecond);

// A target walled off from the start: the nearest reachable point, not a search of everything twice.
void BM_PathToUnreachableTarget200x200(benchmark::State& state) {
    NavGrid grid = MakeMaze(0.5f);
    grid.BlockConvex({{100, 0}, {102, 0}, {102, 200}, {100, 200}}, 0.5f);
    grid.Finish();
    Vector3 from{2, 0, 2}, to{198, 0, 198};
    for (auto _ : state) benchmark::DoNotOptimize(grid.FindPath(from, to));
}
BENCHMARK(BM_PathToUnreachableTarget200x200)->Unit(benchmark::kMicrosecond);

}  // namespace
