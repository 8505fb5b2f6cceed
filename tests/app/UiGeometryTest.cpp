/*
 * Checks the geometry behind radial image fills and the mapping of fractions onto a rectangle's
 * corners. Fans are judged by the area they cover, their pivot, their first edge and their bounds,
 * not by an exact list of points, so the number of points along the rim stays free.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/UiGeometry.h"

namespace app {
namespace {

using engine::FillMethod;
using engine::Vector2;

/// The area a fan covers, in fractions of its rectangle.
float FanArea(const std::vector<Vector2>& fan) {
    // Adds up the triangles between the pivot fan[0] and each pair of neighbouring rim points,
    // each being half the cross product of its two edges. The absolute value makes either winding
    // count the same; fewer than three points give 0.
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST(UiGeometry, RadialFillsCoverTheirShareFromTheirOrigin) {
    struct Case {
        const char* name;
        FillMethod method;
        int origin;
        float amount;
        bool clockwise;
        float area;
        Vector2 pivot;
        Vector2 firstEdge;
    };
    // Half a corner's turn runs from the pivot (0, 0) by (0, 1) to (1, 1), a triangle of area 0.5.
    // The quarter from the bottom goes counter-clockwise, by the corner (1, 0) to (1, 0.5), and
    // covers 0.25.
    const Case cases[] = {
        {"full circle", FillMethod::Radial360, 0, 1.0f, true, 1.0f, {0.5f, 0.5f}, {0.5f, 0}},
        {"half from the top, clockwise", FillMethod::Radial360, 2, 0.5f, true, 0.5f, {0.5f, 0.5f}, {0.5f, 1}},
        {"a quarter from the bottom", FillMethod::Radial360, 0, 0.25f, false, 0.25f, {0.5f, 0.5f}, {0.5f, 0}},
        {"a corner's quarter turn", FillMethod::Radial90, 0, 1.0f, true, 1.0f, {0, 0}, {0, 1}},
        {"half a corner's turn", FillMethod::Radial90, 0, 0.5f, true, 0.5f, {0, 0}, {0, 1}},
        {"an edge's half turn", FillMethod::Radial180, 0, 0.5f, true, 0.5f, {0.5f, 0}, {0, 0}},
        {"nothing", FillMethod::Radial360, 0, 0.0f, true, 0.0f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector2> fan = RadialFillFan(c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(FanArea(fan), c.area, 1e-4f);
        // An empty fill may have no pivot or edge to look at, so its area is the whole check.
        if (fan.size() < 2) continue;
        EXPECT_NEAR(fan[0].x, c.pivot.x, 1e-5f);
        EXPECT_NEAR(fan[0].y, c.pivot.y, 1e-5f);
        EXPECT_NEAR(fan[1].x, c.firstEdge.x, 1e-5f);
        EXPECT_NEAR(fan[1].y, c.firstEdge.y, 1e-5f);
        // A rim point outside the unit square would paint beyond the image's rectangle.
        for (const Vector2& p : fan) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
    }
    // Clockwise from the top with y up passes the right-hand side first.
    std::vector<Vector2> quarter = RadialFillFan(FillMethod::Radial360, 2, 0.25f, true);
    // A quarter turn from the top ends at the middle of the right side, where x is 1; the wrong
    // direction would end at x = 0.
    EXPECT_GT(quarter.back().x, 0.99f);
    EXPECT_TRUE(RadialFillFan(FillMethod::Horizontal, 0, 0.5f, true).empty());
}

TEST(UiGeometry, CornersMapFractionsAcrossATurnedRectangle) {
    // A 2 x 1 rectangle turned a quarter turn: bottom left, top left, top right, bottom right.
    std::array<engine::Vector3, 4> corners = {{{0, 0, 0}, {-1, 0, 0}, {-1, 2, 0}, {0, 2, 0}}};
    // The bottom side runs from (0, 0) to (0, 2) and the left side from (0, 0) to (-1, 0), so half
    // of each lands on (-0.5, 1). Swapped axes or corners would show up in the (1, 1) check below,
    // which must hit the third corner.
    engine::Vector3 centre = MapToCorners(corners, {0.5f, 0.5f});
    EXPECT_NEAR(centre.x, -0.5f, 1e-6f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-6f);
    engine::Vector3 topRight = MapToCorners(corners, {1, 1});
    EXPECT_NEAR(topRight.x, -1.0f, 1e-6f);
    EXPECT_NEAR(topRight.y, 2.0f, 1e-6f);
}

}  // namespace
}  // namespace app
