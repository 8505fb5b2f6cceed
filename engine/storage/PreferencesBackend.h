#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);

/// One stored value; only the member of its type means anything.
struct PrefValue {
    PrefType type = PrefType::Int;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    bool operator==(const PrefValue&) const = default;
};

struct PrefKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
};

/// Keyed by text, looked up by string_view without allocating.
using PrefMap = std::unordered_map<std::string, PrefValue, PrefKeyHash, std::equal_to<>>;

/// A key to write, or to delete when value is null. Valid only during the Write call.
struct PrefChange {
    std::string_view key;
    const PrefValue* value = nullptr;
};

/// Where the preferences cache persists to. Main thread only.
class PreferencesBackend {
public:
    virtual ~PreferencesBackend() = default;
    /// Every stored key, read once when the store opens.
    virtual bool Load(PrefMap& into) = 0;
    /// One transaction: every change lands or none does. clearFirst drops every stored key
    /// before the changes apply (a DeleteAll since the last write).
    virtual bool Write(bool clearFirst, std::span<const PrefChange> changes) = 0;
    /// For log lines: where the data lives.
    virtual std::string Describe() const = 0;
};

/// The in-memory store: keeps what was written for the life of the object, so tests can
/// check what a flush persisted and how many transactions it took.
class MemoryPreferencesBackend final : public PreferencesBackend {
public:
    MemoryPreferencesBackend() = default;
    explicit MemoryPreferencesBackend(PrefMap initial) : rows(std::move(initial)) {}

    bool Load(PrefMap& into) override;
    bool Write(bool clearFirst, std::span<const PrefChange> changes) override;
    std::string Describe() const override { return "memory"; }

    const PrefMap& stored() const { return rows; }
    int transactionCount() const { return transactions; }
    /// Makes the next writes fail, as a full disk would.
    void SetFailWrites(bool fail) { failWrites = fail; }

private:
    PrefMap rows;
    int transactions = 0;
    bool failWrites = false;
};

}  // namespace engine
