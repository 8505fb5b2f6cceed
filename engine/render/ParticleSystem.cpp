/*
 * Simulates particles on the CPU. Awake registers the system with the world's RenderSystem, which
 * calls AdvanceFrame; from there Advance ages and moves the live particles, then runs the emission
 * clock. EmitOverInterval turns each slice of that clock into Spawn calls, and Spawn appends to
 * the live list. Play, Stop and Pause switch the state that the next Advance reads, while Restart
 * resets the clock, start delay, emission carry and random sequence together.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Time.h"

namespace engine {

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
    r.Field("cycleCount", cycleCount);
    r.Field("repeatInterval", repeatInterval);
}

void ParticleEmission::Reflect(Reflector& r) {
    r.Field("enabled", enabled);
    r.Field("rateOverTime", rateOverTime);
    r.Field("bursts", bursts);
}

void ParticleShape::Reflect(Reflector& r) {
    r.Field("enabled", enabled);
    r.Field("shapeType", shapeType);
    r.Field("radius", radius);
    r.Field("angle", angle);
    r.Field("scale", scale);
}

namespace {
constexpr Vector3 Gravity{0.0f, -9.81f, 0.0f};
// A zero or negative duration would loop forever within one frame.
constexpr float MinDuration = 0.01f;
}  // namespace

void ParticleSystem::Awake() {
    Renderer::Awake();
    // Emit works without a Play, so the generator needs its seed before any Restart.
    Reseed();
    RenderSystem::Of(world()).AddAdvancing(*this, &ParticleSystem::AdvanceFrame);
}

void ParticleSystem::OnEnable() {
    // Passing false keeps this system's playOnAwake from starting the systems below it.
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    // The query must return this system too, since f is not called on it separately.
    for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        // Resuming keeps the loop time, delay and carry. A system that is already emitting is left
        // alone, and any other restarts with its live particles kept.
        if (p.state == State::Paused) {
            p.state = State::Playing;
        } else if (!p.isEmitting()) {
            p.Restart();
        }
    });
}

// Xorshift never leaves zero, so a seed of 0 is swapped for a fixed nonzero constant.
void ParticleSystem::Reseed() { rng = randomSeed != 0 ? randomSeed : 0x9E3779B9u; }

void ParticleSystem::Restart() {
    // Every play from the start draws the same numbers.
    Reseed();
    state = State::Playing;
    emitting = true;
    loopTime = 0.0f;
    delayLeft = std::max(0.0f, startDelay);
    emitCarry = 0.0f;
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSelfAndChildren(withChildren, [behavior](ParticleSystem& p) {
        // Advance returns early only when paused, so particles left here go on ageing, even if the
        // system was paused before.
        p.state = State::Stopped;
        p.emitting = false;
        p.loopTime = 0.0f;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) p.live.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) { p.live.clear(); });
}

void ParticleSystem::Pause(bool withChildren) {
    ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
        if (p.state == State::Playing) p.state = State::Paused;
    });
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

float ParticleSystem::Random01() {
    // xorshift32: small, fast and the same on every platform.
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    // The top 24 bits fit a float exactly, so the result lies in [0, 1) and never rounds up to 1.
    return static_cast<float>(rng >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Spawn() {
    // At the cap the new particle is dropped and the old ones stay.
    if (static_cast<int>(live.size()) >= maxParticles) return;
    Vector3 pos, dir = Vector3::forward();
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleSystemShapeType::Sphere:
            case ParticleSystemShapeType::Hemisphere: {
                // A uniform z with a uniform angle spreads directions evenly over the sphere; ring
                // is the circle's radius at that height.
                float z = Random01() * 2.0f - 1.0f;
                if (shape.shapeType == ParticleSystemShapeType::Hemisphere) z = std::fabs(z);
                float phi = Random01() * 2.0f * Mathf::PI;
                float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
                dir = {ring * std::cos(phi), ring * std::sin(phi), z};
                // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius.
                pos = dir * (shape.radius * std::cbrt(Random01()));
                break;
            }
            case ParticleSystemShapeType::Cone: {
                // The square root fills the disc evenly, and t also sets the tilt. With an angle
                // of 25, a draw of 0.25 gives t = 0.5: half the radius and 12.5 degrees.
                float t = std::sqrt(Random01());
                float phi = Random01() * 2.0f * Mathf::PI;
                float tilt = shape.angle * Mathf::Deg2Rad * t;
                pos = {shape.radius * t * std::cos(phi), shape.radius * t * std::sin(phi), 0.0f};
                dir = {std::cos(phi) * std::sin(tilt), std::sin(phi) * std::sin(tilt), std::cos(tilt)};
                break;
            }
            case ParticleSystemShapeType::Box:
                pos = Vector3::Scale(shape.scale, {Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f});
                break;
            case ParticleSystemShapeType::Point:
                break;
        }
    }
    Particle p;
    p.position = pos;
    p.velocity = dir * startSpeed;
    // World particles are converted once, at birth, and ignore later moves of the transform. Local
    // ones follow it through WorldPosition.
    if (simulationSpace == ParticleSystemSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(p.velocity);
    }
    p.startColor = p.color = startColor;
    p.startSize = p.size = startSize;
    // The floor keeps Advance from dividing by a zero lifetime.
    p.startLifetime = p.remainingLifetime = std::max(startLifetime, 0.001f);
    live.push_back(p);
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    if (!emission.enabled) return;
    // The fraction carries over so that slow rates still emit: 10 per second over 0.25 s gives
    // 2.5, so 2 spawn now and 0.5 waits.
    emitCarry += std::max(0.0f, emission.rateOverTime) * (to - from);
    int due = static_cast<int>(emitCarry);
    emitCarry -= static_cast<float>(due);
    Emit(due);
    for (const ParticleBurst& b : emission.bursts) {
        for (int c = 0; c < b.cycleCount; ++c) {
            float at = b.time + static_cast<float>(c) * std::max(b.repeatInterval, 0.0f);
            // The half-open range makes a burst on the border of two slices fire once, in the
            // later one.
            if (at >= from && at < to) Emit(b.count);
        }
    }
}

void ParticleSystem::AdvanceFrame(Component& c, const Time& t) {
    // The cast holds because Awake registers this function with a ParticleSystem.
    auto& p = static_cast<ParticleSystem&>(c);
    p.Advance(p.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ParticleSystem::Advance(float dt) {
    if (state == State::Paused || dt < 0.0f) return;
    Vector3 gravity = Gravity * gravityModifier;
    // Local velocities turn with the object, so gravity is rotated the opposite way to keep
    // pulling down in the world.
    if (simulationSpace == ParticleSystemSimulationSpace::Local)
        gravity = transform().InverseTransformDirection(gravity);
    // Expired particles go first, which keeps age below 1 for the rest. Particles spawned further
    // down first move in the next Advance.
    std::erase_if(live, [dt](Particle& p) {
        p.remainingLifetime -= dt;
        return p.remainingLifetime <= 0.0f;
    });
    for (Particle& p : live) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // Age runs from 0 towards 1: with 2 of 5 seconds left it is 0.6.
        float age = 1.0f - p.remainingLifetime / p.startLifetime;
        p.color = colorOverLifetime ? p.startColor * Color::Lerp(Color::white(), endColor, age) : p.startColor;
        p.size = p.startSize * Mathf::Lerp(1.0f, endSizeMultiplier, age);
    }
    if (state == State::Playing && emitting) {
        float remaining = dt;
        // The delay uses up frame time first: 0.1 s of delay in a 0.25 s frame leaves 0.15 s to
        // emit.
        float used = std::min(delayLeft, remaining);
        delayLeft -= used;
        remaining -= used;
        float length = std::max(duration, MinDuration);
        while (remaining > 0.0f && emitting) {
            // Slices stop at the loop's end. At 4.9 of 5 seconds, a 0.25 s frame emits over 4.9 to
            // 5, then over 0 to 0.15 if looping.
            float step = std::min(remaining, length - loopTime);
            EmitOverInterval(loopTime, loopTime + step);
            loopTime += step;
            remaining -= step;
            if (loopTime >= length) {
                if (loop)
                    loopTime = 0.0f;
                else
                    emitting = false;
            }
        }
    }
    // A system that does not loop counts as playing until its last particle dies.
    if (state == State::Playing && !emitting && live.empty()) state = State::Stopped;
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSystemSimulationSpace::World ? p.position
                                                                   : transform().TransformPoint(p.position);
}

Bounds ParticleSystem::bounds() const {
    if (live.empty()) return Renderer::bounds();
    // Starting at a particle keeps the world origin out of the box.
    Bounds b(WorldPosition(live.front()), Vector3::zero());
    for (const Particle& p : live) {
        Vector3 half = Vector3::one() * (p.size * 0.5f);
        Vector3 w = WorldPosition(p);
        b.Encapsulate(w - half);
        b.Encapsulate(w + half);
    }
    return b;
}

void ParticleSystem::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("duration", duration);
    r.Field("loop", loop);
    r.Field("startDelay", startDelay);
    r.Field("startLifetime", startLifetime);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("startColor", startColor);
    r.Field("gravityModifier", gravityModifier);
    r.Field("simulationSpace", simulationSpace);
    r.Field("maxParticles", maxParticles);
    r.Field("playOnAwake", playOnAwake);
    r.Field("useUnscaledTime", useUnscaledTime);
    // A signed 64-bit local holds every uint32_t value; it is copied back only when the reflector
    // writes the fields.
    auto seed = static_cast<int64_t>(randomSeed);
    r.Field("randomSeed", seed);
    if (r.IsWriting()) randomSeed = static_cast<uint32_t>(seed);
    r.Field("emission", emission);
    r.Field("shape", shape);
    r.Field("colorOverLifetime", colorOverLifetime);
    r.Field("endColor", endColor);
    r.Field("endSizeMultiplier", endSizeMultiplier);
}

}  // namespace engine
