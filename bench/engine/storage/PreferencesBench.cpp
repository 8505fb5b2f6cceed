/*
 * Measures both ends of a preference store: writing 1,000 changed keys to disk in one save, and
 * reading cached integers from a store held in memory. The disk case works in a temporary folder
 * that is removed when the benchmark function returns.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"

namespace {

// Budgets: one flush of 1,000 dirty keys under 5 ms; 1,000,000 GetInt reads of cached keys under 50 ms.

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "offshore-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
        // On failure path stays empty.
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchFolder() {
        // The error_code form reports failure without throwing, which a destructor needs.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::vector<std::string> Keys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("QV_currency_key_" + std::to_string(i));
    return keys;
}

void BM_Flush1000DirtyKeysInOneTransaction(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and the folder after it.
    BenchFolder folder;
    auto opened = engine::Preferences::Open(folder.path);
    if (!opened.store) {
        state.SkipWithError(opened.error.c_str());
        return;
    }
    engine::Preferences& prefs = *opened.store;
    const auto keys = Keys(1000);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A new round number changes the values, so all 1,000 keys (334 ints, 333 floats, 333
        // strings) differ from the last save.
        ++round;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i % 3 == 0)
                prefs.SetInt(keys[i], round);
            else if (i % 3 == 1)
                prefs.SetFloat(keys[i], static_cast<float>(round) * 0.5f);
            else
                prefs.SetString(keys[i], "value " + std::to_string(round));
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(prefs.Save());
    }
}
BENCHMARK(BM_Flush1000DirtyKeysInOneTransaction)->Unit(benchmark::kMillisecond);

void BM_OneMillionGetIntOfCachedKeys(benchmark::State& state) {
    auto prefs = engine::Preferences::InMemory();
    const auto keys = Keys(1000);
    for (size_t i = 0; i < keys.size(); ++i) prefs->SetInt(keys[i], static_cast<int>(i));
    for (auto _ : state) {
        long long sum = 0;
        // Keys are built beforehand and cycled, so each is read 1,000 times per pass without
        // timing string construction.
        for (int i = 0; i < 1'000'000; ++i) sum += prefs->GetInt(keys[static_cast<size_t>(i) % keys.size()]);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_OneMillionGetIntOfCachedKeys)->Unit(benchmark::kMillisecond);

}  // namespace
