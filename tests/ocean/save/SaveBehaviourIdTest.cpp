/*
 * Checks how a save behaviour gets, keeps and replaces its id, and what form a generated id has. A
 * table sets prefID directly, runs one operation on a new component, then compares the resulting
 * id and the number of IdChanged calls. A second test follows one component through repeated reads
 * and a clear. Both depend on IsGuidText for the form of a generated id, and the last test applies
 * it to NewGuidText directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "ocean/save/Guid.h"
#include "ocean/save/SaveBehaviour.h"

namespace ocean {
namespace {

class CountingOwner final : public SaveBehaviour {
public:
    int idChanges = 0;
    void IdChanged() override { ++idChanges; }
};

bool IsGuidText(const std::string& text) {
    // The length check comes first so that the fixed indexes 14 and 19 in the final test are
    // inside the text.
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        // One comparison catches both mistakes: a hyphen missing at 8, 13, 18 or 23, and a hyphen
        // at another place.
        if (hyphen != (c == '-')) return false;
        if (!hyphen && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    // Version 4, RFC 4122 variant.
    return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

TEST(SaveBehaviourId, OperationsOnTheId) {
    enum class Expect { Kept, Fresh, Empty, Given };
    struct Case {
        const char* name;
        std::string initial;
        std::function<void(SaveBehaviour&)> act;
        Expect expect;
        int idChanges;
    };
    const Case cases[] = {
        {"GetID without an id makes one", "", [](SaveBehaviour& s) { s.GetID(); }, Expect::Fresh, 0},
        {"GetID keeps a scene id", "scene-ship", [](SaveBehaviour& s) { s.GetID(); }, Expect::Kept, 0},
        {"InitId without an id makes one", "", [](SaveBehaviour& s) { s.InitId(); }, Expect::Fresh, 0},
        {"InitId keeps an id", "scene-ship", [](SaveBehaviour& s) { s.InitId(); }, Expect::Kept, 0},
        {"ForceInitId replaces an id", "scene-ship", [](SaveBehaviour& s) { s.ForceInitId(); }, Expect::Fresh, 0},
        {"ForceInitId without an id", "", [](SaveBehaviour& s) { s.ForceInitId(); }, Expect::Fresh, 0},
        {"SetID takes the text unchanged", "scene-ship", [](SaveBehaviour& s) { s.SetID(" Parent-Given ID "); },
         Expect::Given, 1},
        {"SetID of the empty text leaves no id", "scene-ship", [](SaveBehaviour& s) { s.SetID(""); }, Expect::Empty, 1},
    };
    engine::World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& owner = world.CreateGameObject(c.name).AddComponent<CountingOwner>();
        // Assigned to the field and not through SetID, because SetID calls IdChanged and would put
        // idChanges at 1 before the tested operation runs.
        owner.prefID = c.initial;
        c.act(owner);
        switch (c.expect) {
            case Expect::Kept:
                EXPECT_EQ(owner.prefID, c.initial);
                break;
            case Expect::Fresh:
                EXPECT_TRUE(IsGuidText(owner.prefID)) << owner.prefID;
                EXPECT_NE(owner.prefID, c.initial);
                break;
            case Expect::Empty:
                EXPECT_EQ(owner.prefID, "");
                break;
            case Expect::Given:
                EXPECT_EQ(owner.prefID, " Parent-Given ID ");
                break;
        }
        EXPECT_EQ(owner.idChanges, c.idChanges);
    }
}

TEST(SaveBehaviourId, GetIdIsStableWithinTheRunUntilTheIdIsCleared) {
    engine::World world;
    auto& owner = world.CreateGameObject().AddComponent<CountingOwner>();
    const std::string first = owner.GetID();
    ASSERT_TRUE(IsGuidText(first)) << first;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(owner.GetID(), first);
    owner.InitId();
    EXPECT_EQ(owner.GetID(), first);

    // An empty id counts as no id, so the next GetID generates a new one. InitId above had an id
    // to keep and left it alone.
    owner.SetID("");
    const std::string second = owner.GetID();
    EXPECT_TRUE(IsGuidText(second)) << second;
    EXPECT_NE(second, first);
}

TEST(Guid, IsAVersion4UuidInLowerCaseAndDoesNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 4096; ++i) {
        std::string guid = NewGuidText();
        ASSERT_TRUE(IsGuidText(guid)) << guid;
        seen.insert(guid);
    }
    // A set drops duplicates, so one repeated text among the 4096 would leave a size of 4095.
    EXPECT_EQ(seen.size(), 4096u);
}

}  // namespace
}  // namespace ocean
