/*
 * Checks how the SQLite store behaves on disk: the layout of its rows, the permissions of its
 * folder, its refusal to share a save, and its recovery from a damaged one. The tests open a store
 * on a temporary folder, then look at the result from outside with raw SQLite calls and file
 * listings. A damaged file is renamed and replaced by an empty store, while a file that is merely
 * locked must be left where it is. Order matters throughout, because closing a store both writes
 * its pending values and frees the folder for the next open.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "engine/storage/SqliteBackend.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads save.db with plain SQL, as a player with the sqlite3 tool would.
std::vector<std::string> Query(const std::string& path, const char* sql) {
    // Returns one string per row with the columns joined by "|", such as "QV_ID|string|id", and
    // shows an SQL null as "NULL". The connection is read-only, so looking at the save cannot
    // change it, even while a store has it open.
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &s, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // The statement stays null if preparing failed. The loop is then skipped, finalize accepts the
    // null, and the caller gets an empty list beside the recorded failure.
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const unsigned char* text = sqlite3_column_text(s, i);
            row += (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "NULL");
        }
        rows.push_back(row);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Finds damaged saves by the prefix of their renamed files. Directory order is unspecified, so
// callers should not depend on the order of the names.
std::vector<std::string> SetAsideFiles(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("save.db.corrupt-")) names.push_back(name);
    }
    return names;
}

// Replaces the whole file. Binary mode keeps the bytes as given, and the stream is flushed and
// closed when the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TEST(SqliteBackend, TheSaveIsPlainSqlWithTypedRowsAndASchemaVersion) {
    test::TempFolder folder;
    {
        auto opened = Preferences::Open(folder.path());
        ASSERT_TRUE(opened.store) << opened.error;
        opened.store->SetInt("QV_termsAccepted", 1);
        opened.store->SetFloat("QV_currency_Dollar", 2.5f);
        opened.store->SetString("QV_ID", "id");
        ASSERT_TRUE(opened.store->Save());
        std::string db = folder.Sub("save.db");
        EXPECT_EQ(
            Query(db, "SELECT key, type, value FROM prefs ORDER BY key"),
            (std::vector<std::string>{"QV_ID|string|id", "QV_currency_Dollar|float|2.5", "QV_termsAccepted|int|1"}));
        EXPECT_EQ(Query(db, "SELECT value FROM meta WHERE key = 'schema_version'"), (std::vector<std::string>{"1"}));
        EXPECT_EQ(Query(db, "PRAGMA journal_mode"), (std::vector<std::string>{"wal"}));
    }
}

TEST(SqliteBackend, TheDataFolderIsCreatedPrivate) {
    test::TempFolder folder;
    // Neither "share" nor "offshore" exists yet, so the open has to create a chain of folders.
    std::string nested = folder.Sub("share/offshore");
    auto opened = Preferences::Open(nested);
    ASSERT_TRUE(opened.store) << opened.error;
    struct stat info {};
    ASSERT_EQ(stat(nested.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: full access for the owner and
    // none for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(SqliteBackend, ASecondOpenOfTheSameFolderIsRefusedUntilTheFirstCloses) {
    test::TempFolder folder;
    auto first = Preferences::Open(folder.path());
    ASSERT_TRUE(first.store) << first.error;
    auto second = Preferences::Open(folder.path());
    EXPECT_FALSE(second.store);
    EXPECT_NE(second.error.find("another running copy of the game is using the data folder"), std::string::npos)
        << second.error;
    // Only destroying the first store frees the folder. The refused attempt in between must not
    // disturb its hold.
    first.store.reset();
    auto third = Preferences::Open(folder.path());
    EXPECT_TRUE(third.store) << third.error;
}

// Damages the save so that it is not recognised as a database at all. Like TruncatedSave, it
// returns the text the log line must contain.
std::string GarbageSave(const std::string& folder) {
    WriteFile(folder + "/save.db", std::string(5000, 'x'));
    return "file is not a database";
}

// Damages a real save by cutting it in half. The 400 values of 200 characters come to 80,000 bytes
// of text, so the cut removes pages that hold data while the start of the file stays readable.
std::string TruncatedSave(const std::string& folder) {
    {
        auto opened = Preferences::Open(folder);
        EXPECT_TRUE(opened.store) << opened.error;
        // No Save is needed, since leaving the block closes the store and writes the keys. The
        // file must also be closed before it is resized.
        for (int i = 0; i < 400; ++i) opened.store->SetString("key" + std::to_string(i), std::string(200, 'v'));
    }
    // Closing the last connection folds the journal into save.db, so the cut hits the data.
    EXPECT_FALSE(fs::exists(folder + "/save.db-wal"));
    fs::resize_file(folder + "/save.db", fs::file_size(folder + "/save.db") / 2);
    return "malformed";
}

TEST(SqliteBackend, ADamagedSaveIsSetAsideWithOneLogLineAndAFreshStoreOpens) {
    struct Case {
        const char* name;
        std::string (*damage)(const std::string& folder);
    };
    for (const Case& c : {Case{"garbage", GarbageSave}, Case{"truncated", TruncatedSave}}) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        std::string reason = c.damage(folder.path());
        // The capture starts after the damage is done, so the single error counted below comes
        // from the open that finds it.
        test::LogCapture log;
        auto opened = Preferences::Open(folder.path());
        ASSERT_TRUE(opened.store) << opened.error;
        EXPECT_EQ(opened.store->keyCount(), 0u);
        std::vector<std::string> kept = SetAsideFiles(folder.path());
        ASSERT_EQ(kept.size(), 1u);
        // The whole name has to match: eight digits, a T, six digits and a Z. A numbered suffix
        // would fail here, because nothing else was set aside in this folder.
        EXPECT_TRUE(std::regex_match(kept[0], std::regex(R"(save\.db\.corrupt-\d{8}T\d{6}Z)"))) << kept[0];
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find(reason), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find("kept it as " + kept[0] + " and started a fresh store"), std::string::npos)
            << log.errors()[0];

        // Writes to the fresh store and opens it again, to show that the replacement is a working
        // save and that the second open leaves the damaged copy in place.
        opened.store->SetInt("fresh", 1);
        opened.store.reset();
        auto again = Preferences::Open(folder.path());
        ASSERT_TRUE(again.store) << again.error;
        EXPECT_EQ(again.store->GetInt("fresh"), 1);
        EXPECT_EQ(again.store->keyCount(), 1u);
        EXPECT_TRUE(fs::exists(folder.Sub(kept[0])));
    }
}

TEST(SqliteBackend, ASaveHeldByAnotherProgramIsRefusedNeverSetAside) {
    test::TempFolder folder;
    {
        auto first = Preferences::Open(folder.path());
        ASSERT_TRUE(first.store) << first.error;
        first.store->SetInt("money", 925);
    }
    std::string path = folder.Sub("save.db");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &holder, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // In WAL mode an exclusive transaction still lets other connections read. The exclusive
    // locking mode, set before the first access, is what shuts them out.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT count(*) FROM prefs;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The timeout is static and so applies to later opens too. 50 ms keeps the expected refusal
    // quick, and the longer value is set again once the holder is gone.
    SqliteBackend::SetBusyTimeout(std::chrono::milliseconds(50));
    auto refused = Preferences::Open(folder.path());
    EXPECT_FALSE(refused.store);
    EXPECT_NE(refused.error.find("held by another program"), std::string::npos) << refused.error;
    EXPECT_TRUE(SetAsideFiles(folder.path()).empty());
    // With exclusive locking the COMMIT alone does not release the file. The connection has to
    // close before the store can open it again.
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    SqliteBackend::SetBusyTimeout(std::chrono::milliseconds(5000));

    auto again = Preferences::Open(folder.path());
    ASSERT_TRUE(again.store) << again.error;
    EXPECT_EQ(again.store->GetInt("money"), 925);
}

TEST(SqliteBackend, SetAsideNamesCarryTheUtcStampAndNeverOverwriteEachOther) {
    test::TempFolder folder;
    // A fixed time of 14:03:49 UTC on 27 December 2026 gives the stamp 20261227T140349Z. Passing
    // the same time in both rounds forces the two names to collide, so the second one takes the
    // suffix "-2".
    auto at = std::chrono::sys_days{std::chrono::December / 27 / 2026} + std::chrono::hours(14) +
              std::chrono::minutes(3) + std::chrono::seconds(49);
    for (int i = 0; i < 2; ++i) {
        // Overwrites the fresh save left by the round before. The backend of that round was closed
        // at the end of the loop body, so the folder is free again.
        GarbageSave(folder.path());
        test::LogCapture log;
        auto opened = SqliteBackend::Open(folder.path(), at);
        ASSERT_TRUE(opened.backend) << opened.error;
    }
    EXPECT_TRUE(fs::exists(folder.Sub("save.db.corrupt-20261227T140349Z")));
    EXPECT_TRUE(fs::exists(folder.Sub("save.db.corrupt-20261227T140349Z-2")));
}

}  // namespace
}  // namespace engine
