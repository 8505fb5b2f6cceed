/*
 * Checks a dictionary that is serialized as two parallel lists, keys and values, and rebuilds its
 * entries from them after loading. One test takes the full route through asset loading and a JSON
 * dump, another fills the lists by hand and calls the rebuild step directly, and the rest cover
 * the map operations and the search by value.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/content/JsonDump.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/format/QV_Dictionary.h"

namespace Quorvel::Utility {
namespace {

using Prices = QV_Dictionary<std::string, int>;

class DictionaryHolder final : public engine::Asset {
public:
    Prices prices;
    // The name given here is the one under which the dump below is read back.
    void Reflect(engine::Reflector& r) override { r.Field("prices", prices); }
};

// Copies the entries in enumeration order, so a comparison fails on a wrong order as well as on a
// wrong entry.
std::vector<std::pair<std::string, int>> Pairs(const Prices& d) { return {d.begin(), d.end()}; }

TEST(QV_Dictionary, LoadsPairwiseUpToTheShorterListAndSavesInEnumerationOrder) {
    engine::TypeRegistry::Global().Register<DictionaryHolder>("test.DictionaryHolder");
    engine::World world;
    auto& assets = world.GetOrAddSystem<engine::AssetRegistry>();
    engine::ContentReport report;
    assets.Load(OFFSHORE_SOURCE_DIR "/tests/framework/format/fixtures/dictionary", report);
    ASSERT_TRUE(report.ok());
    auto* holder = assets.Find<DictionaryHolder>("Store Map");
    ASSERT_NE(holder, nullptr);
    // Four keys and three values: "coins" has no value, and the second "gold" overwrites the first.
    EXPECT_EQ(Pairs(holder->prices), (std::vector<std::pair<std::string, int>>{{"gold", 3}, {"gems", 2}}));

    // Editing after the load shows that the dump reflects the current entries and not the lists
    // that came from the fixture.
    holder->prices.Remove("gold");
    holder->prices.Add("pearls", 7);
    nlohmann::json saved = engine::DumpFields(*holder)["prices"];
    EXPECT_EQ(saved["keys"], nlohmann::json({"gems", "pearls"}));
    EXPECT_EQ(saved["values"], nlohmann::json({2, 7}));
}

TEST(QV_Dictionary, UnequalListsLoadUpToTheShorter) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> values;
        std::vector<std::pair<std::string, int>> loaded;
    };
    const Case cases[] = {
        {"more keys than values", {"a", "b"}, {1}, {{"a", 1}}},
        {"more values than keys", {"a"}, {1, 2}, {{"a", 1}}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prices d;
        // This entry must be gone after the rebuild, in the empty case too: loading replaces the
        // contents and does not merge into them.
        d.Add("old", 9);
        d.keys = c.keys;
        d.values = c.values;
        d.OnAfterDeserialize();
        EXPECT_EQ(Pairs(d), c.loaded);
    }
}

TEST(QV_Dictionary, MapOperations) {
    QV_Dictionary<std::string, int> d;
    EXPECT_TRUE(d.Add("gold", 5));
    EXPECT_FALSE(d.Add("gold", 6)) << "a present key is not replaced by Add";
    EXPECT_EQ(*d.TryGetValue("gold"), 5);
    d.Set("gold", 7);
    EXPECT_EQ(d["gold"], 7);
    EXPECT_EQ(d.TryGetValue("gems"), nullptr);
    // Indexing an absent key inserts it with 0, which makes the count 2 on the next line;
    // TryGetValue answers null for it instead.
    EXPECT_EQ(d["gems"], 0);
    EXPECT_EQ(d.Count(), 2u);
    EXPECT_TRUE(d.Remove("gold"));
    EXPECT_FALSE(d.Remove("gold"));
    EXPECT_FALSE(d.ContainsKey("gold"));
    d.Clear();
    EXPECT_EQ(d.Count(), 0u);
}

TEST(QV_Dictionary, GetAllKeysWithValueInEnumerationOrder) {
    QV_Dictionary<std::string, int> d;
    d.Add("c", 1);
    d.Add("a", 2);
    d.Add("b", 1);
    // "c" was added before "b" and comes first, so the order is that of insertion; a sorted map
    // would give b, c.
    EXPECT_EQ(d.GetAllKeysWithValue(1), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(d.GetAllKeysWithValue(4).empty());
}

}  // namespace
}  // namespace Quorvel::Utility
