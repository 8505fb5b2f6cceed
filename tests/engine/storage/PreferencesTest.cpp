/*
 * Checks that preferences keep their exact values, types and deletions through a flush and a
 * reopen, and that the count of unwritten keys follows each write. The parameterised tests share a
 * fixture that builds either a store over in-memory rows or one over a SQLite file in a temporary
 * folder. They write through the store, call Reopen, and read back from the new store, so what
 * they see afterwards came from the backend. The two plain tests at the end use an in-memory store
 * and reach into its backend to count transactions or make writes fail.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/storage/Preferences.h"
#include "engine/storage/PreferencesBackend.h"
#include "tests/engine/storage/TempFolder.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

using namespace std::string_literals;

// Lets the in-memory rows outlive the store that wrote them, as a file outlives a run.
class OutlivingBackend final : public PreferencesBackend {
public:
    // Holds only a reference, so the rows must outlive this wrapper. The store owns and destroys
    // the wrapper, while the rows stay with the fixture.
    explicit OutlivingBackend(MemoryPreferencesBackend& rows) : target(rows) {}
    bool Load(PrefMap& into) override { return target.Load(into); }
    bool Write(bool clearFirst, std::span<const PrefChange> changes) override {
        return target.Write(clearFirst, changes);
    }
    std::string Describe() const override { return "memory"; }

private:
    MemoryPreferencesBackend& target;
};

// Each test runs on the in-memory store and on the SQLite store; Reopen closes the store
// and opens what it persisted, as the next run of the game does.
class PreferencesTest : public ::testing::TestWithParam<std::string> {
protected:
    // Opening here rather than in a constructor lets OpenStore use GetParam and the fixture
    // members once they are all built.
    void SetUp() override { store = OpenStore(); }

    std::unique_ptr<Preferences> OpenStore() {
        if (GetParam() == "sqlite") {
            // EXPECT is used because ASSERT returns without a value, which a function returning a
            // pointer cannot do. The explicit move below is needed because a member of a local is
            // not moved out implicitly.
            auto opened = Preferences::Open(folder.path());
            EXPECT_TRUE(opened.store) << opened.error;
            return std::move(opened.store);
        }
        return std::make_unique<Preferences>(std::make_unique<OutlivingBackend>(memory));
    }

    void Reopen() {
        // The old store must be gone before the next one opens. Closing it writes pending changes,
        // and on SQLite a second open of the same folder is refused while the first still holds
        // it.
        store.reset();
        store = OpenStore();
        ASSERT_TRUE(store);
    }

    // Members are destroyed in reverse order, so the store goes first and can still write to the
    // rows or the folder as it closes. Declaring the store any earlier would break that.
    test::LogCapture log;
    test::TempFolder folder;
    MemoryPreferencesBackend memory;
    std::unique_ptr<Preferences> store;
};

// Compares floats by bit pattern, because 0.0f == -0.0f is true and would hide a lost sign. As
// bits the two are 0 and 0x80000000.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_P(PreferencesTest, EachTypeRoundTripsExactlyAcrossSaveAndReopen) {
    struct Case {
        const char* name;
        std::string key;
        PrefValue value;
    };
    // These three builders fill the fields in the order type, int, float, text, and leave the
    // fields the type does not use at zero or empty.
    auto Int = [](int v) { return PrefValue{PrefType::Int, v, 0.0f, {}}; };
    auto Float = [](float v) { return PrefValue{PrefType::Float, 0, v, {}}; };
    auto Text = [](std::string v) { return PrefValue{PrefType::String, 0, 0.0f, std::move(v)}; };
    // The values sit at the edges of each type, and each key is distinct so that the key count can
    // be checked later. The text with a NUL needs the s suffix: it makes a string of three
    // characters, where a plain literal would end after the first.
    const Case cases[] = {
        {"zero", "QV_termsAccepted", Int(0)},
        {"lowest int", "low", Int(std::numeric_limits<int>::min())},
        {"highest int", "high", Int(std::numeric_limits<int>::max())},
        {"tenth keeps float precision", "QV_currency_Dollar", Float(0.1f)},
        {"negative zero", "negzero", Float(-0.0f)},
        {"largest float", "maxf", Float(std::numeric_limits<float>::max())},
        {"smallest subnormal", "denorm", Float(std::numeric_limits<float>::denorm_min())},
        {"infinity", "inf", Float(std::numeric_limits<float>::infinity())},
        {"empty text", "empty", Text("")},
        {"unicode text", "name", Text("Ölplattform ✓ 油")},
        {"text with a NUL", "nul", Text("a\0b"s)},
        {"JSON record", "PlayerData", Text(R"({"dataSaverTypes":3,"playerPositionX":1.5})")},
        {"key and value shaped like SQL", "k'); DROP TABLE prefs; --", Text("'); DELETE FROM prefs; --")},
    };
    for (const Case& c : cases) {
        switch (c.value.type) {
            case PrefType::Int:
                store->SetInt(c.key, c.value.intValue);
                break;
            case PrefType::Float:
                store->SetFloat(c.key, c.value.floatValue);
                break;
            case PrefType::String:
                store->SetString(c.key, c.value.stringValue);
                break;
        }
    }
    ASSERT_TRUE(store->Save());
    Reopen();
    // An exact count also shows that the key shaped like SQL neither dropped rows nor added any.
    EXPECT_EQ(store->keyCount(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store->HasKey(c.key));
        switch (c.value.type) {
            case PrefType::Int:
                // The defaults 12345, 9.0f and "default" match no value in the table, so a read
                // that falls back to its default cannot pass as a round trip.
                EXPECT_EQ(store->GetInt(c.key, 12345), c.value.intValue);
                break;
            case PrefType::Float:
                EXPECT_EQ(Bits(store->GetFloat(c.key, 9.0f)), Bits(c.value.floatValue));
                break;
            case PrefType::String:
                EXPECT_EQ(store->GetString(c.key, "default"), c.value.stringValue);
                break;
        }
    }
    EXPECT_TRUE(log.errors().empty());
}

TEST_P(PreferencesTest, MissingKeysGiveTheDefault) {
    EXPECT_FALSE(store->HasKey("absent"));
    EXPECT_EQ(store->GetInt("absent"), 0);
    EXPECT_EQ(store->GetInt("absent", -4), -4);
    EXPECT_EQ(store->GetFloat("absent"), 0.0f);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent"), "");
    EXPECT_EQ(store->GetString("absent", "none"), "none");
}

TEST_P(PreferencesTest, AKeyReadAsAnotherTypeGivesTheDefaultBeforeAndAfterReopen) {
    store->SetInt("asInt", 7);
    store->SetFloat("asFloat", 7.5f);
    store->SetString("asString", "7");
    // The first pass reads values still held in memory. The Reopen at the end of the loop makes
    // the second pass read what was persisted, so the type must have been stored along with the
    // value.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(store->GetFloat("asInt", -1.0f), -1.0f);
        EXPECT_EQ(store->GetString("asInt", "d"), "d");
        EXPECT_EQ(store->GetInt("asFloat", -1), -1);
        EXPECT_EQ(store->GetString("asFloat", "d"), "d");
        EXPECT_EQ(store->GetInt("asString", -1), -1);
        EXPECT_EQ(store->GetFloat("asString", -1.0f), -1.0f);
        EXPECT_TRUE(store->HasKey("asInt") && store->HasKey("asFloat") && store->HasKey("asString"));
        Reopen();
    }
}

TEST_P(PreferencesTest, WritingAnotherTypeReplacesTheValueAndItsType) {
    store->SetInt("k", 3);
    store->SetString("k", "three");
    // No Save comes first, so both writes reach the backend in the flush made by closing, and only
    // the later one may remain.
    Reopen();
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "three");
}

TEST_P(PreferencesTest, DeleteKeyAndDeleteAllPersist) {
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->SetInt("c", 3);
    ASSERT_TRUE(store->Save());
    // Because "b" was saved above, this delete has to remove a stored row and not just a pending
    // write. The key that was never there must not upset the flush.
    store->DeleteKey("b");
    store->DeleteKey("never-there");
    Reopen();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("b", -1), -1);

    // The clear has to be applied before the write that follows it. In the other order "after"
    // would be wiped as well, and the count below would be 0.
    store->DeleteAll();
    store->SetString("after", "kept");
    EXPECT_FALSE(store->HasKey("a"));
    Reopen();
    EXPECT_EQ(store->keyCount(), 1u);
    EXPECT_EQ(store->GetString("after"), "kept");
}

// Stacks a delete, a write, a clear and another write on one stored key without a flush between
// them, so the last call has to win over everything pending.
TEST_P(PreferencesTest, ADeletedKeyWrittenAgainBeforeTheFlushKeepsTheNewValue) {
    store->SetInt("k", 1);
    ASSERT_TRUE(store->Save());
    store->DeleteKey("k");
    store->SetInt("k", 2);
    store->DeleteAll();
    store->SetInt("k", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("k"), 3);
}

TEST_P(PreferencesTest, ClosingTheStoreWritesWhatSaveHadNotYet) {
    store->SetInt("unsaved", 5);
    EXPECT_TRUE(store->isDirty());
    Reopen();
    EXPECT_EQ(store->GetInt("unsaved"), 5);
}

TEST_P(PreferencesTest, AFlushOfManyMixedKeysLandsWhole) {
    // More rows than one batched statement holds, with deletes among them.
    for (int i = 0; i < 300; ++i) store->SetInt("doomed" + std::to_string(i), i);
    ASSERT_TRUE(store->Save());
    for (int i = 0; i < 300; ++i) {
        std::string key = "k" + std::to_string(i);
        if (i % 3 == 0) store->SetInt(key, i);
        // Adding a quarter is exact in a float for numbers this small, such as 298.25, so the
        // check below can compare for equality.
        if (i % 3 == 1) store->SetFloat(key, static_cast<float>(i) + 0.25f);
        if (i % 3 == 2) store->SetString(key, std::to_string(i));
        if (i % 2 == 0) store->DeleteKey("doomed" + std::to_string(i));
    }
    Reopen();
    // The 150 even "doomed" keys were deleted, which leaves 150 odd ones plus the 300 new "k"
    // keys.
    EXPECT_EQ(store->keyCount(), 450u);
    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE(i);
        std::string key = "k" + std::to_string(i);
        if (i % 3 == 0) {
            EXPECT_EQ(store->GetInt(key, -1), i);
        } else if (i % 3 == 1) {
            EXPECT_EQ(store->GetFloat(key), static_cast<float>(i) + 0.25f);
        } else {
            EXPECT_EQ(store->GetString(key), std::to_string(i));
        }
        EXPECT_EQ(store->HasKey("doomed" + std::to_string(i)), i % 2 == 1);
    }
}

// The parameter is both the choice OpenStore reads and the suffix of the test name, so it may
// contain only characters that are valid in a test name.
INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, ::testing::Values("memory", "sqlite"),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

TEST(Preferences, WritesMarkKeysUntilAFlushAndUnchangedValuesMarkNothing) {
    auto store = Preferences::InMemory();
    store->SetInt("a", 1);
    store->SetInt("a", 2);
    store->SetFloat("b", 1.0f);
    // Two writes to "a" mark it once, so with "b" the count is 2 and not 3.
    EXPECT_EQ(store->dirtyCount(), 2u);
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->isDirty());
    store->SetInt("a", 2);
    store->SetFloat("b", 1.0f);
    EXPECT_FALSE(store->isDirty());
    // The cast relies on InMemory having built the store over this backend type. The count stays
    // at 1 below because a Save with nothing marked succeeds without opening a transaction.
    auto& memory = static_cast<MemoryPreferencesBackend&>(store->backend());
    EXPECT_EQ(memory.transactionCount(), 1);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(memory.transactionCount(), 1);
}

TEST(Preferences, AFailedFlushKeepsTheKeysMarkedLogsOnceAndTheNextFlushWritesThem) {
    test::LogCapture log;
    auto store = Preferences::InMemory();
    auto& memory = static_cast<MemoryPreferencesBackend&>(store->backend());
    memory.SetFailWrites(true);
    store->SetInt("coins", 10);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    EXPECT_TRUE(store->isDirty());
    // Two failed saves produce one error line, so a store that keeps retrying does not flood the
    // log.
    EXPECT_EQ(log.Count("could not write", LogLevel::Error), 1);
    memory.SetFailWrites(false);
    EXPECT_TRUE(store->Save());
    // Reads the backend's rows directly, since GetInt would return 10 from memory even if nothing
    // had been written.
    EXPECT_EQ(memory.stored().at("coins").intValue, 10);
    EXPECT_FALSE(store->isDirty());
}

}  // namespace
}  // namespace engine
