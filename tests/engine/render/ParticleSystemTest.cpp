/*
 * Steps particle systems through a world and checks counts, positions and play states at chosen
 * times. Emission, ageing and movement happen in the world's steps, while Play, Stop, Clear and
 * Emit act at once. Two states are kept apart throughout: emitting means new particles may come,
 * and playing lasts on while old ones are still alive. Most tests therefore pick lifetimes and run
 * lengths that separate the two.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    /// Ten particles a second that live one second each.
    ParticleSystem& MakeSystem(bool playOnAwake = false, GameObject* parent = nullptr) {
        // Set up while inactive, as loading does, so that playOnAwake is read at waking.
        GameObject& go = w.CreateGameObject("FX", parent);
        // The object must be inactive before the component is added, or waking would come before
        // playOnAwake is set.
        go.SetActive(false);
        ParticleSystem& p = go.AddComponent<ParticleSystem>();
        p.playOnAwake = playOnAwake;
        p.startLifetime = 1.0f;
        p.emission.rateOverTime = 10.0f;
        go.SetActive(true);
        return p;
    }
    World w;
};

TEST_F(ParticleSystemTest, PlayStopAndClearChangeTheLiveCount) {
    ParticleSystem& p = MakeSystem();
    // Not started, so a second of stepping emits nothing.
    w.RunFor(1.0, 0.05);
    EXPECT_EQ(p.particleCount(), 0);
    p.Play();
    w.RunFor(2.0, 0.05);
    // Steady state: one second's worth of emission.
    EXPECT_NEAR(p.particleCount(), 10, 1);
    EXPECT_TRUE(p.isPlaying());
    // A plain Stop ends emission only; the live particles run out their time.
    p.Stop();
    EXPECT_FALSE(p.isEmitting());
    w.RunFor(0.5, 0.05);
    EXPECT_GT(p.particleCount(), 0);
    EXPECT_LT(p.particleCount(), 10);
    // 0.5 + 0.55 = 1.05 s since the stop exceeds the one second lifetime, so even the youngest
    // particle is gone.
    w.RunFor(0.55, 0.05);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_TRUE(p.isStopped());
    p.Play();
    w.RunFor(0.5, 0.05);
    EXPECT_GT(p.particleCount(), 0);
    p.Clear();
    EXPECT_EQ(p.particleCount(), 0);
    // Clearing leaves the system emitting.
    w.RunFor(0.5, 0.05);
    EXPECT_GT(p.particleCount(), 0);
    p.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(p.particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstEmitsItsCountOnce) {
    ParticleSystem& p = MakeSystem();
    p.loop = false;
    p.duration = 1.0f;
    // Longer than the duration, so that the end of emission and the death of the particles can be
    // seen separately.
    p.startLifetime = 3.0f;
    p.emission.rateOverTime = 0.0f;
    // The values are time, count, cycles and the interval between cycles.
    p.emission.bursts = {{0.2f, 25, 1, 0.01f}};
    p.Play();
    w.RunFor(0.15, 0.05);
    EXPECT_EQ(p.particleCount(), 0);
    // This step runs from 0.15 to 0.25 s and so crosses the burst time of 0.2 s.
    w.Step(0.1);
    EXPECT_EQ(p.particleCount(), 25);
    // Now at 1.75 s: the duration is over, so emission has ended, but the particles still live and
    // keep the system playing.
    w.RunFor(1.5, 0.05);
    EXPECT_EQ(p.particleCount(), 25);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isPlaying());
    // A system that does not loop stops by itself once its last particle is gone.
    w.RunFor(1.6, 0.05);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
}

TEST_F(ParticleSystemTest, BurstCyclesRepeatAndLoopingRepeatsBursts) {
    struct Case {
        const char* name;
        bool loop;
        int cycles;
        int expected;
    };
    // Two seconds of a one-second system with a burst of 5 at 0.1 s, cycles 0.2 s apart.
    const Case cases[] = {
        {"once", false, 1, 5},
        {"three cycles", false, 3, 15},
        {"looping", true, 1, 10},
        {"looping, two cycles", true, 2, 20},
    };
    // Three cycles fire at 0.1, 0.3 and 0.5 s, giving 15. Looping with two cycles fires at 0.1,
    // 0.3, 1.1 and 1.3 s, giving 20.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem& p = MakeSystem();
        p.loop = c.loop;
        p.duration = 1.0f;
        // Outlives the two second run, so the live count equals the total emitted.
        p.startLifetime = 10.0f;
        p.emission.rateOverTime = 0.0f;
        p.emission.bursts = {{0.1f, 5, c.cycles, 0.2f}};
        p.Play();
        w.RunFor(2.0, 0.05);
        EXPECT_EQ(p.particleCount(), c.expected);
        w.DestroyImmediate(p.gameObject());
    }
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWithTheObjectAndDeactivationClears) {
    ParticleSystem& p = MakeSystem(true);
    // Already playing before any step: activation itself starts it.
    EXPECT_TRUE(p.isPlaying());
    w.RunFor(0.5, 0.05);
    EXPECT_GT(p.particleCount(), 0);
    p.gameObject().SetActive(false);
    EXPECT_EQ(p.particleCount(), 0);
    EXPECT_FALSE(p.isPlaying());
    // Waking again restarts the system, as playOnAwake is still set.
    p.gameObject().SetActive(true);
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachChildSystems) {
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem(false, &parent.gameObject());
    parent.Play();
    EXPECT_TRUE(child.isPlaying());
    w.RunFor(0.5, 0.05);
    parent.Clear();
    EXPECT_EQ(child.particleCount(), 0);
    // False limits the stop to the parent; by default Play, Stop and Clear go down to the child
    // systems.
    parent.Stop(false);
    EXPECT_TRUE(child.isEmitting());
    parent.Stop();
    EXPECT_FALSE(child.isEmitting());
}

TEST_F(ParticleSystemTest, ParticlesMoveFallAndFadeInWorldSpace) {
    ParticleSystem& p = MakeSystem();
    p.transform().SetPosition({0, 10, 0});
    p.transform().SetEulerAngles({-90, 0, 0});  // +z of the system points up
    p.simulationSpace = ParticleSystemSimulationSpace::World;
    // A point shape adds no random offset, so the start position is exactly known.
    p.shape.shapeType = ParticleSystemShapeType::Point;
    p.startSpeed = 2.0f;
    p.gravityModifier = 1.0f;
    p.colorOverLifetime = true;
    p.endColor = Color(1, 0, 0, 0);
    p.endSizeMultiplier = 0.0f;
    p.emission.rateOverTime = 0.0f;
    // Emit adds a particle without Play, and with no emission rate it stays the only one.
    p.Emit(1);
    // Moving the emitter does not drag world-space particles along.
    p.transform().SetPosition({100, 0, 0});
    // Half of the one second lifetime, so colour and size should be halfway to their end values.
    w.RunFor(0.5, 0.05);
    ASSERT_EQ(p.particleCount(), 1);
    const Particle& q = p.particles()[0];
    // v = 2 - 9.81 t; stepped in 0.05 s, the drop is a little more than the exact curve's.
    Vector3 at = p.WorldPosition(q);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    // The exact curve gives 10 + 1 - 1.226 = 9.774. Updating speed before position in ten steps
    // falls about 0.123 further, which the tolerance of 0.15 allows.
    EXPECT_NEAR(at.y, 10.0f + 2.0f * 0.5f - 0.5f * 9.81f * 0.25f, 0.15f);
    // Alpha and green both go from 1 to 0, and the size shrinks towards a multiplier of 0; each is
    // at 0.5 now.
    EXPECT_NEAR(q.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(q.color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(q.size, 0.5f, 1e-3f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterAndCapAtMaxParticles) {
    ParticleSystem& p = MakeSystem();
    p.maxParticles = 3;
    p.startSpeed = 0.0f;
    p.shape.shapeType = ParticleSystemShapeType::Point;
    // Asking for more than fits fills the system to its cap and drops the rest.
    p.Emit(10);
    EXPECT_EQ(p.particleCount(), 3);
    p.transform().SetPosition({5, 0, 0});
    // No step is taken after the move: WorldPosition applies the emitter's current transform.
    EXPECT_EQ(p.WorldPosition(p.particles()[0]), (Vector3{5, 0, 0}));
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameParticles) {
    auto run = [this](uint32_t seed) {
        ParticleSystem& p = MakeSystem();
        p.shape.shapeType = ParticleSystemShapeType::Sphere;
        // Set before Play, so that the run starts from this seed.
        p.randomSeed = seed;
        // A burst at time 0 fires in the first step, however short.
        p.emission.bursts = {{0.0f, 5, 1, 0.01f}};
        p.Play();
        w.Step(0.01);
        std::vector<Vector3> out;
        // Positions are copied out because the particles go with their object below.
        for (const Particle& q : p.particles()) out.push_back(q.position);
        w.DestroyImmediate(p.gameObject());
        return out;
    };
    std::vector<Vector3> first = run(7);
    // Two empty runs would compare equal, so the count is checked first.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, PausedAndUnscaledTime) {
    ParticleSystem& scaled = MakeSystem();
    ParticleSystem& unscaled = MakeSystem();
    unscaled.useUnscaledTime = true;
    scaled.Play();
    unscaled.Play();
    // Stops scaled time only; the unscaled system goes on emitting.
    w.SetTimeScale(0.0f);
    w.RunFor(0.5, 0.05);
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_GT(unscaled.particleCount(), 0);
    unscaled.Pause();
    int held = unscaled.particleCount();
    // Twice the lifetime: had pausing stopped emission but not ageing, the count would fall to 0.
    w.RunFor(2.0, 0.05);
    EXPECT_EQ(unscaled.particleCount(), held);
    unscaled.Play();
    EXPECT_TRUE(unscaled.isPlaying());
}

TEST_F(ParticleSystemTest, DrawableStateIsListedByTheRenderSystem) {
    ParticleSystem& p = MakeSystem(true);
    w.RunFor(0.5, 0.05);
    std::vector<Renderer*> listed = RenderSystem::Of(w).renderers();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0], &p);
    Bounds b = p.bounds();
    // The bounds must take in every live particle, or a visibility test on them could drop
    // particles that are in view.
    for (const Particle& q : p.particles()) EXPECT_TRUE(b.Contains(p.WorldPosition(q)));
}

}  // namespace
}  // namespace engine
