#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/Shapes.h"

namespace engine {

/// A walkability grid over a rectangle of the water plane (x and z), with A* search over jump points,
/// string-pulled paths and, for unreachable targets, the reachable cell nearest them.
/// Cells are square; a cell is blocked when its centre lies within the inflation radius
/// of an obstacle's footprint.
class NavGrid {
public:
    /// Every cell walkable again. `minCorner` is the rectangle's (x, z) corner of least values.
    void Reset(Vector2 minCorner, int cellsX, int cellsZ, float cellSize);
    /// The footprint of a collider's shape on the plane, grown by `inflate`.
    void BlockShape(const detail::WorldShape& shape, float inflate);
    void BlockCircle(Vector2 centre, float radius);
    /// A convex polygon (any winding) grown by `inflate`.
    void BlockConvex(const std::vector<Vector2>& polygon, float inflate);
    /// Labels the connected walkable regions; call after blocking and before searching.
    void Finish();

    int width() const { return cellsX; }
    int height() const { return cellsZ; }
    float cellSize() const { return cell; }
    bool IsWalkableCell(int x, int z) const {
        return x >= 0 && z >= 0 && x < cellsX && z < cellsZ && !blocked[Index(x, z)];
    }
    bool IsWalkable(Vector3 p) const;
    size_t blockedCount() const;

    /// A path from `from` to `to` (heights: the start's for the corners, the target's at the end).
    NavMeshPath FindPath(Vector3 from, Vector3 to);
    /// True when every cell the segment crosses is walkable.
    bool LineOfSight(Vector2 a, Vector2 b) const;

private:
    struct Cell {
        int x = -1, z = -1;
        bool valid() const { return x >= 0; }
    };
    struct SearchNode {
        uint32_t seen = 0;
        uint32_t closed = 0;
        uint32_t cost = 0;
        int32_t parent = -1;
    };
    struct OpenNode {
        uint32_t f;
        uint32_t h;
        uint32_t index;
    };

    /// Cells are stored with a blocked border one cell wide, so neighbours need no bounds checks.
    uint32_t Index(int x, int z) const {
        return static_cast<uint32_t>(z + 1) * static_cast<uint32_t>(stride) + static_cast<uint32_t>(x + 1);
    }
    Cell CellOfIndex(uint32_t i) const {
        return {static_cast<int>(i % static_cast<uint32_t>(stride)) - 1,
                static_cast<int>(i / static_cast<uint32_t>(stride)) - 1};
    }
    struct CellSpan {
        int x0, z0, x1, z1;
    };
    /// The cells whose squares meet the box, limited to the grid (empty when it misses).
    CellSpan Span(Vector2 lo, Vector2 hi) const;
    Cell CellAt(Vector2 p) const;
    Vector2 CentreOf(int x, int z) const;
    Vector2 ClampInside(Vector2 p) const;
    /// The cell (walkable, and in `component` unless it is negative) whose centre is nearest `p`.
    Cell Nearest(Vector2 p, int32_t component) const;
    bool Search(Cell start, Cell goal, std::vector<uint32_t>& cellsOut);
    /// From (x, z) stepping (dx, dz): the first jump point, or -1 when the way is blocked.
    int32_t Jump(int x, int z, int dx, int dz, Cell goal) const;
    /// Along a row or column from index i; `side` steps across it.
    int32_t JumpStraight(int32_t i, int32_t step, int32_t side, int32_t goal) const;
    bool Free(int x, int z) const { return !blocked[Index(x, z)]; }

    Vector2 origin;
    int cellsX = 0, cellsZ = 0;
    int stride = 0;
    float cell = 1.0f;
    std::vector<uint8_t> blocked;
    std::vector<int32_t> components;

    std::vector<SearchNode> nodes;
    uint32_t searchStamp = 0;
    std::vector<OpenNode> open;
};

}  // namespace engine
