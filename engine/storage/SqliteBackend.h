#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/storage/FolderLock.h"
#include "engine/storage/PreferencesBackend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The preferences on disk: save.db in the data folder, a table a player can read with the
/// sqlite3 tool (prefs(key, type, value) and meta(key, value) holding the schema version),
/// WAL journal with synchronous NORMAL, so a crash keeps every committed flush. Only
/// prepared statements with bound parameters touch it.
class SqliteBackend final : public PreferencesBackend {
public:
    static constexpr const char* FileName = "save.db";
    static constexpr int SchemaVersion = 1;
    static constexpr size_t RowsPerBatch = 64;

    struct Result {
        std::unique_ptr<SqliteBackend> backend;
        std::string error;
    };
    /// Locks the folder, then opens save.db. A file that is not a database or fails its quick
    /// check is renamed to save.db.corrupt-<UTC stamp> and a fresh store starts.
    static Result Open(const std::string& folder,
                       std::chrono::system_clock::time_point utcNow = std::chrono::system_clock::now());

    ~SqliteBackend() override;

    bool Load(PrefMap& into) override;
    bool Write(bool clearFirst, std::span<const PrefChange> changes) override;
    std::string Describe() const override { return path; }

    /// How long an open waits for another program that holds save.db (5 s unless changed).
    static void SetBusyTimeout(std::chrono::milliseconds timeout);

    /// "20261227T140349Z", as used in the name of a file set aside.
    static std::string FileStamp(std::chrono::system_clock::time_point utc);

private:
    struct DbCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Db = std::unique_ptr<sqlite3, DbCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    SqliteBackend(std::string dbPath, std::unique_ptr<FolderLock> folderLock);
    std::string Prepare();
    bool Run(sqlite3_stmt* statement, const char* what);
    void LogFailure(const char* what) const;
    static void BindRow(sqlite3_stmt* statement, int firstParameter, const PrefChange& change);

    std::string path;
    std::unique_ptr<FolderLock> lock;
    Db db;
    Statement beginStatement, commitStatement, rollbackStatement;
    Statement upsertStatement, batchStatement, deleteStatement, clearStatement, selectStatement;
};

}  // namespace engine
