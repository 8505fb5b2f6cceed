// Writes keys every frame through the preferences system on the real clock until it is
// killed. After each frame it prints "<frame> <monotonic ns when the frame's writes were
// made>" so the test knows which writes are old enough to have to survive the kill.
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesSystem.h"

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: storage_crash_child DATA_FOLDER\n");
        return 2;
    }
    auto opened = engine::Preferences::Open(argv[1]);
    if (!opened.store) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 3;
    }
    engine::World world(std::make_unique<engine::RealClock>());
    auto& prefs = world.AddSystem<engine::PreferencesSystem>(std::move(opened.store)).store();
    const timespec frameGap{0, 2'000'000};
    for (int frame = 1;; ++frame) {
        long long writtenAt = MonotonicNs();
        prefs.SetInt("counter", frame);
        prefs.SetInt("slot" + std::to_string(frame % 16), frame);
        prefs.SetString("text", "frame " + std::to_string(frame));
        world.Tick();
        std::printf("%d %lld\n", frame, writtenAt);
        std::fflush(stdout);
        nanosleep(&frameGap, nullptr);
    }
}
