/*
 * Checks how a singleton component is found, made, replaced and refused, depending on the state of
 * the current world. Instance takes no world argument, so each test sets the stage by creating or
 * ending a world around the call.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "framework/services/ServiceTypeRegistration.h"
#include "framework/services/Singleton.h"
#include "framework/services/TimerHandler.h"

namespace {

class Radio final : public Singleton<Radio> {};

/// Asks for a service while the world tears down.
class LateAsker final : public engine::Component {
public:
    bool* askedAndGotNothing = nullptr;

protected:
    void OnDestroy() override {
        // Written only from OnDestroy. The test starts the flag at false, so it also fails if this
        // method never runs.
        if (askedAndGotNothing) *askedAndGotNothing = TimerHandler::Instance() == nullptr;
    }
};

TEST(Singleton, WithNoneInTheScenesMakesOneNamedAfterItsTypeAndReusesIt) {
    Quorvel::Utility::RegisterServiceTypes();
    engine::World world;
    TimerHandler* first = TimerHandler::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "TimerHandler (Singleton)");
    // A singleton made on demand lives in the persistent scene, while one found in a scene stays
    // where it was placed, as the next test shows.
    EXPECT_EQ(&first->gameObject().scene(), &world.persistentScene());
    EXPECT_EQ(TimerHandler::Instance(), first);
    EXPECT_EQ(world.FindObjectsOfType<TimerHandler>().size(), 1u);
}

TEST(Singleton, UsesAnObjectFoundInTheSceneAsItIs) {
    engine::World world;
    Radio& placed = world.CreateGameObject("Placed radio").AddComponent<Radio>();
    EXPECT_EQ(Radio::Instance(), &placed);
    EXPECT_EQ(&placed.gameObject().scene(), &world.activeScene());
    EXPECT_EQ(placed.gameObject().name(), "Placed radio");
}

TEST(Singleton, AfterItsObjectIsDestroyedTheNextReadMakesANewOne) {
    engine::World world;
    Radio* first = Radio::Instance();
    ASSERT_NE(first, nullptr);
    // Taken before the destruction, because the raw pointer dangles afterwards. Comparing the two
    // raw pointers would prove nothing, as the new object may get the old address.
    engine::Ref<Radio> firstRef(first);
    world.DestroyImmediate(first->gameObject());
    EXPECT_FALSE(firstRef);
    Radio* second = Radio::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(engine::Ref<Radio>(second), engine::Ref<Radio>(Radio::Instance()));
}

TEST(Singleton, MakesNothingOnceTeardownHasBegun) {
    bool gotNothing = false;
    {
        engine::World world;
        // The flag lives outside the world's scope because it is written while the world is being
        // destroyed.
        world.CreateGameObject("Asker").AddComponent<LateAsker>().askedAndGotNothing = &gotNothing;
    }
    EXPECT_TRUE(gotNothing);
}

TEST(Singleton, WithoutAWorldThereIsNothing) {
    { engine::World gone; }
    EXPECT_EQ(engine::World::Current(), nullptr);
    EXPECT_EQ(Radio::Instance(), nullptr);
}

}  // namespace
