/*
 * Keeps Refs to surfaces, each listed at most once, and picks one for a point by horizontal
 * distance. The order of adding matters, because it settles ties between surfaces.
 */
#include "engine/nav/NavMeshWorld.h"

#include <algorithm>

#include "engine/nav/NavMeshSurface.h"

namespace engine {

void NavMeshWorld::Add(NavMeshSurface& surface) {
    Ref<NavMeshSurface> ref(&surface);
    if (std::find(surfaces.begin(), surfaces.end(), ref) == surfaces.end()) surfaces.push_back(ref);
}

void NavMeshWorld::Remove(NavMeshSurface& surface) {
    Ref<NavMeshSurface> ref(&surface);
    // Refs whose surface is gone are swept out in the same pass.
    std::erase_if(surfaces, [&](const Ref<NavMeshSurface>& r) { return r == ref || !r.Get(); });
}

NavMeshSurface* NavMeshWorld::SurfaceFor(Vector3 point) const {
    NavMeshSurface* best = nullptr;
    float bestDistance = 0;
    for (const auto& r : surfaces) {
        NavMeshSurface* s = r.Get();
        if (!s) continue;
        float d = s->DistanceTo(point);
        // The strict comparison keeps the earlier surface when two are equally far.
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
        if (d == 0) break;
    }
    return best;
}

}  // namespace engine
