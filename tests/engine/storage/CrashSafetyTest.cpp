/*
 * Starts a separate writer program, lets it store preferences for a while, kills it and examines
 * the database it leaves. The writer prints a frame number and a time for each frame through a
 * pipe, and those lines decide which frames the store must hold. The database is checked with
 * SQLite directly before Preferences opens it, so that the verdict is on what the kill left
 * behind.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesSystem.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/TestLog.h"

extern char** environ;

namespace engine {
namespace {

// The writer's printed times are compared with this clock, so both processes have to use the same
// one. A monotonic clock does not jump when the wall time is set.
long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct FrameLine {
    int frame;
    long long writtenAt;
};

// Splits complete lines off `pending` into frames.
void TakeLines(std::string& pending, std::vector<FrameLine>& frames) {
    size_t end;
    // A read can end in the middle of a line. From "12 500\n13 6" frame 12 is taken and "13 6"
    // stays in pending until the rest arrives. Lines that do not parse are dropped.
    while ((end = pending.find('\n')) != std::string::npos) {
        std::istringstream line(pending.substr(0, end));
        FrameLine f{};
        if (line >> f.frame >> f.writtenAt) frames.push_back(f);
        pending.erase(0, end + 1);
    }
}

std::string IntegrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    // Read-only mode does not create a file, so a missing database gives "cannot open" and not a
    // new, empty, sound one. The handle is closed after a failed open too, because SQLite may
    // still have allocated it.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return verdict;
}

// A real process writes keys every frame on the real clock and is killed without warning;
// the next run must find a sound database that holds every frame written more than the
// flush interval (plus the frame in which the flush fell due) before the kill.
TEST(CrashSafety, AKilledWriterLeavesASoundStoreWithEveryWriteOlderThanTheFlushInterval) {
    test::TempFolder folder;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string program = STORAGE_CRASH_CHILD;
    std::vector<char*> argv{program.data(), const_cast<char*>(folder.path().c_str()), nullptr};
    pid_t child = -1;
    int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the write end. While it is open, the draining loop after
    // the kill would never see the end of the stream.
    close(out[1]);
    ASSERT_EQ(spawned, 0) << program;

    // Let it run 0.7 s past its first frame: long enough for a few flushes.
    std::vector<FrameLine> frames;
    std::string pending;
    const long long giveUpAt = MonotonicNs() + 10'000'000'000LL;
    char buffer[4096];
    while (MonotonicNs() < giveUpAt &&
           (frames.empty() || frames.back().writtenAt - frames.front().writtenAt < 700'000'000LL)) {
        pollfd p{out[0], POLLIN, 0};
        // The short timeout brings the loop back to its deadline check even if the writer prints
        // nothing.
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        pending.append(buffer, static_cast<size_t>(n));
        TakeLines(pending, frames);
    }
    // Taken before the signal is sent, so the writer can only have lived longer than this. That
    // errs towards requiring fewer frames.
    const long long killedAt = MonotonicNs();
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Lines written before the kill may still sit in the pipe. With the writer gone, read returns
    // them and then reports the end.
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) pending.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    TakeLines(pending, frames);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
    ASSERT_GE(frames.size(), 20u);

    long long longestFrame = 0;
    for (size_t i = 1; i < frames.size(); ++i)
        longestFrame = std::max(longestFrame, frames[i].writtenAt - frames[i - 1].writtenAt);
    // With an interval of 0.25 s, a longest frame of 0.02 s and a kill at 0.80 s, every frame
    // written by 0.53 s must be in the store.
    const long long mustHave = killedAt - static_cast<long long>(PreferencesSystem::FlushInterval * 1e9) - longestFrame;
    int required = 0;
    for (const FrameLine& f : frames) {
        // Frames are in the order printed, so the last match is the newest frame that must have
        // survived.
        if (f.writtenAt <= mustHave) required = f.frame;
    }
    ASSERT_GT(required, 0);

    EXPECT_EQ(IntegrityOf(folder.Sub("save.db")), "ok");
    test::LogCapture log;
    auto opened = Preferences::Open(folder.path());
    ASSERT_TRUE(opened.store) << opened.error;
    Preferences& prefs = *opened.store;
    const int counter = prefs.GetInt("counter");
    EXPECT_GE(counter, required) << "frames lost beyond the flush interval";
    // Allows the store to be one frame ahead of the output, for a kill that falls between a flush
    // and its line.
    EXPECT_LE(counter, frames.back().frame + 1);
    // A flush lands whole: every key holds the value of the last frame that wrote it.
    EXPECT_EQ(prefs.GetString("text"), "frame " + std::to_string(counter));
    for (int slot = 0; slot < 16; ++slot) {
        // Finds the newest frame up to counter whose remainder by 16 is the slot. For counter 37
        // and slot 3, (37 - 3) % 16 is 2, which gives frame 35. Adding 16 keeps the remainder from
        // being negative when counter is below slot; a result of zero or less means the slot was
        // not written yet.
        int lastWriter = counter - ((counter - slot) % 16 + 16) % 16;
        SCOPED_TRACE(slot);
        EXPECT_EQ(prefs.GetInt("slot" + std::to_string(slot), -1), lastWriter > 0 ? lastWriter : -1);
    }
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine
