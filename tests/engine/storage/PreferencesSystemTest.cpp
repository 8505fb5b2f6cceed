/*
 * Checks when changed preferences are passed on to their backend. Writes mark keys as dirty, and
 * the system flushes them at the end of a frame, but not more often than its interval allows;
 * pausing, losing focus, quitting and saving flush without waiting. An in-memory backend counts
 * transactions and shows what was stored, so no files are involved. The final test follows which
 * world's store is the current one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesSystem.h"

namespace engine {
namespace {

// Each reference is initialised from the member above it, so the order of declaration must stay.
// The cast to the memory backend is unchecked and relies on a system added without arguments using
// that backend.
struct Fixture {
    World world;
    PreferencesSystem& system = world.AddSystem<PreferencesSystem>();
    Preferences& prefs = system.store();
    MemoryPreferencesBackend& memory = static_cast<MemoryPreferencesBackend&>(prefs.backend());
};

TEST(PreferencesSystem, DirtyKeysReachTheStoreAtAFrameEndAtMostEveryQuarterSecond) {
    Fixture f;
    struct Frame {
        double endsAt;
        bool write;
        int transactions;  // after the frame
    };
    // Frames of 0.125 s (exact in binary, so the 0.25 s boundary is met exactly).
    const Frame timeline[] = {
        {0.125, true, 1},                    // the first dirty frame flushes at once
        {0.25, true, 1},                     // 0.125 s after the flush: waits
        {0.375, false, 2},                   // 0.25 s after it: flushed
        {0.5, false, 2},                     // nothing marked, nothing written
        {0.625, false, 2}, {0.75, true, 3},  // long after the last flush: at once
        {0.875, true, 3},  {1.0, true, 4},
    };
    for (const Frame& frame : timeline) {
        SCOPED_TRACE(frame.endsAt);
        // Stores the frame's number: a frame that ends at 0.125 writes 1, and the one that ends at
        // 1.0 writes 8, the value checked at the end.
        if (frame.write) f.prefs.SetInt("counter", static_cast<int>(frame.endsAt * 8));
        f.world.Step(0.125);
        EXPECT_EQ(f.world.clock().Now(), frame.endsAt);
        // The count is of transactions and not of keys. The write at 0.875 comes too soon after
        // the flush at 0.75, so it goes out together with the next one at 1.0.
        EXPECT_EQ(f.memory.transactionCount(), frame.transactions);
    }
    EXPECT_EQ(f.memory.stored().at("counter").intValue, 8);
}

TEST(PreferencesSystem, PauseFocusLossQuitAndSaveFlushAtOnce) {
    struct Case {
        const char* name;
        std::function<void(World&, Preferences&)> act;
        bool flushes;
    };
    // Resuming and gaining focus are the counterparts that must not flush.
    const Case cases[] = {
        {"pause", [](World& w, Preferences&) { w.SetApplicationPaused(true); }, true},
        {"resume", [](World& w, Preferences&) { w.SetApplicationPaused(false); }, false},
        {"focus loss", [](World& w, Preferences&) { w.SetApplicationFocused(false); }, true},
        {"focus gain", [](World& w, Preferences&) { w.SetApplicationFocused(true); }, false},
        {"quit", [](World& w, Preferences&) { w.Quit(); }, true},
        {"save", [](World&, Preferences& p) { EXPECT_TRUE(p.Save()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.prefs.SetInt("warm", 1);
        f.world.Step(0.125);  // flushes, so the next frame end would have to wait
        f.prefs.SetInt("coins", 5);
        // No frame is stepped after the second write, so only this action can have brought the key
        // to the backend.
        c.act(f.world, f.prefs);
        EXPECT_EQ(f.memory.stored().count("coins"), c.flushes ? 1u : 0u);
    }
}

TEST(PreferencesSystem, CurrentIsTheStoreOfTheCurrentWorld) {
    EXPECT_EQ(Preferences::Current(), nullptr);
    // A new world becomes the current one, but without a PreferencesSystem it has no store to
    // offer, so the answer is still null.
    World bare;
    EXPECT_EQ(Preferences::Current(), nullptr);
    World first;
    Preferences& firstStore = first.AddSystem<PreferencesSystem>().store();
    EXPECT_EQ(Preferences::Current(), &firstStore);
    World second;
    Preferences& secondStore = second.AddSystem<PreferencesSystem>().store();
    EXPECT_EQ(Preferences::Current(), &secondStore);
    Preferences::Current()->SetInt("k", 2);
    EXPECT_FALSE(firstStore.HasKey("k"));
    // Being current can be handed back to an older world, and the store follows it.
    first.MakeCurrent();
    EXPECT_EQ(Preferences::Current(), &firstStore);
}

}  // namespace
}  // namespace engine
