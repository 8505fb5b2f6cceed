#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class NavMeshSurface;

/// The navigation surfaces of a world, for agents to find the one they are on.
class NavMeshWorld final : public WorldSystem {
public:
    void Add(NavMeshSurface& surface);
    void Remove(NavMeshSurface& surface);
    /// The first enabled surface containing the point, else the one nearest it; nullptr when none.
    NavMeshSurface* SurfaceFor(Vector3 point) const;

private:
    std::vector<Ref<NavMeshSurface>> surfaces;
};

}  // namespace engine
