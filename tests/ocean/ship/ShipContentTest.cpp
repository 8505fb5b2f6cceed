/*
 * Builds a ship from a JSON template and checks that it sails, which works only if the authored
 * field names reach ShipMovement. The shared variables go into the registry first, the template is
 * instantiated, and the test then drives the ship by writing to the input variable. Results come
 * back through the transform and through other shared variables.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/events/EventKinds.h"
#include "engine/events/SharedVariable.h"
#include "engine/physics/RegisterPhysicsTypes.h"
#include "ocean/ship/ShipMovement.h"
#include "ocean/ship/ShipTypeRegistration.h"
#include "tests/support/TestLog.h"

namespace ocean {
namespace {

// The value goes into initialValue, as authored content would supply it. The returned reference
// stays good after the move, since the registry takes over the same object.
template <class T>
engine::SharedVariable<T>& AddVariable(engine::AssetRegistry& assets, const std::string& name, T value) {
    auto variable = std::make_unique<engine::SharedVariable<T>>();
    variable->SetName(name);
    variable->initialValue = value;
    auto& ref = *variable;
    // A refused add is reported as a failure, but the helper still returns.
    EXPECT_TRUE(assets.Add(std::move(variable)));
    return ref;
}

// The ship as content authors it: its fields reach the movement through their names.
TEST(ShipContent, AnAuthoredShipSailsByTheSharedDirection) {
    engine::test::LogCapture log;
    // The template names its components by strings such as "engine.Rigidbody", so the types have
    // to be registered before it is instantiated.
    engine::RegisterEventTypes();
    engine::RegisterPhysicsTypes();
    RegisterShipTypes();
    engine::World world;
    auto& assets = world.GetOrAddSystem<engine::AssetRegistry>();
    auto& input = AddVariable(assets, "InputDirection", engine::Vector2{});
    AddVariable(assets, "MainSpeed", 5.0f);
    AddVariable(assets, "PowerUpSpeed", 9.0f);
    // Starts at 0, so the 5 found later must have been written by the ship.
    auto& current = AddVariable(assets, "CurrentSpeed", 0.0f);
    AddVariable(assets, "AllowShipMovement", true);
    AddVariable(assets, "TutorialAllowsMovement", true);
    auto& moving = AddVariable(assets, "IsShipMoving", false);
    // The variables are enabled before the ship exists, so it finds them ready when it is created.
    assets.EnableAll();

    // Most fields name a shared variable, but "mesh" names the child Hull, and lerpSpeed carries
    // its value of 10 directly instead of naming an asset.
    engine::Template ship("Ship.json", nlohmann::json::parse(R"({
        "name": "Ship",
        "components": [
          {"type": "engine.Rigidbody", "fields": {"isKinematic": true, "useGravity": false}},
          {"type": "ocean.ShipMovement", "fields": {
            "inputDirection": "InputDirection", "mainSpeed": "MainSpeed", "powerUpSpeed": "PowerUpSpeed",
            "currentSpeed": "CurrentSpeed", "lerpSpeed": {"usage": 0, "value": 10}, "mesh": "Hull",
            "allowShipMovement": "AllowShipMovement",
            "forceAllowShipMovementForTutorial": "TutorialAllowsMovement", "isShipMoving": "IsShipMoving",
            "PlayerOffset": [0, 0, 1], "unlockSpeed": 2}}],
        "children": [{"name": "Hull"}]})"));
    engine::GameObject* made = engine::Instantiate(ship);
    // A null result must stop the test here, because the following lines dereference it.
    ASSERT_NE(made, nullptr);
    auto* movement = made->GetComponent<ShipMovement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_FLOAT_EQ(current.Value(), 5.0f) << "the main speed is in use from creation";
    EXPECT_FLOAT_EQ(movement->unlockSpeed, 2.0f);

    // The y of the two-dimensional input becomes movement along world z.
    input.SetValue({0, 1});
    // The fixed step equals the frame step, so each call to Step below covers one physics step.
    world.SetFixedDeltaTime(0.02f);
    world.Step(0.02);
    world.Step(0.02);
    EXPECT_GT(made->transform().position().z, 0.0f);
    EXPECT_TRUE(moving.Value());
    // Child 0 is the hull, the object that "mesh" names, so its heading is checked rather than the
    // root's.
    EXPECT_NEAR(made->transform().GetChild(0).forward().z, 1.0f, 1e-4f);
    EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace ocean
