#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavGrid.h"
#include "engine/nav/NavTypes.h"

namespace engine {

/// The navigable water over a box of the world, centred on the object's position plus
/// `center` (rotation ignored). It is rasterised from the solid colliders marked by a
/// NavMeshObstacle whose bounds meet the box's height range, grown by `agentRadius`.
/// Built on first use and again on each Rebuild; agents on it plan again after a rebuild.
class NavMeshSurface final : public Component {
public:
    static constexpr int MaxCells = 4 * 1024 * 1024;

    Vector3 center;
    Vector3 size{100.0f, 10.0f, 100.0f};
    float cellSize = 0.5f;
    float agentRadius = 0.5f;

    /// Rasterises the obstacles as they are now.
    void Rebuild();
    bool isBuilt() const { return built; }
    /// Goes up with every build.
    uint64_t version() const { return buildVersion; }

    NavMeshPath CalculatePath(Vector3 from, Vector3 to);
    bool IsWalkable(Vector3 point);
    /// Horizontal distance from the point to the surface's rectangle; 0 inside it.
    float DistanceTo(Vector3 point) const;
    const NavGrid& grid() const { return cells; }

    void Reflect(Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureBuilt();

    NavGrid cells;
    bool built = false;
    uint64_t buildVersion = 0;
};

}  // namespace engine
