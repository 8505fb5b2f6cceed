#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace engine {

struct Time;

/// `count` particles at `time` seconds into each loop, `cycleCount` times, `repeatInterval` apart.
struct ParticleBurst {
    float time = 0.0f;
    int count = 30;
    int cycleCount = 1;
    float repeatInterval = 0.01f;
    void Reflect(Reflector& r);
};

struct ParticleEmission {
    bool enabled = true;
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    void Reflect(Reflector& r);
};

/// Where particles start and which way they leave, in the system's own space (+z is out).
struct ParticleShape {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    /// Degrees off +z at the cone's rim.
    float angle = 25.0f;
    /// The box's size.
    Vector3 scale = Vector3::one();
    void Reflect(Reflector& r);
};

/// One live particle. Position and velocity are in the simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor;
    Color color;
    float startSize = 1.0f;
    float size = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

/// A simple particle simulation: emission by rate and bursts over a duration (looping or
/// not), a start shape, gravity, colour and size over the lifetime. `Stop` ends emission and
/// lets the live particles run out (or clears them); `Clear` removes the live particles.
/// Play, Stop, Clear and Pause act on the particle systems below too unless told otherwise.
/// Random numbers come from `randomSeed`, drawn afresh at each play from the start, so
/// every run is the same.
class ParticleSystem : public Renderer {
public:
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    /// A factor of the world's gravity (0, -9.81, 0).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    /// Play whenever the component becomes enabled on an active object.
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    uint32_t randomSeed = 0;
    ParticleEmission emission;
    ParticleShape shape;
    /// When on, colour goes from the start colour to `endColor` (multiplied) over each lifetime.
    bool colorOverLifetime = false;
    Color endColor{1, 1, 1, 0};
    /// Size at the end of each lifetime, as a factor of the start size.
    float endSizeMultiplier = 1.0f;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    /// Spawns particles at once, playing or not.
    void Emit(int count);

    /// Playing from Play until Stop, or for a system that ends by itself, until its last particle dies.
    bool isPlaying() const { return state == State::Playing; }
    bool isPaused() const { return state == State::Paused; }
    bool isStopped() const { return state == State::Stopped && live.empty(); }
    bool isEmitting() const { return state == State::Playing && emitting; }
    /// Emitting, or particles still live (the object-handle IsAlive is a different question).
    bool IsRunning() const { return isEmitting() || !live.empty(); }
    int particleCount() const { return static_cast<int>(live.size()); }
    /// Seconds into the current loop.
    float time() const { return loopTime; }
    const std::vector<Particle>& particles() const { return live; }
    Vector3 WorldPosition(const Particle& p) const;

    Bounds bounds() const override;
    void Reflect(Reflector& r) override;

    static void AdvanceFrame(Component& c, const Time& t);
    void Advance(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class State { Stopped, Playing, Paused };

    template <class F>
    void ForSelfAndChildren(bool withChildren, F&& f);
    void Restart();
    void Reseed();
    void EmitOverInterval(float from, float to);
    void Spawn();
    float Random01();

    State state = State::Stopped;
    bool emitting = false;
    float loopTime = 0.0f;
    float delayLeft = 0.0f;
    float emitCarry = 0.0f;
    uint32_t rng = 0;
    std::vector<Particle> live;
};

}  // namespace engine
