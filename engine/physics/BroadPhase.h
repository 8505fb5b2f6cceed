#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine::detail {

/// A uniform hash grid over the water plane (x and z), rebuilt every step: inserting and
/// querying cost is linear in the number of boxes. Boxes spanning too many cells are kept
/// aside and offered to every query.
class BroadPhase {
public:
    /// Sets the cell size from the included boxes' typical size.
    void ChooseCellSize(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& include);
    /// Inserts the included boxes; ids are indices.
    void Build(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& include);

    /// Calls visit(id) once for every inserted box whose cells meet `box`; the caller
    /// still tests the boxes themselves.
    template <class F>
    void Query(const Aabb& box, F&& visit);

    float cellSize() const { return cell; }

private:
    struct Entry {
        uint32_t id;
        int32_t next;
        int32_t cx, cz;
    };
    static constexpr int MaxCellsPerBox = 64;

    uint32_t Bucket(int32_t cx, int32_t cz) const {
        uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
        return h & bucketMask;
    }
    void CellRange(const Aabb& box, int32_t& x0, int32_t& z0, int32_t& x1, int32_t& z1) const;

    float cell = 1.0f;
    float inverseCell = 1.0f;
    uint32_t bucketMask = 0;
    std::vector<int32_t> heads;
    std::vector<Entry> entries;
    std::vector<uint32_t> large;
    std::vector<uint32_t> stamps;
    uint32_t stamp = 0;
    std::vector<float> sizes;
};

template <class F>
void BroadPhase::Query(const Aabb& box, F&& visit) {
    if (++stamp == 0) {
        std::fill(stamps.begin(), stamps.end(), 0u);
        stamp = 1;
    }
    for (uint32_t id : large) {
        stamps[id] = stamp;
        visit(id);
    }
    if (heads.empty()) return;
    int32_t x0, z0, x1, z1;
    CellRange(box, x0, z0, x1, z1);
    if ((int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1) > static_cast<int64_t>(entries.size())) {
        // Walking the entries is cheaper than walking that many cells.
        for (const Entry& en : entries) {
            if (stamps[en.id] == stamp) continue;
            stamps[en.id] = stamp;
            visit(en.id);
        }
        return;
    }
    for (int32_t cx = x0; cx <= x1; ++cx) {
        for (int32_t cz = z0; cz <= z1; ++cz) {
            for (int32_t e = heads[Bucket(cx, cz)]; e >= 0; e = entries[e].next) {
                const Entry& en = entries[e];
                if (en.cx != cx || en.cz != cz || stamps[en.id] == stamp) continue;
                stamps[en.id] = stamp;
                visit(en.id);
            }
        }
    }
}

}  // namespace engine::detail
