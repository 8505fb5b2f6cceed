#pragma once

#include <array>
#include <ostream>

#include "engine/core/Math.h"

namespace engine {

/// A 4 x 4 matrix stored column by column, so that `m.data()` uploads to OpenGL as is.
/// Points are columns: `a * b` applies b first. The conventions are the engine's
/// left-handed ones: a camera looks along +z of its own space, and the projections map
/// the near plane to clip z = -1 and the far plane to +1.
struct Matrix4x4 {
    /// Column-major: element (row, column) lives at index column * 4 + row.
    std::array<float, 16> m{};

    static Matrix4x4 Identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    /// Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    /// The world-to-view matrix of an eye at `eye` looking at `target`.
    static Matrix4x4 LookAt(Vector3 eye, Vector3 target, Vector3 up = Vector3::up());

    float operator()(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    float& operator()(int row, int column) { return m[static_cast<size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    /// With the perspective divide.
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine only (no divide): for transforms, not projections.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    /// The identity when the matrix cannot be inverted.
    Matrix4x4 inverse() const;
    float determinant() const;
    bool operator==(const Matrix4x4&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Matrix4x4& m);

}  // namespace engine
