/*
 * Stores preferences as typed rows in one SQLite file. Open takes the folder lock before it
 * touches the database, checks an existing file and sets a damaged one aside; Prepare then creates
 * the tables and compiles the statements that Load and Write reuse. Load copies the rows into a
 * map. Write runs the optional clear, the deletes and then the sorted upserts in one transaction,
 * and rolls back if a step after the begin fails.
 */
#include "engine/storage/SqliteBackend.h"

#include <atomic>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SQLite integers have 64 bits, so a stored number may not fit: 3000000000 becomes 2147483647
// instead of wrapping to a negative value.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool TypeFromName(const unsigned char* text, PrefType& type) {
    if (!text) return false;
    std::string_view name(reinterpret_cast<const char*>(text));
    for (PrefType t : {PrefType::Int, PrefType::Float, PrefType::String}) {
        if (name == PrefTypeName(t)) {
            type = t;
            return true;
        }
    }
    return false;
}

// How long a connection waits for another program (the sqlite3 tool, a backup) that holds the
// file, before it gives up with "busy".
std::atomic<int> BusyTimeoutMs{5000};

struct IntegrityVerdict {
    /// Another program holds the file: nothing is known about its state, so it must never be
    /// taken for damaged and set aside.
    bool busy = false;
    /// Empty when the file is a sound database, else what is wrong with it.
    std::string fault;
};

// Extended result codes keep the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF gives 5, which is SQLITE_BUSY.
bool IsBusy(int rc) {
    int primary = rc & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

IntegrityVerdict CheckIntegrity(const std::string& path) {
    IntegrityVerdict verdictOut;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // SQLite can hand back a handle even when opening fails, and it still has to be closed, so
    // ownership is taken before rc is checked.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
    // A busy result fills fault as well, with SQLite's message, so callers must test busy before
    // they treat a fault as damage.
    auto fail = [&](int code) {
        verdictOut.busy = IsBusy(code);
        verdictOut.fault = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
        return verdictOut;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(raw, BusyTimeoutMs.load());
    sqlite3_stmt* rawStatement = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &rawStatement, nullptr);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(rawStatement, sqlite3_finalize);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(rawStatement);
    if (rc != SQLITE_ROW) return fail(rc);
    // quick_check answers a single "ok" row for a sound file and rows describing problems
    // otherwise, so the first row decides and its text becomes the fault.
    const unsigned char* verdict = sqlite3_column_text(rawStatement, 0);
    std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
    if (text != "ok") verdictOut.fault = text.empty() ? std::string("no verdict") : text;
    return verdictOut;
}

// Moves the file and its journal out of the way under a name that is not taken yet, so the
// sqlite3 tool can still open the pair. A journal left behind would be replayed into the
// fresh store, so it must go first. Returns the new name, or empty when a move failed.
std::string SetAside(const std::string& path, const std::string& stamp) {
    std::error_code ec;
    std::string target = path + ".corrupt-" + stamp;
    // A name counts as taken when either half of the pair exists, so an earlier kept journal is
    // not overwritten. If the plain stamped name is taken, the next tries end in "-2", then "-3".
    for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n)
        target = path + ".corrupt-" + stamp + "-" + std::to_string(n);
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", target + "-wal", ec);
        if (ec) return {};
    }
    // The -shm file is only an index that SQLite rebuilds from the journal, so it is deleted, not
    // kept. A failure here is ignored, since the rename sets ec again.
    fs::remove(path + "-shm", ec);
    fs::rename(path, target, ec);
    if (ec) return {};
    return target;
}

}  // namespace

// Negative durations become 0, which makes SQLite give up at once. The value is read while a
// connection is being opened, so connections already open keep theirs.
void SqliteBackend::SetBusyTimeout(std::chrono::milliseconds timeout) {
    BusyTimeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, timeout.count()));
}

void SqliteBackend::DbCloser::operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
void SqliteBackend::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteBackend::SqliteBackend(std::string dbPath, std::unique_ptr<FolderLock> folderLock)
    : path(std::move(dbPath)), lock(std::move(folderLock)) {}

SqliteBackend::~SqliteBackend() {
    // Statements go before the connection that made them.
    beginStatement.reset();
    commitStatement.reset();
    rollbackStatement.reset();
    upsertStatement.reset();
    batchStatement.reset();
    deleteStatement.reset();
    clearStatement.reset();
    selectStatement.reset();
    // The connection closes in the destructor body, while the lock member is still alive, so
    // another copy cannot get the folder before this one has let go of the file.
    db.reset();
}

