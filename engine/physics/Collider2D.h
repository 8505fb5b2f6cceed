#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

namespace detail {
/// A 2D collider in world space on the x-y plane: a circle, or a box with axes.
struct WorldShape2D {
    bool isCircle = true;
    Vector2 center;
    Vector2 axes[2] = {{1, 0}, {0, 1}};
    Vector2 halfExtents;
    float radius = 0;
};
}  // namespace detail

/// A shape for 2D ray casts, on the x-y plane of the world (z is ignored). It takes no
/// part in 3D contacts or triggers.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    Vector2 offset;

    virtual detail::WorldShape2D WorldShape() const = 0;
    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    uint32_t physicsSlot = UINT32_MAX;
};

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size = Vector2::one();
    detail::WorldShape2D WorldShape() const override;
    void Reflect(Reflector& r) override;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
    detail::WorldShape2D WorldShape() const override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine
