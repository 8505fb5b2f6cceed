#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "framework/format/SceneObjectUtils.h"

namespace Quorvel::Utility {
namespace {

class DestroyTrace : public engine::Component {
public:
    DestroyTrace(std::vector<std::string>& traceLog) : trace(traceLog) {}

protected:
    void OnDestroy() override { trace.push_back(name()); }

private:
    std::vector<std::string>& trace;
};

TEST(SceneObjectUtils, DestroyChildrenDestroysEveryChildLastFirstAtTheEndOfTheFrame) {
    engine::World world;
    std::vector<std::string> trace;
    auto& parent = world.CreateGameObject("Parent");
    for (const char* name : {"A", "B", "C"}) world.CreateGameObject(name, &parent).AddComponent<DestroyTrace>(trace);

    SceneObjectUtils::DestroyChildren(parent.transform());
    EXPECT_TRUE(trace.empty());
    auto& fresh = world.CreateGameObject("Fresh", &parent);
    world.Step(0.016);

    EXPECT_EQ(trace, (std::vector<std::string>{"C", "B", "A"}));
    ASSERT_EQ(parent.childCount(), 1u);
    EXPECT_EQ(&parent.child(0), &fresh) << "a child made right after the call survives";
}

TEST(SceneObjectUtils, DestroyChildrenOfAChildlessParentDoesNothing) {
    engine::World world;
    auto& parent = world.CreateGameObject("Parent");
    SceneObjectUtils::DestroyChildren(parent.transform());
    world.Step(0.016);
    EXPECT_TRUE(parent.IsAlive());
    EXPECT_EQ(parent.childCount(), 0u);
}

}  // namespace
}  // namespace Quorvel::Utility
