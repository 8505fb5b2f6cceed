/*
 * Casts rays into small scenes and checks which collider is hit, where, and with what normal. The
 * fixture lays four objects along the x axis, so one ray from the origin can tell apart ordering,
 * layer masks, trigger handling and distance limits. Two further tests build their own worlds, one
 * for a ray made by a camera and one for 2D colliders. No test steps the world first, so queries
 * must see colliders and transforms as they were just set.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "tests/engine/physics/PhysicsTestKit.h"

namespace engine {
namespace {

using test::AddBox;
using test::AddSphere;
using test::MakeObject;

// Along x the colliders span 1.5 to 2.5 (Near), 4.5 to 5.5 (Trigger), 7.5 to 8.5 (Far) and 9.5 to
// 10.5 (Ignored). The expected hits and distances below all follow from these ranges, so moving
// one object changes several tests.
class RaycastTest : public ::testing::Test {
protected:
    void SetUp() override {
        near = &MakeObject(w, "Near", {2, 0, 0});
        AddBox(*near, {1, 1, 1});
        trigger = &MakeObject(w, "Trigger", {5, 0, 0});
        AddSphere(*trigger, 0.5f, true);
        far = &MakeObject(w, "Far", {8, 0, 0});
        far->SetLayer(6);
        AddBox(*far, {1, 1, 1});
        ignored = &MakeObject(w, "Ignored", {10, 0, 0});
        // Layer 2 is left out of the default raycast mask, which makes this object visible only to
        // a ray that asks for all layers.
        ignored->SetLayer(2);
        AddBox(*ignored, {1, 1, 1});
    }
    PhysicsWorld& physics() { return *w.GetSystem<PhysicsWorld>(); }

    World w;
    GameObject* near = nullptr;
    GameObject* trigger = nullptr;
    GameObject* far = nullptr;
    GameObject* ignored = nullptr;
};

TEST_F(RaycastTest, AllHitsNearestFirstWithPointsAndNormals) {
    auto hits = physics().RaycastAll(Ray({0, 0, 0}, {1, 0, 0}));
    // Four colliders lie on the ray, but the default arguments include the trigger and leave out
    // the layer 2 object.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->name(), "Near");
    EXPECT_EQ(hits[1].collider->name(), "Trigger");
    EXPECT_EQ(hits[2].collider->name(), "Far");
    // The box centre at 2 minus half its width of 1 gives 1.5; for the sphere it is 5 - 0.5 = 4.5.
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-5f);
    EXPECT_EQ(hits[0].normal, (Vector3{-1, 0, 0}));
    EXPECT_NEAR(hits[1].distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hits[1].normal.x, -1.0f, 1e-5f);
}

TEST_F(RaycastTest, MasksDistanceTriggersAndStartingInside) {
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        int mask;
        QueryTriggerInteraction triggers;
        const char* expected;  // nullptr: no hit
    };
    // The ray of length 1 stops short of Near's face at 1.5. The one starting at x = 2 begins
    // inside Near, which is then not reported, and skipping the trigger leaves Far. Starting at x
    // = 9 puts Far behind the ray, so only the mask decides whether Ignored is found.
    const Case cases[] = {
        {"nearest", Ray({0, 0, 0}, {1, 0, 0}), Physics::Infinity, Physics::DefaultRaycastLayers,
         QueryTriggerInteraction::Collide, "Near"},
        {"only layer 6", Ray({0, 0, 0}, {1, 0, 0}), Physics::Infinity, 1 << 6, QueryTriggerInteraction::Collide, "Far"},
        {"too short", Ray({0, 0, 0}, {1, 0, 0}), 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide, nullptr},
        {"from inside Near, triggers ignored", Ray({2, 0, 0}, {1, 0, 0}), Physics::Infinity,
         Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, "Far"},
        {"past Far the ignore-raycast layer is skipped", Ray({9, 0, 0}, {1, 0, 0}), Physics::Infinity,
         Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, nullptr},
        {"all layers reach it", Ray({9, 0, 0}, {1, 0, 0}), Physics::Infinity, Physics::AllLayers,
         QueryTriggerInteraction::Collide, "Ignored"},
        {"pointing away", Ray({0, 0, 0}, {-1, 0, 0}), Physics::Infinity, Physics::AllLayers,
         QueryTriggerInteraction::Collide, nullptr},
        {"from above, down onto the far box", Ray({8, 10, 0}, {0, -1, 0}), Physics::Infinity, Physics::AllLayers,
         QueryTriggerInteraction::Collide, "Far"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hit = physics().Raycast(c.ray, c.maxDistance, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->collider->name(), c.expected);
    }
}

TEST_F(RaycastTest, DisabledCollidersAreNotHit) {
    // No step follows, so disabling must affect the very next query; the trigger is then the
    // nearest.
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    auto hit = physics().Raycast(Ray({0, 0, 0}, {1, 0, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Trigger");
}

TEST(RaycastFromCamera, TheViewportCentreOfACameraLookingDownHitsWhatIsBelowIt) {
    World w;
    auto& eye = MakeObject(w, "Camera", {4, 30, 6});
    // A pitch of 90 degrees turns the forward view straight down, so the centre of the viewport
    // looks at x = 4, z = 6.
    eye.transform().SetRotation(Quaternion::Euler(90, 0, 0));
    auto& camera = eye.AddComponent<Camera>();
    auto& slick = MakeObject(w, "Slick", {4, 0, 6});
    AddBox(slick, {3, 0.2f, 3}, true);
    auto& physics = *w.GetSystem<PhysicsWorld>();
    auto hit = physics.Raycast(camera.ViewportPointToRay({0.5f, 0.5f, 0}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Slick");
    // The box is 0.2 high and centred at y = 0, so its top lies at 0.1.
    EXPECT_NEAR(hit->point.y, 0.1f, 1e-3f);
    // Near the edge of the view the ray lands well beyond the box's half width of 1.5.
    EXPECT_FALSE(physics.Raycast(camera.ViewportPointToRay({0.95f, 0.5f, 0})).has_value());
}

TEST(Raycast2D, HitsBoxesAndCirclesOnThePlane) {
    World w;
    auto& box = MakeObject(w, "Box", {3, 0, 5});
    box.transform().SetRotation(Quaternion::Euler(0, 0, 45));
    // A square with side sqrt 2 has a half diagonal of 1. Turned by 45 degrees its left corner
    // lies at 3 - 1 = 2. The depth of 5 plays no part in a 2D query.
    box.AddComponent<BoxCollider2D>().size = {std::sqrt(2.0f), std::sqrt(2.0f)};
    auto& circle = MakeObject(w, "Circle", {0, 4, 0});
    circle.AddComponent<CircleCollider2D>().radius = 1;
    auto& physics = *w.GetSystem<PhysicsWorld>();

    auto hit = physics.Raycast2D({0, 0}, {1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Box");
    EXPECT_NEAR(hit->distance, 2.0f, 1e-4f) << "the diamond's left corner";

    // The direction has length 2, yet the hit point must still be the circle's edge at 4 - 1 = 3.
    hit = physics.Raycast2D({0, 0}, {0, 2});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->name(), "Circle");
    EXPECT_NEAR(hit->point.y, 3.0f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, -1.0f, 1e-4f);

    // The limit of 2.5 ends before the circle's edge at 3.
    EXPECT_FALSE(physics.Raycast2D({0, 0}, {0, 1}, 2.5f).has_value());
    EXPECT_FALSE(physics.Raycast2D({0, 0}, {-1, 0}).has_value());
}

}  // namespace
}  // namespace engine
