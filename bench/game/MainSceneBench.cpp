#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/CommandLine.h"
#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

// Budgets: one frame of "Main" headless under 0.2 ms; start-up to the first frame of "Main"
// under 300 ms (release).

namespace {

namespace fs = std::filesystem;

constexpr double FrameStep = 1.0 / 60.0;
/// The scene sequence passes through its stand-in and loading scenes in a few frames; more
/// than this means it never reaches "Main".
constexpr int MaxFramesToMain = 30;

fs::path BenchFolder() {
    fs::path folder = fs::temp_directory_path() / ("offshore-bench-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

app::Options HeadlessOptions() {
    app::Options options;
    options.headless = true;
    options.fresh = true;
    options.dataDir = BenchFolder().string();
    options.contentDir = std::string(OFFSHORE_SOURCE_DIR) + "/content";
    return options;
}

/// Steps until "Main" has drawn its first frame; false when it never does.
bool StepToMain(engine::World& world) {
    for (int i = 0; i < MaxFramesToMain; ++i) {
        world.Step(FrameStep);
        if (world.activeScene().name() == "Main") {
            world.Step(FrameStep);
            return true;
        }
    }
    return false;
}

void BM_StartUpToFirstFrameOfMain(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        app::Session::Result created = app::Session::Create(HeadlessOptions());
        if (!created.session || !StepToMain(created.session->world())) {
            state.SkipWithError("the scene sequence does not reach Main");
            return;
        }
        state.PauseTiming();
        created.session->Shutdown();
        created.session.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrameOfMain)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FrameOfMain(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    app::Session::Result created = app::Session::Create(HeadlessOptions());
    if (!created.session || !StepToMain(created.session->world())) {
        state.SkipWithError("the scene sequence does not reach Main");
        return;
    }
    engine::World& world = created.session->world();
    // Past the start-up delays, so the frames measured are the steady ones.
    for (int i = 0; i < 60; ++i) world.Step(FrameStep);
    for (auto _ : state) world.Step(FrameStep);
    created.session->Shutdown();
}
BENCHMARK(BM_FrameOfMain)->Unit(benchmark::kMicrosecond);

// The busiest frames of the road: the drill fills the tank, which saves the ship's record
// and the slick's rest every frame. The iterations stay within the drilling.
void BM_FrameOfMainWhileDrilling(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    app::Options options = HeadlessOptions();
    options.scriptFile = std::string(OFFSHORE_SOURCE_DIR) + "/tests/e2e/mainroad/scripts/drill.script";
    app::Session::Result created = app::Session::Create(options);
    if (!created.session || !StepToMain(created.session->world())) {
        state.SkipWithError("the scene sequence does not reach Main");
        return;
    }
    engine::World& world = created.session->world();
    for (int i = 0; i < 180; ++i) world.Step(FrameStep);
    for (auto _ : state) world.Step(FrameStep);
    created.session->Shutdown();
}
BENCHMARK(BM_FrameOfMainWhileDrilling)->Unit(benchmark::kMicrosecond)->Iterations(240);

}  // namespace
