/*
 * Plans a path on the surface the agent is on and moves the transform along its corners.
 * SetDestination only records the request; the next Update has Plan fetch the corners, then walks
 * them at a speed limited by acceleration and by the distance left. A surface that is gone or has
 * a new version triggers planning again, always toward the requested target rather than the
 * resolved point. nextCorner is the corner being approached, and reaching the end of the list
 * means there is nothing left to walk.
 */
#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/reflect/Reflector.h"

namespace engine {
namespace {
float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
constexpr float ArrivalEpsilon = 1e-4f;
}  // namespace

NavMeshSurface* NavMeshAgent::FindSurface() const {
    auto* nav = world().GetSystem<NavMeshWorld>();
    return nav ? nav->SurfaceFor(transform().position()) : nullptr;
}

// Old corners and the current speed stay until Plan runs, so a new target given on the move
// doesn't restart the agent from rest.
bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!FindSurface()) return false;
    requestedDestination = target;
    resolvedDestination = target;
    hasDestination = true;
    pending = true;
    return true;
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!FindSurface()) return false;
    transform().SetPosition(position);
    ResetPath();
    return true;
}

// Clearing hasDestination matters as well as the corners: otherwise Update would plan the old
// target again after a rebuild.
void NavMeshAgent::ResetPath() {
    corners.clear();
    nextCorner = 0;
    pending = false;
    hasDestination = false;
    status = NavMeshPathStatus::PathInvalid;
    currentSpeed = 0;
    currentVelocity = Vector3::zero();
}

// Adds the distance to the next corner and the lengths of the later legs, ignoring height, since
// the agent moves only in x and z.
float NavMeshAgent::remainingDistance() const {
    if (pending) return std::numeric_limits<float>::infinity();
    if (nextCorner >= corners.size()) return 0.0f;
    Vector3 p = transform().position();
    float total = PlanarDistance(p, corners[nextCorner]);
    for (size_t i = nextCorner + 1; i < corners.size(); ++i) total += PlanarDistance(corners[i - 1], corners[i]);
    return total;
}

void NavMeshAgent::Plan() {
    pending = false;
    NavMeshSurface* s = FindSurface();
    surface = s;
    corners.clear();
    nextCorner = 0;
    if (!s) {
        status = NavMeshPathStatus::PathInvalid;
        return;
    }
    NavMeshPath path = s->CalculatePath(transform().position(), requestedDestination);
    // Read after CalculatePath, which may build the surface and so raise its version; an earlier
    // reading would cause a needless second plan.
    surfaceVersion = s->version();
    status = path.status;
    corners = std::move(path.corners);
    if (corners.empty()) return;
    // Corner 0 is where the agent already stands.
    nextCorner = 1;
    resolvedDestination = {corners.back().x, requestedDestination.y, corners.back().z};
}

// Order matters: the surface check may request a plan, and planning must come before the distance
// is read, because remainingDistance is infinite while pending.
void NavMeshAgent::Update() {
    if (hasDestination && !pending) {
        NavMeshSurface* s = surface.Get();
        if (!s || s->version() != surfaceVersion) pending = true;
    }
    if (pending) Plan();
    if (isStopped || nextCorner >= corners.size()) {
        currentSpeed = 0;
        currentVelocity = Vector3::zero();
        return;
    }
    float dt = world().time().deltaTime;
    Transform& t = transform();
    Vector3 pos = t.position();
    float left = remainingDistance() - stoppingDistance;
    if (left <= ArrivalEpsilon) {
        currentSpeed = 0;
        currentVelocity = Vector3::zero();
        return;
    }
    float desired = speed;
    if (acceleration > 0) {
        // Top speed from which the agent can still brake in the distance left, from v² = 2as. At
        // acceleration 8 with 1 unit left it is 4; a speed of 3.5 starts to fall at about 0.77
        // units.
        desired = std::min(desired, std::sqrt(2.0f * acceleration * left));
        currentSpeed = Mathf::MoveTowards(currentSpeed, desired, acceleration * dt);
    } else {
        currentSpeed = desired;
    }
    float travel = std::min(currentSpeed * dt, left);
    Vector2 p{pos.x, pos.z};
    Vector2 heading;
    // One frame may pass several corners: what is left of the travel carries over to the next leg,
    // so short legs don't slow the agent.
    while (travel > 0 && nextCorner < corners.size()) {
        Vector2 c{corners[nextCorner].x, corners[nextCorner].z};
        Vector2 toCorner = c - p;
        float d = toCorner.magnitude();
        // A corner the agent already stands on gives no direction, so the earlier heading is kept
        // and no division by zero occurs.
        if (d > 1e-6f) heading = toCorner / d;
        if (d <= travel) {
            p = c;
            travel -= d;
            ++nextCorner;
        } else {
            p += heading * travel;
            travel = 0;
        }
    }
    t.SetPosition({p.x, pos.y, p.y});
    currentVelocity = Vector3{heading.x, 0, heading.y} * currentSpeed;
    if (heading.sqrMagnitude() > 0 && angularSpeed > 0) {
        Quaternion look = Quaternion::LookRotation({heading.x, 0, heading.y});
        t.SetRotation(Quaternion::RotateTowards(t.rotation(), look, angularSpeed * dt));
    }
}

// Only the motion is cleared; path and destination remain, so the agent later goes on from rest.
void NavMeshAgent::OnDisable() {
    currentSpeed = 0;
    currentVelocity = Vector3::zero();
}

void NavMeshAgent::Reflect(Reflector& r) {
    r.Field("speed", speed);
    r.Field("angularSpeed", angularSpeed);
    r.Field("acceleration", acceleration);
    r.Field("stoppingDistance", stoppingDistance);
    r.Method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace engine
