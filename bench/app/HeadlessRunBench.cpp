#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/e2e/demo/DemoContent.h"

namespace {

namespace fs = std::filesystem;

// Budget: `offshore --headless --seconds 30` of the demo scene runs in well under a second of
// wall time, start-up (content, save) and teardown included.
void BM_HeadlessThirtySecondsOfTheDemo(benchmark::State& state) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
    fs::path folder = fs::temp_directory_path() / "offshore-bench-headless";
    fs::remove_all(folder);
    fs::create_directories(folder);
    app::Options options;
    options.headless = true;
    options.seconds = 30.0;
    options.contentDir = app::test::MakeDemoContent(folder).string();
    options.dataDir = (folder / "save").string();
    for (auto _ : state) {
        app::Session::Result run = app::Session::Create(options);
        if (!run.session) {
            state.SkipWithError(run.error.c_str());
            break;
        }
        while (!run.session->ShouldStop()) run.session->world().Step(1.0 / 60.0);
        run.session->Shutdown();
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_HeadlessThirtySecondsOfTheDemo)->Unit(benchmark::kMillisecond);

}  // namespace