// The stamp is in UTC and has no colons, so it suits a file name: one second after the epoch gives
// 19700101T000001Z.
std::string SqliteBackend::FileStamp(std::chrono::system_clock::time_point utc) {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &parts);
    return buffer;
}

SqliteBackend::Result SqliteBackend::Open(const std::string& folder, std::chrono::system_clock::time_point utcNow) {
    Result result;
    auto locked = FolderLock::Acquire(folder);
    if (!locked.lock) {
        result.error = std::move(locked.error);
        return result;
    }
    std::string dbPath = folder + "/" + FileName;
    std::error_code ec;
    if (fs::exists(dbPath, ec)) {
        IntegrityVerdict verdict = CheckIntegrity(dbPath);
        if (verdict.busy) {
            result.error = Str("Preferences: ", dbPath, " is held by another program (", verdict.fault,
                               "); close it and start again");
            return result;
        }
        const std::string& fault = verdict.fault;
        if (!fault.empty()) {
            std::string kept = SetAside(dbPath, FileStamp(utcNow));
            if (kept.empty()) {
                result.error = Str("Preferences: ", dbPath, " is damaged (", fault,
                                   ") and could not be moved aside; move it away by hand to start fresh");
                return result;
            }
            Log::Error(Str("Preferences: ", dbPath, " is damaged (", fault, "); kept it as ",
                           fs::path(kept).filename().string(), " and started a fresh store"));
        }
    }
    // The backend now owns the lock, so if Prepare fails, destroying the backend closes the
    // connection and releases the lock as well.
    std::unique_ptr<SqliteBackend> backend(new SqliteBackend(dbPath, std::move(locked.lock)));
    std::string error = backend->Prepare();
    if (!error.empty()) {
        result.error = Str("Preferences: cannot open ", dbPath, ": ", error);
        return result;
    }
    result.backend = std::move(backend);
    return result;
}

std::string SqliteBackend::Prepare() {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
    sqlite3_busy_timeout(raw, BusyTimeoutMs.load());
    // Fixed statements without parameters; nothing from outside reaches them.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY,"
        " type TEXT NOT NULL CHECK(type IN ('int','float','string')), value) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value);";
    char* message = nullptr;
    rc = sqlite3_exec(raw, setup, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return text;
    }
    std::string batchSql = "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)";
    // The base text already holds one group of placeholders, so the loop starts at 1: if
    // RowsPerBatch were 3, it would add two groups, giving 9 parameters.
    for (size_t i = 1; i < RowsPerBatch; ++i) batchSql += ", (?, ?, ?)";
    struct Entry {
        Statement& statement;
        const char* sql;
    };
    // These compile only once the tables exist, so the setup script runs first. BEGIN IMMEDIATE
    // claims the write lock up front, so a competing writer shows up at the begin and not halfway
    // through the changes.
    Entry entries[] = {
        {beginStatement, "BEGIN IMMEDIATE"},
        {commitStatement, "COMMIT"},
        {rollbackStatement, "ROLLBACK"},
        {upsertStatement, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)"},
        {batchStatement, batchSql.c_str()},
        {deleteStatement, "DELETE FROM prefs WHERE key = ?1"},
        {clearStatement, "DELETE FROM prefs"},
        {selectStatement, "SELECT key, type, value FROM prefs"},
    };
    for (Entry& e : entries) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(raw, e.sql, -1, &statement, nullptr);
        e.statement.reset(statement);
        if (rc != SQLITE_OK) return sqlite3_errmsg(raw);
    }
    sqlite3_stmt* version = nullptr;
    // OR IGNORE keeps a version row that is already there, so only a file without one receives
    // SchemaVersion.
    rc = sqlite3_prepare_v2(raw, "INSERT OR IGNORE INTO meta(key, value) VALUES('schema_version', ?1)", -1, &version,
                            nullptr);
    Statement versionStatement(version);
    if (rc != SQLITE_OK) return sqlite3_errmsg(raw);
    sqlite3_bind_int(version, 1, SchemaVersion);
    if (sqlite3_step(version) != SQLITE_DONE) return sqlite3_errmsg(raw);
    return {};
}

void SqliteBackend::LogFailure(const char* what) const {
    Log::Error(Str("Preferences: ", what, " failed on ", path, ": ", sqlite3_errmsg(db.get())));
}

// Steps once, which is enough for the statements used here, as they return no rows. The reset and
// the clearing happen on failure too: the statement must be ready for reuse, and its bindings may
// point at caller memory that is gone after Write.
bool SqliteBackend::Run(sqlite3_stmt* statement, const char* what) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
    LogFailure(what);
    return false;
}

