/*
 * Loads a small content folder into a world and follows one event through everything the scene
 * wired up. ScoreBoard stands in for a game component: its score reads from a shared variable, and
 * its event goes through a child event and the main channel to a relay that calls back into Count.
 * Types have to be registered before the content is loaded, since the scene creates them by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "framework/events/EventTypeRegistration.h"
#include "framework/events/QV_EventReference.h"
#include "framework/events/QV_ValueReference.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility::Events {
namespace {

/// A component with the two reference records embedded, as the game's components have.
class ScoreBoard final : public engine::Component {
public:
    QV_IntValueReference score;
    QV_IntEventReference onScored;
    std::vector<int> counted;
    void Count(int v) { counted.push_back(v); }
    // The names given here are what content files refer to: fields are filled by name, and Count
    // must be listed for the relay's binding to reach it.
    void Reflect(engine::Reflector& r) override {
        r.Field("score", score);
        r.Field("onScored", onScored);
        r.Method("Count", &ScoreBoard::Count);
    }
};

TEST(EventContent, ReferencesChildEventsAndRelaysAreWiredFromTheScene) {
    RegisterEventTypes();
    engine::RegisterContentTypes();
    engine::TypeRegistry::Global().Register<ScoreBoard>("test.ScoreBoard");
    engine::test::LogCapture log;
    engine::World world;
    engine::ContentReport report;
    // The streamed message is evaluated only on failure, so reading the first error is not
    // attempted on an empty list.
    ASSERT_TRUE(engine::LoadContent(
        world, std::string(OFFSHORE_SOURCE_DIR) + "/tests/framework/events/fixtures/content", report))
        << report.errors().front().ToString();
    ASSERT_TRUE(world.LoadSceneNow("Main"));
    auto* board = world.FindObjectOfType<ScoreBoard>();
    ASSERT_NE(board, nullptr);

    EXPECT_EQ(board->score.Mode(), ValueReferenceMode::Variable);
    EXPECT_EQ(board->score.Value(), 4);
    // The inline value is still 1, which shows that the 4 above came from the variable the mode
    // selects.
    EXPECT_EQ(board->score.value, 1);
    EXPECT_EQ(board->onScored.Mode(), EventReferenceMode::ChildEvent);

    // The child event relays to the main channel, which the scene's relay listens to.
    board->onScored.Raise(7);
    EXPECT_EQ(board->counted, (std::vector<int>{7}));
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace Quorvel::Utility::Events
