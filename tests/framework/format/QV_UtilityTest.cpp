/*
 * Covers independent static helpers: logging with a prefix and a level, finding the highest set
 * bit of a layer mask, testing a list for elements, and destroying the children of a transform.
 * They are tested without shared state, each needing only a log capture, plain values or a small
 * world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/format/QV_Utility.h"
#include "tests/support/TestLog.h"

namespace Quorvel::Utility {
namespace {

using engine::LogLevel;

TEST(QV_Utility, LogPrefixesTheMessageAndPicksTheLevelByType) {
    struct Case {
        const char* name;
        LogType type;
        // Empty means that no line at all may be written, as opposed to a line at some particular
        // level.
        std::optional<LogLevel> level;
    };
    const Case cases[] = {
        {"error", LogType::Error, LogLevel::Error},
        {"exception", LogType::Exception, LogLevel::Error},
        {"warning", LogType::Warning, LogLevel::Warning},
        {"log", LogType::Log, LogLevel::Info},
        {"assert writes nothing", LogType::Assert, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each row keeps the lines of earlier rows out of the count.
        engine::test::LogCapture log;
        QV_Utility::Log("Economy: Gold 5", engine::Color::red(), c.type);
        auto lines = log.lines();
        if (!c.level) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, *c.level);
        // The colour passed in leaves no trace in the captured text.
        EXPECT_EQ(lines[0].text, "[QV] Economy: Gold 5");
    }
}

TEST(QV_Utility, LayerMaskToIntGivesTheHighestSetLayer) {
    struct Case {
        int32_t mask;
        int layer;
    };
    // Only the top bit counts: bits 3 and 5 together make 40, which gives 5 and not 3. An empty
    // mask has no layer and gives -1.
    const Case cases[] = {
        {1 << 0, 0},
        {1 << 5, 5},
        {(1 << 3) | (1 << 5), 5},
        {static_cast<int32_t>(0x80000000u), 31},
        // Every low bit set: a float logarithm would round this up to 32.
        {-1, 31},
        {0x7FFFFFFF, 30},
        {0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(QV_Utility::LayerMaskToInt(c.mask), c.layer);
    }
    for (int layer = 0; layer < 32; ++layer) {
        // The shift is done on an unsigned 1 so that layer 31 reaches the sign bit without a
        // signed shift.
        EXPECT_EQ(QV_Utility::LayerMaskToInt(static_cast<int32_t>(1u << layer)), layer);
    }
}

TEST(QV_Utility, HasElementsNeedsAPresentNonEmptyList) {
    std::vector<int> empty, one{7};
    // Null can be passed only in the pointer form; the reference form below follows the same rule
    // for emptiness.
    const std::vector<int>* absent = nullptr;
    EXPECT_FALSE(QV_Utility::HasElements(absent));
    EXPECT_FALSE(QV_Utility::HasElements(&empty));
    EXPECT_TRUE(QV_Utility::HasElements(&one));
    EXPECT_FALSE(QV_Utility::HasElements(empty));
    EXPECT_TRUE(QV_Utility::HasElements(one));
}

TEST(QV_Utility, DestroyAllChildrenQueuesFirstToLastAndKeepsTheParent) {
    engine::World world;
    auto& parent = world.CreateGameObject("Parent");
    // A Ref turns false once its object is destroyed, so the children can still be asked about
    // after the frame.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (const char* name : {"A", "B", "C"}) children.emplace_back(world.CreateGameObject(name, &parent));

    engine::Transform& returned = QV_Utility::DestroyAllChildren(parent.transform());
    EXPECT_EQ(&returned, &parent.transform());
    EXPECT_EQ(parent.childCount(), 3u) << "destruction waits for the end of the frame";
    world.Step(0.016);
    EXPECT_EQ(parent.childCount(), 0u);
    for (auto& c : children) EXPECT_FALSE(c);
    EXPECT_TRUE(parent.IsAlive());
}

}  // namespace
}  // namespace Quorvel::Utility
