/*
 * Measures one physics step over a fixed crowd of 400 static colliders and 100 circling bodies.
 * The scene is built once, then a drive function sets each body's next position and the physics
 * world is simulated directly, without stepping the whole world. Every object also carries a
 * component that counts trigger callbacks, so their delivery is part of the measured step.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

class Counter : public Component {
public:
    int events = 0;

protected:
    void OnTriggerEnter(Collider&) override { ++events; }
    void OnTriggerStay(Collider&) override { ++events; }
    void OnTriggerExit(Collider&) override { ++events; }
};

// Budget: one physics step of 500 colliders, 100 of them on moving bodies, with triggers,
// under 0.2 ms in release.
void BM_PhysicsStep500Colliders100Bodies(benchmark::State& state) {
    World world;
    // A fixed seed repeats the same draws in each run. Adding or removing a draw shifts everything
    // placed after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spot(-100.0f, 100.0f);
    std::uniform_real_distribution<float> extent(1.0f, 6.0f);
    // 400 static colliders: a quarter solid walls and buildings, the rest sensors (slicks,
    // pads, area entries), a few of them large.
    for (int i = 0; i < 400; ++i) {
        GameObject& go = world.CreateGameObject("Static");
        go.transform().SetPosition({spot(rng), 0, spot(rng)});
        go.transform().SetRotation(Quaternion::Euler(0, spot(rng) * 1.8f, 0));
        // The order of these tests matters, as multiples of 40 are also multiples of 4 and 2. Of
        // 400 objects, 10 become large areas, 90 solid boxes, 100 sphere triggers and 200 box
        // triggers.
        if (i % 40 == 0) {
            auto& area = go.AddComponent<BoxCollider>();
            area.size = {40, 4, 40};
            area.isTrigger = true;
        } else if (i % 4 == 0) {
            go.AddComponent<BoxCollider>().size = {extent(rng), 3, extent(rng)};
        } else if (i % 2 == 0) {
            auto& s = go.AddComponent<SphereCollider>();
            s.radius = extent(rng) * 0.5f;
            s.isTrigger = true;
        } else {
            auto& box = go.AddComponent<BoxCollider>();
            box.size = {extent(rng), 2, extent(rng)};
            box.isTrigger = true;
        }
        go.AddComponent<Counter>();
    }
    struct Mover {
        Rigidbody* body;
        Vector3 centre;
        float phase;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 100; ++i) {
        GameObject& go = world.CreateGameObject("Boat");
        Vector3 centre{spot(rng), 0, spot(rng)};
        go.transform().SetPosition(centre);
        if (i % 2 == 0) {
            go.AddComponent<BoxCollider>().size = {1.5f, 1, 3};
        } else {
            auto& s = go.AddComponent<SphereCollider>();
            s.radius = 0.8f;
            // Of the 50 spheres, 25 are triggers (i = 1, 5, 9...) and 25 are solid.
            s.isTrigger = i % 4 == 1;
        }
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.isKinematic = i % 5 == 0;
        go.AddComponent<Counter>();
        movers.push_back({&body, centre, static_cast<float>(i)});
    }
    PhysicsWorld& physics = world.GetOrAddSystem<PhysicsWorld>();
    float t = 0;
    auto drive = [&] {
        t += 0.02f;
        // Each boat circles its own spot at about 10 units per second.
        for (auto& m : movers) {
            // The phase is the boat's index in radians, which spreads the boats around their
            // circles. At 1.5 radians per second and radius 6, a step of 0.02 s moves the target
            // about 0.18 units.
            float a = t * 1.5f + m.phase;
            m.body->MovePosition(m.centre + Vector3{std::cos(a), 0, std::sin(a)} * 6.0f);
        }
    };
    // The first drive asks each boat to go 6 units from its centre out to its circle, so these
    // untimed steps absorb that jump and the first trigger contacts.
    for (int i = 0; i < 10; ++i) {
        drive();
        physics.Simulate(0.02f);
    }
    for (auto _ : state) {
        drive();
        physics.Simulate(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(physics.colliderCount());
    state.counters["triggerPairs"] = static_cast<double>(physics.triggerPairCount());
}
BENCHMARK(BM_PhysicsStep500Colliders100Bodies)->Unit(benchmark::kMicrosecond);

}  // namespace
