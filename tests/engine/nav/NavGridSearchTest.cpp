/*
 * Tests the grid path search against a plain Dijkstra on random maps of circles and thin walls.
 * For each random pair of walkable cells the oracle gives the shortest cell-to-cell distance, or a
 * negative value when no way exists. The search under test must agree on reachability, keep each
 * leg clear, and return a length between the straight line and the oracle's distance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <random>
#include <vector>

#include "engine/nav/NavGrid.h"

namespace engine {
namespace {

/// Shortest 8-way grid distance (no corner cutting) in cells, by plain Dijkstra: the oracle.
double GridDistance(const NavGrid& g, int sx, int sz, int gx, int gz) {
    int w = g.width(), h = g.height();
    // Cells are stored row by row, so cell (x, z) sits at z * w + x. The huge start value marks a
    // cell not reached yet.
    std::vector<double> best(static_cast<size_t>(w) * h, 1e18);
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    best[sz * w + sx] = 0;
    open.push({0, sz * w + sx});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        // Improved cells are pushed again rather than updated in place, so outdated entries remain
        // in the queue and are dropped here.
        if (d > best[i]) continue;
        int x = i % w, z = i / w;
        // Step costs are positive, so the goal's distance is final when it is first popped.
        if (x == gx && z == gz) return d;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                if (!g.IsWalkableCell(x + dx, z + dz)) continue;
                // A diagonal step needs both cells beside it free; otherwise it would clip a
                // blocked corner.
                if (dx && dz && (!g.IsWalkableCell(x + dx, z) || !g.IsWalkableCell(x, z + dz))) continue;
                double nd = d + (dx && dz ? std::sqrt(2.0) : 1.0);
                int ni = (z + dz) * w + x + dx;
                if (nd < best[ni]) {
                    best[ni] = nd;
                    open.push({nd, ni});
                }
            }
        }
    }
    return -1;
}

TEST(NavGridSearch, PathsAreClearAndNoLongerThanTheBestGridPathOnRandomSeas) {
    // A fixed seed keeps the maps the same from run to run, so a failing trial can be repeated.
    std::mt19937 rng(11);
    int checked = 0;
    for (int trial = 0; trial < 40; ++trial) {
        NavGrid grid;
        grid.Reset({0, 0}, 40, 30, 1.0f);
        std::uniform_real_distribution<float> x(0, 40), z(0, 30), r(0.3f, 3.0f);
        for (int i = 0; i < 25; ++i) grid.BlockCircle({x(rng), z(rng)}, r(rng));
        for (int i = 0; i < 4; ++i) {
            float x0 = x(rng), z0 = z(rng);
            grid.BlockConvex({{x0, z0}, {x0 + r(rng) * 4, z0 + 0.5f}}, 0.4f);
        }
        grid.Finish();
        std::uniform_int_distribution<int> cx(0, 39), cz(0, 29);
        for (int q = 0; q < 10; ++q) {
            int sx = cx(rng), sz = cz(rng), gx = cx(rng), gz = cz(rng);
            if (!grid.IsWalkableCell(sx, sz) || !grid.IsWalkableCell(gx, gz)) continue;
            double oracle = GridDistance(grid, sx, sz, gx, gz);
            // Cells are 1 unit wide, so adding 0.5 gives their centers and oracle distances need
            // no scaling.
            Vector3 from{sx + 0.5f, 0, sz + 0.5f}, to{gx + 0.5f, 0, gz + 0.5f};
            NavMeshPath path = grid.FindPath(from, to);
            SCOPED_TRACE(::testing::Message() << "trial " << trial << " from " << from << " to " << to);
            if (oracle < 0) {
                EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
                continue;
            }
            ASSERT_EQ(path.status, NavMeshPathStatus::PathComplete);
            double length = 0;
            for (size_t i = 1; i < path.corners.size(); ++i) {
                Vector2 a{path.corners[i - 1].x, path.corners[i - 1].z}, b{path.corners[i].x, path.corners[i].z};
                EXPECT_TRUE(grid.LineOfSight(a, b));
                length += Vector2::Distance(a, b);
            }
            // Grid paths move only in eight directions. A smoothed path may cut across cells, so
            // it can be shorter than the oracle but must not be longer, apart from rounding.
            EXPECT_LE(length, oracle + 1e-3);
            EXPECT_GE(length, Vector3::Distance(from, to) - 1e-3);
            ++checked;
        }
    }
    // Blocked or unreachable pairs skip the length checks. This makes sure more than half of the
    // 400 tries were compared in full.
    EXPECT_GT(checked, 200);
}

}  // namespace
}  // namespace engine
