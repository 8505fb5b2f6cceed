/*
 * Checks the matrix builders and the inverse against hand-worked points. The camera matrices share
 * one convention: view space looks along +z, and depth maps to -1 at the near plane and 1 at the
 * far plane.
 */
#include <gtest/gtest.h>

#include "engine/render/Matrix4x4.h"

namespace engine {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Matrix4x4, InverseUndoesEveryKindOfMatrix) {
    struct Case {
        const char* name;
        Matrix4x4 m;
    };
    // The mix matters: perspective has a bottom row that is not 0, 0, 0, 1, so an inverse that
    // handled only rotation, scale and translation would fail on it.
    const Case cases[] = {
        {"identity", Matrix4x4::Identity()},
        {"trs", Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 45, 60), {2, 0.5f, 3})},
        {"perspective", Matrix4x4::Perspective(60, 0.5625f, 0.3f, 1000)},
        {"orthographic", Matrix4x4::Orthographic(-3, 3, -5, 5, 0.1f, 100)},
        {"look at", Matrix4x4::LookAt({4, 10, -6}, {0, 0, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4x4 p = c.m * c.m.inverse();
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) EXPECT_NEAR(p(r, col), r == col ? 1.0f : 0.0f, 1e-4f);
        }
    }
}

TEST(Matrix4x4, SingularMatrixInvertsToIdentity) {
    // A zero scale in y makes the determinant 0, so no inverse exists; callers get identity, not
    // infinities.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::Identity());
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Left-handed: turning 90 degrees about y takes +x to -z.
    ExpectNear(m.MultiplyPoint3x4({1, 0, 0}), {10, 0, -2});
    // Directions are scaled and turned but not moved: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0),
    // without the 10.
    ExpectNear(m.MultiplyVector({0, 0, 1}), {2, 0, 0});
    // The volume factor is 2 * 2 * 2 = 8; rotation and translation do not change it.
    EXPECT_NEAR(m.determinant(), 8.0f, 1e-4f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToTheClipRange) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    // MultiplyPoint divides by w, which perspective needs for its depth to land in the clip range.
    ExpectNear(p.MultiplyPoint({0, 0, 1}), {0, 0, -1});
    ExpectNear(p.MultiplyPoint({0, 0, 100}), {0, 0, 1});
    // At 90 degrees the top edge at distance d is at height d.
    ExpectNear(p.MultiplyPoint({0, 5, 5}), {0, 1, p.MultiplyPoint({0, 0, 5}).z});
}

TEST(Matrix4x4, OrthographicMapsTheBoxToTheClipCube) {
    Matrix4x4 o = Matrix4x4::Orthographic(-2, 2, -1, 1, 0, 10);
    ExpectNear(o.MultiplyPoint({-2, -1, 0}), {-1, -1, -1});
    ExpectNear(o.MultiplyPoint({2, 1, 10}), {1, 1, 1});
}

TEST(Matrix4x4, LookAtPutsTheTargetStraightAhead) {
    Matrix4x4 v = Matrix4x4::LookAt({0, 10, -10}, {0, 0, 0});
    Vector3 target = v.MultiplyPoint3x4({0, 0, 0});
    // The distance is sqrt(10 * 10 + 10 * 10), and it comes out as a positive z.
    ExpectNear(target, {0, 0, std::sqrt(200.0f)});
    // World up stays up on screen.
    EXPECT_GT(v.MultiplyPoint3x4({0, 1, 0}).y, target.y);
}

}  // namespace
}  // namespace engine
