#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class Transform;

/// The object's local-to-world matrix through its parent chain.
Matrix4x4 LocalToWorldMatrix(const Transform& t);
/// The world box around a local box under a matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

/// Anything drawn with materials. Each slot holds a shared material; asking for a slot's
/// `material` makes this renderer's own copy of it on first use, which is then what draws
/// and what later calls return. The copies live and die with the renderer.
class Renderer : public Component {
public:
    size_t materialCount() const { return sharedMaterials.size(); }
    Material* sharedMaterial() const { return GetSharedMaterial(0); }
    Material* GetSharedMaterial(size_t index) const;
    /// Slot 0's own instance; nullptr when the slot is empty.
    Material* material() { return GetMaterial(0); }
    Material* GetMaterial(size_t index);
    /// Every slot's own instance, made as needed.
    std::vector<Material*> materials();
    /// Replaces a slot (growing the list as needed) and drops its instance.
    void SetSharedMaterial(size_t index, Ref<Material> value);
    void SetSharedMaterial(Ref<Material> value) { SetSharedMaterial(0, value); }
    void SetSharedMaterials(std::vector<Ref<Material>> values);
    /// What draws in the slot: the instance when one was made, else the shared material.
    Material* RenderMaterial(size_t index) const;
    bool HasInstance(size_t index) const { return index < instances.size() && instances[index]; }

    /// World-space box of what is drawn.
    virtual Bounds bounds() const;
    Matrix4x4 localToWorldMatrix() const;

    void Reflect(Reflector& r) override;

protected:
    Renderer() = default;
    void Awake() override;
    /// Instances go with the renderer, before its memory does at the end of the frame.
    void OnDestroy() override { instances.clear(); }

private:
    std::vector<Ref<Material>> sharedMaterials;
    std::vector<std::unique_ptr<Material>> instances;
};

/// A built-in or run-time mesh drawn with its materials (one per sub-mesh; the engine's
/// meshes have one, so slot 0 draws).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type) : primitive(type) {}

    PrimitiveType primitive = PrimitiveType::None;
    /// When set it wins over the primitive.
    Ref<Mesh> mesh;

    /// The geometry to draw; do not keep the reference past the frame.
    const MeshData& meshData() const;
    Bounds localBounds() const;
    Bounds bounds() const override;

    void Reflect(Reflector& r) override;
};

/// A rigged model's renderer; the engine keeps its materials and an authored box.
class SkinnedMeshRenderer : public Renderer {
public:
    Bounds localBounds{Vector3::zero(), Vector3::one()};

    Bounds bounds() const override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine
