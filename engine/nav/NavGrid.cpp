/*
 * Turns obstacle footprints into a grid of blocked cells and answers path queries on it. Reset
 * sizes the arrays, the blocking calls mark cells and Finish labels the connected regions;
 * FindPath relies on those labels, so blocking more cells later calls for another Finish. A query
 * picks a start and a goal cell in one region, Search runs A* over the cells that Jump returns,
 * and LineOfSight then removes turns that aren't needed. Search keeps its scores in members reused
 * between calls, so one grid can't run two searches at once.
 */
#include "engine/nav/NavGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// Step costs in tenths of a cell side, 14 being 10 times the square root of 2 rounded down. Whole
// numbers keep the sums exact, so routes of equal cost compare as equal.
constexpr uint32_t StraightCost = 10;
constexpr uint32_t DiagonalCost = 14;

// Cost between two cells on an empty grid: diagonal steps cover the shorter axis, straight steps
// the rest. For (3, 1) that is 10 * 3 + 4 * 1 = 34, one diagonal and two straight steps. It never
// exceeds the real cost, which A* needs to find a cheapest path.
uint32_t Octile(int dx, int dz) {
    uint32_t a = static_cast<uint32_t>(std::abs(dx)), b = static_cast<uint32_t>(std::abs(dz));
    return StraightCost * std::max(a, b) + (DiagonalCost - StraightCost) * std::min(a, b);
}

// Positive when b lies to the left of the line from o through a (x to the right, y up), negative
// to the right, zero when all three are in line.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Monotone chain: sorts by x, then builds the lower and the upper side in turn, dropping each
// point that doesn't make a left turn. The result runs counterclockwise, which the inside test in
// BlockConvex depends on. Points all in line, or all equal, come out as two.
std::vector<Vector2> ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    if (pts.size() < 3) return pts;
    std::vector<Vector2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    // The bound `lower` protects the finished lower side: this pass may only remove points it
    // added itself.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    // The upper pass ends on the point the lower one began with, so the last entry is a repeat.
    hull.resize(k - 1);
    return hull;
}

// Projects p on the segment and clamps to its ends. A segment of no length uses t = 0, giving the
// distance to a and avoiding a division by zero.
float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? Mathf::Clamp01(Vector2::Dot(p - a, ab) / len2) : 0.0f;
    return Vector2::Distance(p, a + ab * t);
}

}  // namespace

// Bad sizes are raised to one cell, and a cell size that isn't positive becomes 1. Everything
// starts blocked and only the inner cells are opened, which leaves the border. A 3 x 2 grid has
// stride 5 and 20 entries, with cell (0, 0) at index 6.
void NavGrid::Reset(Vector2 minCorner, int countX, int countZ, float cellSizeValue) {
    origin = minCorner;
    cellsX = std::max(1, countX);
    cellsZ = std::max(1, countZ);
    cell = cellSizeValue > 0 ? cellSizeValue : 1.0f;
    stride = cellsX + 2;
    size_t n = static_cast<size_t>(stride) * static_cast<size_t>(cellsZ + 2);
    blocked.assign(n, 1);
    for (int z = 0; z < cellsZ; ++z) {
        std::fill_n(blocked.begin() + Index(0, z), cellsX, uint8_t{0});
    }
    components.assign(n, -1);
    // Nodes and counter restart together: fresh nodes hold stamp 0 and the next search uses 1, so
    // none looks visited.
    nodes.assign(n, SearchNode{});
    searchStamp = 0;
}

// Returns an invalid cell for points off the grid or not finite. The range is tested while the
// values are still floats, because converting a huge float to int is undefined, and floor keeps
// -0.3 from landing in cell 0.
NavGrid::Cell NavGrid::CellAt(Vector2 p) const {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    float fx = std::floor((p.x - origin.x) / cell), fz = std::floor((p.y - origin.y) / cell);
    if (fx < 0 || fz < 0 || fx >= static_cast<float>(cellsX) || fz >= static_cast<float>(cellsZ)) return {};
    return {static_cast<int>(fx), static_cast<int>(fz)};
}

Vector2 NavGrid::CentreOf(int x, int z) const {
    return {origin.x + (static_cast<float>(x) + 0.5f) * cell, origin.y + (static_cast<float>(z) + 0.5f) * cell};
}

Vector2 NavGrid::ClampInside(Vector2 p) const {
    // A hair inside the far edges, so the point falls in the last cell rather than past it.
    float inset = cell * 1e-3f;
    return {Mathf::Clamp(p.x, origin.x, origin.x + cellsX * cell - inset),
            Mathf::Clamp(p.y, origin.y, origin.y + cellsZ * cell - inset)};
}

bool NavGrid::IsWalkable(Vector3 p) const {
    Cell c = CellAt({p.x, p.z});
    return c.valid() && !blocked[Index(c.x, c.z)];
}

// The border entries are blocked too, so their number is taken off: total entries less cellsX *
// cellsZ.
size_t NavGrid::blockedCount() const {
    size_t border = blocked.size() - static_cast<size_t>(cellsX) * static_cast<size_t>(cellsZ);
    return static_cast<size_t>(std::count(blocked.begin(), blocked.end(), 1)) - border;
}

// Clamping to one cell beyond each side keeps a miss recognisable: a box past the right edge gets
// x0 = cellsX and x1 = cellsX - 1, so the callers' loops don't run. A NaN upper bound becomes -1
// and also gives an empty span.
NavGrid::CellSpan NavGrid::Span(Vector2 lo, Vector2 hi) const {
    // Clamped as floats first: a far-off or broken shape must not overflow the conversion.
    auto cellX = [&](float v) {
        float c = std::floor((v - origin.x) / cell);
        return std::isnan(c) ? -1 : static_cast<int>(Mathf::Clamp(c, -1.0f, static_cast<float>(cellsX)));
    };
    auto cellZ = [&](float v) {
        float c = std::floor((v - origin.y) / cell);
        return std::isnan(c) ? -1 : static_cast<int>(Mathf::Clamp(c, -1.0f, static_cast<float>(cellsZ)));
    };
    return {std::max(0, cellX(lo.x)), std::max(0, cellZ(lo.y)), std::min(cellsX - 1, cellX(hi.x)),
            std::min(cellsZ - 1, cellZ(hi.y))};
}

// Tests cell centres, not squares, so a circle that fits between centres blocks nothing.
void NavGrid::BlockCircle(Vector2 centre, float radius) {
    if (radius <= 0) return;
    auto [x0, z0, x1, z1] = Span(centre - Vector2{radius, radius}, centre + Vector2{radius, radius});
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            if ((CentreOf(x, z) - centre).sqrMagnitude() <= radius * radius) blocked[Index(x, z)] = 1;
        }
    }
}

// Blocks centres inside the hull or within `inflate` of its outline, which rounds the grown
// corners. Points that aren't finite are dropped first, since NaN would break the sort's ordering.
void NavGrid::BlockConvex(const std::vector<Vector2>& polygon, float inflate) {
    std::vector<Vector2> finite;
    for (Vector2 p : polygon) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) finite.push_back(p);
    }
    std::vector<Vector2> hull = ConvexHull(std::move(finite));
    if (hull.empty()) return;
    Vector2 lo = hull[0], hi = hull[0];
    for (Vector2 p : hull) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    float grow = std::max(0.0f, inflate);
    auto [x0, z0, x1, z1] = Span(lo - Vector2{grow, grow}, hi + Vector2{grow, grow});
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            uint8_t& b = blocked[Index(x, z)];
            if (b) continue;
            Vector2 c = CentreOf(x, z);
            // A hull of one or two points has no inside, so only the distance to it counts. With
            // three or more, a centre to the right of one edge is outside, and one exactly on an
            // edge is still inside.
            bool inside = hull.size() >= 3;
            float nearest = std::numeric_limits<float>::max();
            for (size_t i = 0; i < hull.size(); ++i) {
                Vector2 a = hull[i], e = hull[(i + 1) % hull.size()];
                if (Cross(a, e, c) < 0) inside = false;
                nearest = std::min(nearest, SegmentDistance(c, a, e));
            }
            if (inside || nearest <= grow) b = 1;
        }
    }
}

// A sphere becomes a circle on the plane; every other kind is taken as its oriented box, whose
// eight projected corners give the footprint at any tilt. The bits of i choose the signs: i = 5
// takes +x, -y, +z.
void NavGrid::BlockShape(const detail::WorldShape& shape, float inflate) {
    if (shape.kind == detail::ShapeKind::Sphere) {
        BlockCircle({shape.center.x, shape.center.z}, shape.radius + std::max(0.0f, inflate));
        return;
    }
    std::vector<Vector2> corners;
    corners.reserve(8);
    for (int i = 0; i < 8; ++i) {
        Vector3 p = shape.center + shape.axes[0] * (i & 1 ? shape.halfExtents.x : -shape.halfExtents.x) +
                    shape.axes[1] * (i & 2 ? shape.halfExtents.y : -shape.halfExtents.y) +
                    shape.axes[2] * (i & 4 ? shape.halfExtents.z : -shape.halfExtents.z);
        corners.push_back({p.x, p.z});
    }
    BlockConvex(corners, inflate);
}

// Flood fill with its own stack, so a large region can't exhaust the call stack. Blocked cells
// keep -1, and the blocked border stops the fill before an offset can leave the array.
void NavGrid::Finish() {
    std::fill(components.begin(), components.end(), -1);
    // Diagonal steps need both side cells free, so four-way connection is the whole story.
    std::vector<uint32_t> stack;
    int32_t label = 0;
    for (uint32_t start = 0; start < blocked.size(); ++start) {
        if (blocked[start] || components[start] >= 0) continue;
        // Cells are labelled when pushed rather than when popped, so each enters the stack once.
        components[start] = label;
        stack.push_back(start);
        const int32_t offsets[4] = {1, -1, stride, -stride};
        while (!stack.empty()) {
            uint32_t i = stack.back();
            stack.pop_back();
            for (int32_t off : offsets) {
                auto ni = static_cast<uint32_t>(static_cast<int32_t>(i) + off);
                if (blocked[ni] || components[ni] >= 0) continue;
                components[ni] = label;
                stack.push_back(ni);
            }
        }
        ++label;
    }
}

// Searches square rings outward from the cell under the clamped point, but measures from p itself.
// With a best of 1.2 cells it stops at ring 2, where no centre is nearer than 1.5. The result is
// invalid if no cell qualifies.
NavGrid::Cell NavGrid::Nearest(Vector2 p, int32_t component) const {
    Cell home = CellAt(ClampInside(p));
    Cell best;
    float bestDistance = std::numeric_limits<float>::max();
    int maxRing = std::max(cellsX, cellsZ);
    for (int r = 0; r <= maxRing; ++r) {
        // Every centre on ring r is at least (r - 0.5) cells from the point.
        if (best.valid() && (static_cast<float>(r) - 0.5f) * cell > bestDistance) break;
        for (int z = home.z - r; z <= home.z + r; ++z) {
            bool edgeRow = z == home.z - r || z == home.z + r;
            // Top and bottom rows are walked in full, other rows only at their two ends. Ring 0 is
            // a single edge row, so the step of 2 * r is never zero.
            for (int x = home.x - r; x <= home.x + r; x += edgeRow ? 1 : 2 * r) {
                if (!IsWalkableCell(x, z)) continue;
                if (component >= 0 && components[Index(x, z)] != component) continue;
                float d = (CentreOf(x, z) - p).magnitude();
                if (d < bestDistance) {
                    bestDistance = d;
                    best = {x, z};
                }
            }
        }
    }
    return best;
}

// Returns the goal, the first cell where a turn may pay, or -1 at a wall. Going +x along row 2
// with (4, 3) blocked and (5, 3) free, it stops at (5, 2), where the way round opens.
int32_t NavGrid::JumpStraight(int32_t i, int32_t step, int32_t side, int32_t goal) const {
    const uint8_t* wall = blocked.data();
    for (;; i += step) {
        if (wall[i]) return -1;
        if (i == goal) return i;
        // A side cell that opens up just past an obstacle's end is a turning chance.
        if ((!wall[i - side] && wall[i - side - step]) || (!wall[i + side] && wall[i + side - step])) return i;
    }
}

// (x, z) is the cell after the first step, so the caller must already have checked the side cells
// of that step.
int32_t NavGrid::Jump(int x, int z, int dx, int dz, Cell goal) const {
    // Jump point search on the grid without corner cutting: straight runs stop beside an
    // obstacle's end; diagonal runs stop where a straight run from them would stop. The
    // border of blocked cells ends every run.
    const auto g = static_cast<int32_t>(Index(goal.x, goal.z));
    auto i = static_cast<int32_t>(Index(x, z));
    if (dz == 0) return JumpStraight(i, dx, stride, g);
    if (dx == 0) return JumpStraight(i, dz * stride, 1, g);
    const uint8_t* wall = blocked.data();
    const int32_t vertical = dz * stride;
    for (;; i += dx + vertical) {
        if (wall[i]) return -1;
        if (i == g) return i;
        // The straight runs are probed before the side cells are tested: a path may turn here even
        // when the next diagonal step is closed.
        if (JumpStraight(i + dx, dx, stride, g) >= 0 || JumpStraight(i + vertical, vertical, 1, g) >= 0) return i;
        if (wall[i + dx] || wall[i + vertical]) return -1;
    }
}

// A* over jump points. On success cellsOut lists every cell from start to goal, both included; on
// failure it is left as it was.
bool NavGrid::Search(Cell start, Cell goal, std::vector<uint32_t>& cellsOut) {
    // A node counts as seen or closed only if it carries this search's stamp, which saves clearing
    // the array for each query. When the counter wraps to 0 the old stamps are wiped, or they
    // could match again.
    if (++searchStamp == 0) {
        for (SearchNode& n : nodes) n.seen = n.closed = 0;
        searchStamp = 1;
    }
    const uint32_t stamp = searchStamp;
    // Reversed order, because the standard heap keeps its largest item on top. Equal totals prefer
    // the smaller h, the node nearer the goal.
    auto greater = [](const OpenNode& a, const OpenNode& b) { return a.f != b.f ? a.f > b.f : a.h > b.h; };
    open.clear();
    const uint32_t s = Index(start.x, start.z), g = Index(goal.x, goal.z);
    SearchNode* node = nodes.data();
    node[s].cost = 0;
    node[s].parent = -1;
    node[s].seen = stamp;
    uint32_t h0 = Octile(goal.x - start.x, goal.z - start.z);
    open.push_back({h0, h0, s});
    bool found = false;
    int dirs[8][2];
    while (!open.empty()) {
        std::pop_heap(open.begin(), open.end(), greater);
        uint32_t i = open.back().index;
        open.pop_back();
        // A cheaper route pushes a node again instead of changing its heap entry, so outdated
        // entries turn up here and are skipped.
        if (node[i].closed == stamp) continue;
        node[i].closed = stamp;
        if (i == g) {
            found = true;
            break;
        }
        Cell c = CellOfIndex(i);
        int count = 0;
        auto add = [&](int ddx, int ddz) {
            dirs[count][0] = ddx;
            dirs[count][1] = ddz;
            ++count;
        };
        // Only the start has no parent, so it tries all eight directions; diagonals need both side
        // cells free.
        if (node[i].parent < 0) {
            for (int ddz = -1; ddz <= 1; ++ddz) {
                for (int ddx = -1; ddx <= 1; ++ddx) {
                    if (ddx == 0 && ddz == 0) continue;
                    if (ddx != 0 && ddz != 0 && (!Free(c.x + ddx, c.z) || !Free(c.x, c.z + ddz))) continue;
                    add(ddx, ddz);
                }
            }
        } else {
            Cell p = CellOfIndex(static_cast<uint32_t>(node[i].parent));
            int dx = (c.x > p.x) - (c.x < p.x), dz = (c.z > p.z) - (c.z < p.z);
            // After a diagonal run only its two straight parts and the diagonal itself go on, as
            // other neighbours are reached at no greater cost without this cell.
            if (dx != 0 && dz != 0) {
                bool side = Free(c.x + dx, c.z), up = Free(c.x, c.z + dz);
                if (up) add(0, dz);
                if (side) add(dx, 0);
                if (up && side) add(dx, dz);
            } else if (dx != 0) {
                // After a straight run sideways turns count too: corners can't be cut, so the turn
                // round an obstacle is made beside the opening.
                bool next = Free(c.x + dx, c.z), top = Free(c.x, c.z + 1), bottom = Free(c.x, c.z - 1);
                if (next) {
                    add(dx, 0);
                    if (top) add(dx, 1);
                    if (bottom) add(dx, -1);
                }
                if (top) add(0, 1);
                if (bottom) add(0, -1);
            } else {
                bool next = Free(c.x, c.z + dz), right = Free(c.x + 1, c.z), left = Free(c.x - 1, c.z);
                if (next) {
                    add(0, dz);
                    if (right) add(1, dz);
                    if (left) add(-1, dz);
                }
                if (right) add(1, 0);
                if (left) add(-1, 0);
            }
        }
        for (int k = 0; k < count; ++k) {
            int32_t jp = Jump(c.x + dirs[k][0], c.z + dirs[k][1], dirs[k][0], dirs[k][1], goal);
            if (jp < 0) continue;
            auto ji = static_cast<uint32_t>(jp);
            SearchNode& n = node[ji];
            if (n.closed == stamp) continue;
            Cell jc = CellOfIndex(ji);
            // A jump is purely straight or purely diagonal, through free cells, so Octile gives
            // its exact cost.
            uint32_t cost = node[i].cost + Octile(jc.x - c.x, jc.z - c.z);
            if (n.seen == stamp && cost >= n.cost) continue;
            n.seen = stamp;
            n.cost = cost;
            n.parent = static_cast<int32_t>(i);
            uint32_t h = Octile(goal.x - jc.x, goal.z - jc.z);
            open.push_back({cost + h, h, ji});
            std::push_heap(open.begin(), open.end(), greater);
        }
    }
    if (!found) return false;
    // Jump points back to the start, then every cell between them, start first.
    std::vector<uint32_t> jumps;
    for (int32_t i = static_cast<int32_t>(g); i >= 0; i = node[i].parent) {
        jumps.push_back(static_cast<uint32_t>(i));
        if (static_cast<uint32_t>(i) == s) break;
    }
    std::reverse(jumps.begin(), jumps.end());
    cellsOut.clear();
    cellsOut.push_back(jumps.front());
    for (size_t k = 1; k < jumps.size(); ++k) {
        Cell a = CellOfIndex(jumps[k - 1]), b = CellOfIndex(jumps[k]);
        // Moves one cell per turn on each axis that still differs: a jump from (1, 1) to (4, 4)
        // adds (2, 2), (3, 3) and (4, 4).
        while (a.x != b.x || a.z != b.z) {
            a.x += (b.x > a.x) - (b.x < a.x);
            a.z += (b.z > a.z) - (b.z < a.z);
            cellsOut.push_back(Index(a.x, a.z));
        }
    }
    return true;
}

