#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"

namespace engine {

class NavMeshSurface;

/// Moves its object over the navigation surface it is on, in its own Update, on the
/// water plane: x and z follow the path, the height is left to the transform (and to
/// whatever floats it). A destination is planned at the agent's next Update; until then
/// `pathPending` is true. A target that cannot be reached gives the path to the reachable
/// point nearest it, and `destination` becomes that point.
class NavMeshAgent final : public Component {
public:
    /// Units per second.
    float speed = 3.5f;
    /// Degrees per second the object turns toward its heading.
    float angularSpeed = 120.0f;
    /// Units per second squared, for starting and for braking before the end.
    float acceleration = 8.0f;
    /// Stops this far (along the path) before the end.
    float stoppingDistance = 0.0f;
    /// Holds the agent where it is; the path is kept.
    bool isStopped = false;

    /// False when no navigation surface exists.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return resolvedDestination; }
    bool pathPending() const { return pending; }
    bool hasPath() const { return !corners.empty(); }
    /// Along the path from where the agent is; infinite while pending, 0 without a path.
    float remainingDistance() const;
    NavMeshPathStatus pathStatus() const { return status; }
    const std::vector<Vector3>& pathCorners() const { return corners; }
    Vector3 velocity() const { return currentVelocity; }
    /// Puts the agent at the position at once, dropping its path. False when no surface exists.
    bool Warp(Vector3 position);
    void ResetPath();

    void Reflect(Reflector& r) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    NavMeshSurface* FindSurface() const;
    void Plan();

    std::vector<Vector3> corners;
    size_t nextCorner = 0;
    bool pending = false;
    bool hasDestination = false;
    Vector3 requestedDestination;
    Vector3 resolvedDestination;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Ref<NavMeshSurface> surface;
    uint64_t surfaceVersion = 0;
    float currentSpeed = 0;
    Vector3 currentVelocity;
};

}  // namespace engine
