#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Spline.h"

namespace engine {

/// How a source mesh covers the interval of the curve: once at its own length from the
/// interval's start, repeated at its own length as many whole times as fit, or stretched
/// over the whole interval.
enum class MeshBenderFillingMode { Once = 0, Repeat = 1, StretchToInterval = 2 };

/// Bends a source mesh, whose x axis runs along the curve, over an interval of a curve into
/// a mesh of its own, which the MeshRenderer on its object draws. The result is in the
/// curve object's local space, so the bender sits on that object or on a child of it that
/// keeps the identity pose.
class SplineMeshBender : public Component {
public:
    SplineMeshBender();
    ~SplineMeshBender() override;

    Ref<Spline> spline;
    Ref<Mesh> source;
    /// Applied to the source before bending: scale, then rotation (Euler degrees), then translation.
    Vector3 rotation;
    Vector3 translation;
    Vector3 scale = Vector3::one();
    MeshBenderFillingMode mode = MeshBenderFillingMode::StretchToInterval;

    void SetSource(Ref<Mesh> mesh, Vector3 rotationDegrees, Vector3 scaleFactors);
    /// Distances along the curve; the end is clamped to the curve's length when bending.
    void SetInterval(Ref<Spline> curve, float startDistance, float endDistance);
    void SetInterval(float startDistance, float endDistance) { SetInterval(spline, startDistance, endDistance); }
    float intervalStart() const { return start; }
    float intervalEnd() const { return end; }

    /// Bends again when a setting, the source or the curve changed since the last bend.
    /// Returns whether it did.
    bool ComputeIfNeeded();
    /// The bent mesh; empty until the first bend. Lives with the bender.
    const Mesh& result() const { return *bent; }

    void Reflect(Reflector& r) override;

protected:
    void Awake() override;

private:
    struct Stamp {
        uint32_t splineIndex = 0, splineGeneration = 0;
        uint64_t splineVersion = 0;
        uint32_t sourceIndex = 0, sourceGeneration = 0;
        uint64_t sourceVersion = 0;
        Vector3 rotation, translation, scale;
        MeshBenderFillingMode mode = MeshBenderFillingMode::StretchToInterval;
        float start = 0.0f, end = 0.0f;
        bool operator==(const Stamp&) const = default;
    };

    Stamp CurrentStamp() const;
    void Compute();
    void AttachToRenderer();

    float start = 0.0f;
    float end = 0.0f;
    bool bentOnce = false;
    Stamp lastStamp;
    std::unique_ptr<Mesh> bent;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::MeshBenderFillingMode, "MeshBenderFillingMode", {0, "Once"}, {1, "Repeat"},
                    {2, "StretchToInterval"});