// Walks the cells the segment crosses, in order. tMaxX and tMaxZ hold the fraction of the segment
// at which the next grid line is met, and the smaller decides the step. From x 0.5 to 2.5 in cell
// units, tDeltaX is 0.5 and the crossings come at 0.25 and 0.75.
bool NavGrid::LineOfSight(Vector2 a, Vector2 b) const {
    if (!CellAt(a).valid() || !CellAt(b).valid()) return false;
    float ax = (a.x - origin.x) / cell, az = (a.y - origin.y) / cell;
    float bx = (b.x - origin.x) / cell, bz = (b.y - origin.y) / cell;
    int x = static_cast<int>(std::floor(ax)), z = static_cast<int>(std::floor(az));
    int ex = static_cast<int>(std::floor(bx)), ez = static_cast<int>(std::floor(bz));
    float dx = bx - ax, dz = bz - az;
    int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    constexpr float Inf = std::numeric_limits<float>::infinity();
    float tDeltaX = dx != 0 ? std::fabs(1.0f / dx) : Inf;
    float tDeltaZ = dz != 0 ? std::fabs(1.0f / dz) : Inf;
    float tMaxX =
        dx != 0 ? (stepX > 0 ? (static_cast<float>(x) + 1 - ax) : (ax - static_cast<float>(x))) * tDeltaX : Inf;
    float tMaxZ =
        dz != 0 ? (stepZ > 0 ? (static_cast<float>(z) + 1 - az) : (az - static_cast<float>(z))) * tDeltaZ : Inf;
    // The walk needs one step per cell of difference on each axis; the margin allows for rounding,
    // and the limit ends a walk that misses its end cell.
    int guard = std::abs(ex - x) + std::abs(ez - z) + 2;
    for (int n = 0; n <= guard; ++n) {
        if (!IsWalkableCell(x, z)) return false;
        if (x == ex && z == ez) return true;
        if (std::fabs(tMaxX - tMaxZ) < 1e-6f) {
            // Through a corner: both side cells must be free, as for a diagonal step.
            if (!IsWalkableCell(x + stepX, z) || !IsWalkableCell(x, z + stepZ)) return false;
            x += stepX;
            z += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        } else if (tMaxX < tMaxZ) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            z += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
    return false;
}

// Returns a path without corners if the grid was never reset, an input isn't finite, or no start
// cell or route is found.
NavMeshPath NavGrid::FindPath(Vector3 from, Vector3 to) {
    NavMeshPath path;
    auto finite = [](Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.z); };
    if (blocked.empty() || !finite(from) || !finite(to)) return path;
    Vector2 start2{from.x, from.z};
    Vector2 target2{to.x, to.z};
    Cell start = CellAt(ClampInside(start2));
    // A start off the grid or in a blocked cell moves to the nearest walkable centre.
    bool startOnGrid = start.valid() && !blocked[Index(start.x, start.z)] && CellAt(start2).valid();
    if (!startOnGrid) start = Nearest(start2, -1);
    if (!start.valid()) return path;
    int32_t component = components[Index(start.x, start.z)];

    Cell goal = CellAt(target2);
    // Comparing region labels shows whether the target can be reached without a search. If it
    // can't, the goal is the nearest cell in the start's region and the path is marked partial.
    bool exact = goal.valid() && !blocked[Index(goal.x, goal.z)] && components[Index(goal.x, goal.z)] == component;
    if (!exact) goal = Nearest(target2, component);
    Vector2 end2 = exact ? target2 : CentreOf(goal.x, goal.z);

    std::vector<uint32_t> cells;
    if (!Search(start, goal, cells)) return path;

    // The grid path's turning cells are the candidates for corners.
    std::vector<Vector2> points;
    Vector2 first = startOnGrid ? start2 : CentreOf(start.x, start.z);
    points.push_back(first);
    for (size_t k = 1; k + 1 < cells.size(); ++k) {
        Cell p = CellOfIndex(cells[k - 1]), c = CellOfIndex(cells[k]), n = CellOfIndex(cells[k + 1]);
        if (c.x - p.x != n.x - c.x || c.z - p.z != n.z - c.z) points.push_back(CentreOf(c.x, c.z));
    }
    points.push_back(end2);

    std::vector<Vector2> smooth{points.front()};
    Vector2 anchor = points.front();
    // Keeps a turn only when the anchor can't see the point after it. For A, B, C, D: if A sees C,
    // B goes; if A doesn't see D, C stays and becomes the anchor.
    for (size_t k = 1; k + 1 < points.size(); ++k) {
        if (!LineOfSight(anchor, points[k + 1])) {
            smooth.push_back(points[k]);
            anchor = points[k];
        }
    }
    if (points.size() > 1) smooth.push_back(points.back());

    // The caller's real position stays the first corner, so the path leads from there to the
    // walkable start.
    if (!startOnGrid) path.corners.push_back(from);
    for (size_t k = 0; k < smooth.size(); ++k) {
        float y = k + 1 == smooth.size() ? to.y : from.y;
        path.corners.push_back({smooth[k].x, y, smooth[k].y});
    }
    if (path.corners.size() == 1) path.corners.push_back({end2.x, to.y, end2.y});
    path.status = exact ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return path;
}

}  // namespace engine
