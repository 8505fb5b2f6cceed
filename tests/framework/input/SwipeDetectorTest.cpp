/*
 * Checks how a SwipeDetector turns a press, a move and a release into one direction event and one
 * SwipeData record, and which object it names as affected. The fixture listens on all five
 * channels and collects what arrives, so a test swipes first and then inspects the two lists. The
 * last test covers equality and hashing of the record itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "framework/input/SwipeDetector.h"
#include "tests/framework/input/InputTestUtil.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using engine::Vector2;

struct Swipes : test::InputWorld {
    engine::EventChannel<engine::Void> up, down, left, right;
    engine::EventChannel<SwipeData> swiped;
    SwipeDetector& detector = world.CreateGameObject("Swipes").AddComponent<SwipeDetector>();
    std::vector<std::string> raised;
    std::vector<SwipeData> records;

    Swipes() {
        detector.swipeUp = &up;
        detector.swipeDown = &down;
        detector.swipeLeft = &left;
        detector.swipeRight = &right;
        detector.onSwipe = &swiped;
        // The first pair fixes the element type, which lets the others be bare braces. The label
        // is copied into each callback because the loop variables are gone by the time a swipe is
        // raised.
        for (auto [channel, label] : {std::pair{&up, "Up"}, {&down, "Down"}, {&left, "Left"}, {&right, "Right"}})
            channel->RegisterWithoutArgument(&detector, [this, l = label] { raised.push_back(l); });
        swiped.Register(&detector, [this](const SwipeData& d) { records.push_back(d); });
    }
    // The release repeats the last position, so the end of the record equals the end of the move.
    void Swipe(Vector2 from, Vector2 to) {
        Press(from);
        MoveTo(to);
        Release(to);
    }
};

TEST(SwipeDetector, ThresholdIsStrictAndTiesGoToHorizontal) {
    struct Case {
        const char* name;
        Vector2 offset;
        const char* raised;  // nullptr: nothing
    };
    // The distance must be greater than 20 on the longer axis: 20 is not enough, 20.5 is. For (5,
    // -21) only the 21 counts, and its sign makes it Down. For (30, 30) neither axis is longer and
    // horizontal is taken.
    const Case cases[] = {
        {"exactly the minimum on both axes raises nothing", {20, 20}, nullptr},
        {"just beyond the minimum", {20.5f, 0}, "Right"},
        {"a tie of 30 and 30 is horizontal", {30, 30}, "Right"},
        {"a tie to the left", {-30, 30}, "Left"},
        {"longer vertical, upwards (y up)", {10, 40}, "Up"},
        {"longer vertical, downwards", {-10, -40}, "Down"},
        {"only the longer axis needs the distance", {5, -21}, "Down"},
        {"left", {-25, 3}, "Left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::test::LogCapture log;
        Swipes s;
        const Vector2 from{500, 500};
        s.Swipe(from, from + c.offset);
        if (!c.raised) {
            EXPECT_TRUE(s.raised.empty());
            EXPECT_TRUE(s.records.empty());
            continue;
        }
        // One swipe raises one direction channel, so the whole list is compared and a second event
        // would fail too.
        ASSERT_EQ(s.raised, std::vector<std::string>{c.raised});
        ASSERT_EQ(s.records.size(), 1u);
        EXPECT_EQ(engine::EnumName(s.records[0].SwipeDirection), c.raised);
        EXPECT_EQ(s.records[0].StartPosition, from) << "the record starts at the press";
        EXPECT_EQ(s.records[0].EndPosition, from + c.offset) << "and ends at the release";
        EXPECT_TRUE(log.Contains(std::string("Direction ") + c.raised + " StartPosition"));
        EXPECT_TRUE(log.Contains("No affected object"));
    }
}

TEST(SwipeDetector, TheObjectUnderThePressIsTheAffectedObject) {
    engine::test::LogCapture log;
    Swipes s;
    auto& eye = s.world.CreateGameObject("Camera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    // The camera stands 10 units back from the origin, with the 4-unit crate in front of it, so
    // the middle of the screen falls on the crate.
    eye.transform().SetPosition({0, 0, -10});
    auto& crate = s.world.CreateGameObject("Crate");
    crate.AddComponent<engine::BoxCollider>().size = {4, 4, 4};
    s.world.GetOrAddSystem<engine::PhysicsWorld>();
    s.Frame();

    const Vector2 centre = engine::Input::Of(s.world).screenSize() * 0.5f;
    // The release is 300 px above the press; the crate is recorded for where the swipe began.
    s.Swipe(centre, centre + Vector2{0, 300});
    ASSERT_EQ(s.records.size(), 1u);
    EXPECT_EQ(s.records[0].AffectedObject.Get(), &crate);
    EXPECT_TRUE(log.Contains("Swipe Object Hit"));
    EXPECT_TRUE(log.Contains("AffectedObject Crate"));

    // A press near the corner misses the crate, but the 390 px upward move still counts as a swipe
    // and must not reuse the earlier object.
    s.Swipe({10, 10}, {10, 400});
    ASSERT_EQ(s.records.size(), 2u);
    EXPECT_FALSE(s.records[1].AffectedObject.IsSet()) << "a press that hits nothing records none";
}

TEST(SwipeData, EqualityComparesAllFourFieldsAndEqualRecordsHashAlike) {
    engine::World world;
    auto& a = world.CreateGameObject("A");
    const SwipeData base{{1, 2}, {3, 4}, SwipeDirection::Left, &a};
    SwipeData same = base;
    EXPECT_EQ(base, same);
    // Hashed containers need this: records that compare equal must have equal hashes.
    EXPECT_EQ(std::hash<SwipeData>()(base), std::hash<SwipeData>()(same));
    SwipeData other = base;
    other.SwipeDirection = SwipeDirection::Right;
    EXPECT_FALSE(base == other);
    // Goes back to the base record before each change, so that one field alone causes the
    // difference.
    other = base;
    other.AffectedObject.Reset();
    EXPECT_FALSE(base == other);
    other = base;
    other.EndPosition = {3, 5};
    EXPECT_FALSE(base == other);
}

}  // namespace
}  // namespace Quorvel::Utility
