#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/ActionList.h"
#include "framework/format/QV_Dictionary.h"

namespace Quorvel::Utility {
namespace {

/// Stores string and int lists by field name: enough of a serialiser to carry the
/// dictionary's two lists out and back.
class ListStore final : public engine::Reflector {
public:
    bool writing = false;
    std::map<std::string, std::vector<std::string>> strings;
    std::map<std::string, std::vector<int>> ints;

    bool IsWriting() const override { return writing; }
    void Field(std::string_view, std::string& v) override { Element(strings, v); }
    void Field(std::string_view, int& v) override { Element(ints, v); }
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, engine::Vector2&) override {}
    void Field(std::string_view, engine::Vector3&) override {}
    void Field(std::string_view, engine::Vector4&) override {}
    void Field(std::string_view, engine::Vector2Int&) override {}
    void Field(std::string_view, engine::Vector3Int&) override {}
    void Field(std::string_view, engine::Quaternion&) override {}
    void Field(std::string_view, engine::Color&) override {}
    void Field(std::string_view, engine::ActionList&) override {}
    void ReferenceField(std::string_view, engine::Ref<engine::Object>&, engine::ReferenceKind,
                        const std::type_info&) override {}
    void EnumField(std::string_view, int64_t&, const engine::EnumInfo&) override {}
    size_t BeginList(std::string_view name, size_t currentSize) override {
        list = std::string(name);
        if (!writing) {
            strings.erase(list);
            ints.erase(list);
            return currentSize;
        }
        if (auto it = strings.find(list); it != strings.end()) return it->second.size();
        if (auto it = ints.find(list); it != ints.end()) return it->second.size();
        return 0;
    }
    void BeginElement(size_t i) override { index = i; }
    bool BeginRecord(std::string_view) override { return true; }

    using engine::Reflector::Field;

private:
    template <class T>
    void Element(std::map<std::string, std::vector<T>>& store, T& v) {
        if (writing) {
            v = store[list][index];
        } else {
            store[list].push_back(v);
        }
    }
    std::string list;
    size_t index = 0;
};

TEST(QV_Dictionary, SavesBothListsInInsertionOrder) {
    QV_Dictionary<std::string, int> d;
    d.Add("b", 2);
    d.Add("a", 1);
    d["c"] = 3;
    d.keys = {"stale"};
    ListStore store;
    d.Reflect(store);
    EXPECT_EQ(store.strings["keys"], (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(store.ints["values"], (std::vector<int>{2, 1, 3}));
}

TEST(QV_Dictionary, LoadsPairwiseUpToTheShorterList) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> values;
        std::vector<std::pair<std::string, int>> loaded;
    };
    const Case cases[] = {
        {"more keys than values", {"a", "b"}, {1}, {{"a", 1}}},
        {"more values than keys", {"a"}, {1, 2}, {{"a", 1}}},
        {"later duplicate overwrites", {"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},
        {"empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QV_Dictionary<std::string, int> d;
        d.Add("old", 9);
        ListStore store;
        store.writing = true;
        store.strings["keys"] = c.keys;
        store.ints["values"] = c.values;
        d.Reflect(store);
        std::vector<std::pair<std::string, int>> got(d.begin(), d.end());
        EXPECT_EQ(got, c.loaded);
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
    EXPECT_EQ(d.GetAllKeysWithValue(1), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(d.GetAllKeysWithValue(4).empty());
}

}  // namespace
}  // namespace Quorvel::Utility
