/*
 * Decides which material draws in each slot of a renderer and computes its box in the world.
 * Shared materials and private copies sit in two lists with matching indices, and a copy wins once
 * it exists. Replacing a slot's shared material therefore also drops its copy, or the old look
 * would stay on screen. World boxes come from carrying a local box through the matrix of the whole
 * parent chain.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

Matrix4x4 LocalToWorldMatrix(const Transform& t) {
    Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    const Transform* p = t.parent();
    // The parent stands on the left, so a point takes the object's own pose first and its
    // ancestors' poses after it.
    return p ? LocalToWorldMatrix(*p) * local : local;
}

Bounds TransformBounds(const Matrix4x4& m, const Bounds& local) {
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    Vector3 out;
    for (int row = 0; row < 3; ++row) {
        // Absolute values make each axis add its full reach whichever way it points. Extents (1,
        // 2, 3) turned 90 degrees about z give 0 * 1 + 1 * 2 + 0 * 3 = 2 for x, and (2, 1, 3) in
        // all.
        float reach = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
        (row == 0 ? out.x : row == 1 ? out.y : out.z) = reach;
    }
    // Bounds is built from a full size, hence the doubling of the half sizes.
    return Bounds(c, out * 2.0f);
}

void Renderer::Awake() { RenderSystem::Of(world()).Add(*this); }

Material* Renderer::GetSharedMaterial(size_t index) const {
    return index < sharedMaterials.size() ? sharedMaterials[index].Get() : nullptr;
}

Material* Renderer::GetMaterial(size_t index) {
    if (HasInstance(index)) return instances[index].get();
    Material* shared = GetSharedMaterial(index);
    if (!shared) return nullptr;
    // A shared material was found, so index lies inside sharedMaterials and, after this resize,
    // inside instances too.
    if (instances.size() < sharedMaterials.size()) instances.resize(sharedMaterials.size());
    instances[index] = shared->Instantiate();
    return instances[index].get();
}

std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) out.push_back(GetMaterial(i));
    return out;
}

void Renderer::SetSharedMaterial(size_t index, Ref<Material> value) {
    if (index >= sharedMaterials.size()) sharedMaterials.resize(index + 1);
    sharedMaterials[index] = value;
    if (index < instances.size()) instances[index].reset();
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> values) {
    sharedMaterials = std::move(values);
    instances.clear();
}

Material* Renderer::RenderMaterial(size_t index) const {
    if (HasInstance(index)) return instances[index].get();
    return GetSharedMaterial(index);
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), Vector3::zero()); }

Matrix4x4 Renderer::localToWorldMatrix() const { return LocalToWorldMatrix(transform()); }

void Renderer::Reflect(Reflector& r) {
    r.Field("materials", sharedMaterials);
    // Loading may have replaced the shared materials, and copies of the earlier ones would still
    // win when drawing.
    if (r.IsWriting()) instances.clear();
}

const MeshData& MeshRenderer::meshData() const {
    if (const Mesh* m = mesh.Get()) return m->data();
    return PrimitiveMeshData(primitive);
}

Bounds MeshRenderer::localBounds() const {
    if (const Mesh* m = mesh.Get()) return m->bounds();
    return PrimitiveMeshBounds(primitive);
}

Bounds MeshRenderer::bounds() const { return TransformBounds(localToWorldMatrix(), localBounds()); }

void MeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("primitive", primitive);
    r.Field("mesh", mesh);
}

Bounds SkinnedMeshRenderer::bounds() const { return TransformBounds(localToWorldMatrix(), localBounds); }

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    Renderer::Reflect(r);
    r.Field("boundsCenter", localBounds.center);
    Vector3 size = localBounds.size();
    r.Field("boundsSize", size);
    // The size is not stored as such, so a loaded value has to be turned back into a box.
    if (r.IsWriting()) localBounds = Bounds(localBounds.center, size);
}

}  // namespace engine
