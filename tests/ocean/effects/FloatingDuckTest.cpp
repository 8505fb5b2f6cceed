/*
 * Floats a body on a water surface of known height and checks the push, the drag and the source of
 * the water height. The fixture builds a tagged water object and a duck with two floaters, and
 * each test places the floaters before stepping the world. Gravity is off, so vertical speed can
 * come only from the floaters' push.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "ocean/effects/FloatingDuck.h"

namespace ocean {
namespace {

using engine::Vector3;

class FlatWater : public engine::Component, public IWaterSurface {
public:
    float height = 1.0f;
    // Mutable because WaterHeight is const; the count tells whether the duck asked this surface at
    // all.
    mutable int reads = 0;
    float WaterHeight(Vector3) const override {
        ++reads;
        return height;
    }
};

engine::Rigidbody& Body(engine::GameObject& object) {
    auto& body = object.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    return body;
}

class FloatingDuckTest : public ::testing::Test {
protected:
    FloatingDuckTest() {
        // The same length as the steps below, so a world step carries one physics step.
        world.SetFixedDeltaTime(0.02f);
        auto& water = world.CreateGameObject("Sea");
        water.SetTag("Water");
        surface = &water.AddComponent<FlatWater>();

        auto& object = world.CreateGameObject("Duck");
        body = &Body(object);
        front = &world.CreateGameObject("Front", &object);
        back = &world.CreateGameObject("Back", &object);
        duck = &object.AddComponent<FloatingDuck>();
        duck->floaters = {&front->transform(), &back->transform()};
    }

    engine::World world;
    FlatWater* surface = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::GameObject* front = nullptr;
    engine::GameObject* back = nullptr;
    FloatingDuck* duck = nullptr;
};

TEST_F(FloatingDuckTest, OneFloaterDipping0_2PushesUpBy3AtThatFloaterWithWaterDrag) {
    EXPECT_EQ(duck->rigidBody.Get(), body) << "its own body when none is set";
    // The water stands at 1, so the front floater is 0.2 deep and the back one is 0.5 above it.
    front->transform().SetPosition({1, 0.8f, 0});
    back->transform().SetPosition({-1, 1.5f, 0});

    // The same push, given by hand to a twin body with the water's drag.
    auto& twinObject = world.CreateGameObject("Twin");
    auto& twin = Body(twinObject);
    twin.drag = 3.0f;
    twin.angularDrag = 1.0f;
    // Given before the step, so both bodies take their push in the same physics step.
    twin.AddForceAtPosition({0, 3, 0}, {1, 0.8f, 0});

    world.Step(0.02);
    EXPECT_TRUE(duck->isUnderWater);
    EXPECT_FLOAT_EQ(body->drag, 3.0f);
    EXPECT_FLOAT_EQ(body->angularDrag, 1.0f);
    EXPECT_GT(body->velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(body->velocity.y, twin.velocity.y);
    EXPECT_FLOAT_EQ(body->angularVelocity.z, twin.angularVelocity.z);
    EXPECT_NE(body->angularVelocity.z, 0.0f) << "pushed at the floater, not the centre";
    // At least one read for each of the two floaters.
    EXPECT_GE(surface->reads, 2);
}

TEST_F(FloatingDuckTest, LeavingTheWaterSwitchesToAirDrag) {
    front->transform().SetPosition({1, 0.5f, 0});
    back->transform().SetPosition({-1, 0.5f, 0});
    world.Step(0.02);
    ASSERT_TRUE(duck->isUnderWater);

    // Kinematic, so physics does not move the body from where it is put. The floaters rise with it
    // to 5.5, above the water at 1.
    body->isKinematic = true;
    duck->transform().SetPosition({0, 5, 0});
    world.Step(0.02);
    EXPECT_FALSE(duck->isUnderWater);
    EXPECT_FLOAT_EQ(body->drag, 0.0f);
    EXPECT_FLOAT_EQ(body->angularDrag, 0.05f);
}

TEST_F(FloatingDuckTest, WithoutAWaterManagerTheWaterIsFlatAtItsAuthoredHeight) {
    surface->gameObject().SetTag("Untagged");
    // The floaters at -0.5 are above this height but below the surface object's 1, so being dry
    // shows which height was used.
    duck->waterHeight = -1.0f;
    front->transform().SetPosition({1, -0.5f, 0});
    back->transform().SetPosition({-1, -0.5f, 0});
    world.Step(0.02);
    EXPECT_FALSE(duck->isUnderWater);
    EXPECT_EQ(surface->reads, 0);
}

}  // namespace
}  // namespace ocean
