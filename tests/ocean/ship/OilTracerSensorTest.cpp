/*
 * Checks how OilTracerSensor turns trigger contacts into raised channels, and how it enlarges
 * platform oil areas while the ship is inside them. The tests pass enter and exit calls straight
 * to the sensor through ComponentDispatch, so no physics step or real overlap is needed. The tag
 * of the collider decides which pair of channels is used, and RaiseLog records what arrives there.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "ocean/ship/OilTracerSensor.h"
#include "tests/ocean/oil/OilTestSupport.h"
#include "tests/ocean/save/TestRun.h"

namespace ocean {
namespace {

using engine::ComponentDispatch;
using engine::Vector3;
using ObjectChannel = OilTracerSensor::ObjectChannel;

// Owns the four channels and wires them to a sensor that belongs to the world. Keep it alive for
// as long as contacts are dispatched, since the sensor raises through these channels.
struct Sensor {
    explicit Sensor(test::TestRun& run) {
        sensor = &run.world.CreateGameObject("Ship").AddComponent<OilTracerSensor>();
        sensor->StartDrainOilTracer = startDrain.get();
        sensor->StopDrainOilTracer = stopDrain.get();
        sensor->StartDrillFromPlatform = startPlatform.get();
        sensor->StopDrillFromPlatform = stopPlatform.get();
    }
    std::unique_ptr<ObjectChannel> startDrain = test::Channel<engine::Ref<engine::GameObject>>("StartDrainOilTracer");
    std::unique_ptr<ObjectChannel> stopDrain = test::Channel<engine::Ref<engine::GameObject>>("StopDrainOilTracer");
    std::unique_ptr<ObjectChannel> startPlatform =
        test::Channel<engine::Ref<engine::GameObject>>("StartDrillFromPlatform");
    std::unique_ptr<ObjectChannel> stopPlatform =
        test::Channel<engine::Ref<engine::GameObject>>("StopDrillFromPlatform");
    OilTracerSensor* sensor = nullptr;
};

// Makes a trigger box whose tag is also its object name. The sensor tells a slick from a platform
// area by this tag.
engine::BoxCollider& Area(test::TestRun& run, const char* tag, Vector3 size) {
    engine::GameObject& go = run.world.CreateGameObject(tag);
    go.SetTag(tag);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    return box;
}

TEST(OilTracerSensor, ASlickStartsAndStopsDraining) {
    test::TestRun run;
    Sensor s(run);
    engine::BoxCollider& slick = Area(run, OilTracerSensor::OilTracerTag, Vector3::one());
    // Both logs are attached before the first contact, so neither raise can be missed.
    test::RaiseLog<engine::Ref<engine::GameObject>> started(*s.startDrain, s.sensor);
    test::RaiseLog<engine::Ref<engine::GameObject>> stopped(*s.stopDrain, s.sensor);
    ComponentDispatch::TriggerEnter(*s.sensor, slick);
    ComponentDispatch::TriggerExit(*s.sensor, slick);
    ASSERT_EQ(started.count(), 1u);
    // The channel carries the object that was touched, not the ship.
    EXPECT_EQ(started.values[0].Get(), &slick.gameObject());
    EXPECT_EQ(stopped.count(), 1u);
}

// Two areas of different size are entered together, so one remembered size shared between them
// would give a wrong result on leaving.
TEST(OilTracerSensor, EachPlatformAreaGetsBackItsOwnSize) {
    test::TestRun run;
    Sensor s(run);
    engine::BoxCollider& a = Area(run, OilTracerSensor::PlatformOilAreaTag, {1, 1, 1});
    engine::BoxCollider& b = Area(run, OilTracerSensor::PlatformOilAreaTag, {2, 4, 2});
    test::RaiseLog<engine::Ref<engine::GameObject>> started(*s.startPlatform, s.sensor);
    ComponentDispatch::TriggerEnter(*s.sensor, a);
    ComponentDispatch::TriggerEnter(*s.sensor, b);
    // An area enabled again while the ship is in it is entered again without a leave.
    ComponentDispatch::TriggerEnter(*s.sensor, a);
    // Entering multiplies the size by 3. Area a was entered twice and is still 3, not 9, so a
    // repeated entry must not scale again or store the enlarged size as the original.
    EXPECT_EQ(a.size, (Vector3{3, 3, 3}));
    EXPECT_EQ(b.size, (Vector3{6, 12, 6}));
    // The repeated entry leaves the size alone but is still reported, which makes three raises for
    // two areas.
    EXPECT_EQ(started.count(), 3u);
    ComponentDispatch::TriggerExit(*s.sensor, a);
    ComponentDispatch::TriggerExit(*s.sensor, b);
    // A single exit restores a, although it was entered twice, so entries are not counted against
    // exits.
    EXPECT_EQ(a.size, (Vector3{1, 1, 1}));
    EXPECT_EQ(b.size, (Vector3{2, 4, 2}));
}

}  // namespace
}  // namespace ocean
