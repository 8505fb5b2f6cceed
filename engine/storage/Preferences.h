#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/storage/PreferencesBackend.h"

namespace engine {

/// The key-value store every feature saves into: int, float and string values.
/// Reads come from memory; writes land in memory at once and mark their key, and the
/// marked keys reach the backend in one transaction on Flush (the PreferencesSystem
/// calls it at the end of a frame at most every 250 ms, and on pause, focus loss and
/// quit) or on Save. A key written as one type and read as another gives the default.
///
/// Game code reaches the run's store through Preferences::Current(): the store of the
/// PreferencesSystem of the current World. Whoever opens the store hands it to that
/// system; tests give each World its own in-memory store. Main thread only.
class Preferences {
public:
    explicit Preferences(std::unique_ptr<PreferencesBackend> backend);
    /// Flushes what is still marked.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    /// A store that keeps its data in memory for its own lifetime.
    static std::unique_ptr<Preferences> InMemory();

    struct OpenResult {
        std::unique_ptr<Preferences> store;
        /// Why there is no store, in words for the player (another copy running, an unusable folder).
        std::string error;
    };
    /// The SQLite store save.db in `dataFolder` (created with mode 0700 when missing),
    /// locked against a second process for the store's lifetime.
    static OpenResult Open(const std::string& dataFolder);

    /// The store of World::Current()'s PreferencesSystem, or nullptr when there is none.
    /// Do not keep the pointer past the call.
    static Preferences* Current();

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    /// Writes every marked key now. False when the backend refused; the keys stay marked
    /// and the next flush tries again.
    bool Save();
    bool Flush() { return Save(); }

    bool isDirty() const { return clearPending || !dirty.empty(); }
    size_t dirtyCount() const { return dirty.size(); }
    size_t keyCount() const { return values.size(); }
    PreferencesBackend& backend() const { return *store; }

private:
    void Put(std::string_view key, PrefValue value);
    const PrefValue* Find(std::string_view key, PrefType type) const;

    std::unique_ptr<PreferencesBackend> store;
    PrefMap values;
    std::unordered_set<std::string, PrefKeyHash, std::equal_to<>> dirty;
    bool clearPending = false;
    bool lastFlushFailed = false;
};

}  // namespace engine