bool SqliteBackend::Load(PrefMap& into) {
    into.clear();
    sqlite3_stmt* s = selectStatement.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(s, 0);
        PrefValue value;
        // A row without a key or with an unknown type name is skipped, so it does not fail the
        // whole load.
        if (!key || !TypeFromName(sqlite3_column_text(s, 1), value.type)) continue;
        switch (value.type) {
            case PrefType::Int:
                value.intValue = ClampToInt32(sqlite3_column_int64(s, 2));
                break;
            case PrefType::Float:
                value.floatValue = static_cast<float>(sqlite3_column_double(s, 2));
                break;
            case PrefType::String: {
                const unsigned char* text = sqlite3_column_text(s, 2);
                // The explicit byte count keeps zero bytes inside the text, which a plain C string
                // copy would cut off. A NULL value leaves the string empty.
                if (text) value.stringValue.assign(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, 2));
                break;
            }
        }
        into.insert_or_assign(std::string(reinterpret_cast<const char*>(key), sqlite3_column_bytes(s, 0)),
                              std::move(value));
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) LogFailure("reading the stored keys");
    // Needed after success and failure alike: it ends the read and lets the statement start again
    // from the first row.
    sqlite3_reset(s);
    return ok;
}

// Fills three parameters in a row, starting at first: key, type name, value. The change must carry
// a value, since it is dereferenced unchecked. SQLITE_STATIC means SQLite copies no text, so key
// and string must stay put until Run has stepped the statement.
void SqliteBackend::BindRow(sqlite3_stmt* s, int first, const PrefChange& change) {
    const PrefValue& v = *change.value;
    sqlite3_bind_text(s, first, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, first + 1, PrefTypeName(v.type), -1, SQLITE_STATIC);
    switch (v.type) {
        case PrefType::Int:
            sqlite3_bind_int(s, first + 2, v.intValue);
            break;
        // A float widens to double exactly, so reading it back narrows to the same float.
        case PrefType::Float:
            sqlite3_bind_double(s, first + 2, static_cast<double>(v.floatValue));
            break;
        case PrefType::String:
            sqlite3_bind_text(s, first + 2, v.stringValue.data(), static_cast<int>(v.stringValue.size()),
                              SQLITE_STATIC);
            break;
    }
}

// Returns true only after the commit. Deletes run while the span is scanned and upserts follow, so
// if a span held both for one key, the write would win.
bool SqliteBackend::Write(bool clearFirst, std::span<const PrefChange> changes) {
    // Rows in key order walk the b-tree once instead of seeking at random.
    std::vector<const PrefChange*> writes;
    writes.reserve(changes.size());
    bool ok = Run(beginStatement.get(), "starting a transaction");
    // No transaction was opened, so there is nothing to roll back.
    if (!ok) return false;
    if (clearFirst) ok = Run(clearStatement.get(), "deleting every key");
    for (const PrefChange& change : changes) {
        if (change.value) {
            writes.push_back(&change);
            continue;
        }
        if (!ok) break;
        sqlite3_stmt* s = deleteStatement.get();
        sqlite3_bind_text(s, 1, change.key.data(), static_cast<int>(change.key.size()), SQLITE_STATIC);
        ok = Run(s, "deleting a key");
    }
    std::sort(writes.begin(), writes.end(), [](const PrefChange* a, const PrefChange* b) { return a->key < b->key; });
    // Counts the rows already written and never passes writes.size(), so the unsigned subtraction
    // cannot wrap. If RowsPerBatch were 100, 250 writes would take two batches and 50 single
    // upserts.
    size_t next = 0;
    // Many rows per statement: the per-statement cost, not the b-tree, dominates a flush.
    for (; ok && writes.size() - next >= RowsPerBatch; next += RowsPerBatch) {
        sqlite3_stmt* s = batchStatement.get();
        // SQLite numbers parameters from 1 and each row uses three, so rows 0, 1 and 2 start at 1,
        // 4 and 7.
        for (size_t i = 0; i < RowsPerBatch; ++i) BindRow(s, static_cast<int>(3 * i + 1), *writes[next + i]);
        ok = Run(s, "writing keys");
    }
    for (; ok && next < writes.size(); ++next) {
        BindRow(upsertStatement.get(), 1, *writes[next]);
        ok = Run(upsertStatement.get(), "writing a key");
    }
    if (ok && Run(commitStatement.get(), "committing")) return true;
    // A failed step or a busy commit can leave the transaction open, and the next BEGIN would then
    // fail. If SQLite has already rolled back by itself, this statement fails too, which is logged
    // and changes nothing.
    Run(rollbackStatement.get(), "rolling back");
    return false;
}

}  // namespace engine
