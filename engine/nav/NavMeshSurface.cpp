/*
 * Builds a NavGrid from the marked colliders within a box around the object and answers path and
 * walkability queries from it. The first query builds the grid if Rebuild hasn't run yet; after
 * that, changes in the scene count only at another Rebuild. Each Rebuild raises the version, which
 * tells agents that their paths are out of date. While enabled, the surface is registered with
 * NavMeshWorld.
 */
#include "engine/nav/NavMeshSurface.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Reflector.h"

namespace engine {

void NavMeshSurface::Rebuild() {
    Vector3 c = transform().position() + center;
    float cell = cellSize > 0 ? cellSize : 1.0f;
    // Rounded up so the cells cover the whole size, and counted in 64 bits because the product may
    // exceed an int.
    auto cellsX = static_cast<int64_t>(std::ceil(std::fabs(size.x) / cell));
    auto cellsZ = static_cast<int64_t>(std::ceil(std::fabs(size.z) / cell));
    if (cellsX * cellsZ > MaxCells) {
        // Coarser cells keep the surface usable rather than refusing to build it.
        float grow = std::sqrt(static_cast<float>(cellsX * cellsZ) / static_cast<float>(MaxCells));
        Log::Error(Str("NavMeshSurface on '", name(), "': ", cellsX, " x ", cellsZ, " cells exceed ", MaxCells,
                       "; cell size raised from ", cell, " to ", cell * grow));
        cell *= grow;
        cellsX = static_cast<int64_t>(std::ceil(std::fabs(size.x) / cell));
        cellsZ = static_cast<int64_t>(std::ceil(std::fabs(size.z) / cell));
    }
    cells.Reset({c.x - std::fabs(size.x) * 0.5f, c.z - std::fabs(size.z) * 0.5f}, static_cast<int>(cellsX),
                static_cast<int>(cellsZ), cell);
    // Colliders wholly above or below the box are left out; one that just touches it counts.
    float yLow = c.y - std::fabs(size.y) * 0.5f, yHigh = c.y + std::fabs(size.y) * 0.5f;
    if (auto* physics = world().GetSystem<PhysicsWorld>()) {
        physics->ForEachCollider([&](Collider& collider) {
            if (collider.isTrigger) return;
            // The marker may sit on the collider's object or on a parent, and a disabled one
            // doesn't count.
            auto* marker = collider.gameObject().GetComponentInParent<NavMeshObstacle>();
            if (!marker || !marker->isActiveAndEnabled()) return;
            detail::WorldShape shape = collider.WorldShapeNow();
            if (shape.bounds.max.y < yLow || shape.bounds.min.y > yHigh) return;
            cells.BlockShape(shape, agentRadius);
        });
    }
    // Must follow the last BlockShape, since the region labels depend on the final blocked cells.
    cells.Finish();
    built = true;
    ++buildVersion;
}

void NavMeshSurface::EnsureBuilt() {
    if (!built) Rebuild();
}

NavMeshPath NavMeshSurface::CalculatePath(Vector3 from, Vector3 to) {
    EnsureBuilt();
    return cells.FindPath(from, to);
}

bool NavMeshSurface::IsWalkable(Vector3 point) {
    EnsureBuilt();
    return cells.IsWalkable(point);
}

// Distance on the plane to the rectangle, 0 inside it. With size.x = 10, a point 8 from the centre
// along x is 3 away. It uses the present transform, while the grid stays where it was last built.
float NavMeshSurface::DistanceTo(Vector3 point) const {
    Vector3 c = transform().position() + center;
    float dx = std::max(0.0f, std::fabs(point.x - c.x) - std::fabs(size.x) * 0.5f);
    float dz = std::max(0.0f, std::fabs(point.z - c.z) - std::fabs(size.z) * 0.5f);
    return std::sqrt(dx * dx + dz * dz);
}

void NavMeshSurface::OnEnable() { world().GetOrAddSystem<NavMeshWorld>().Add(*this); }

// Looks the system up without creating it, so disabling does nothing when there is none.
void NavMeshSurface::OnDisable() {
    if (auto* nav = world().GetSystem<NavMeshWorld>()) nav->Remove(*this);
}

void NavMeshSurface::Reflect(Reflector& r) {
    r.Field("center", center);
    r.Field("size", size);
    r.Field("cellSize", cellSize);
    r.Field("agentRadius", agentRadius);
    r.Method("Rebuild", &NavMeshSurface::Rebuild);
}

}  // namespace engine
