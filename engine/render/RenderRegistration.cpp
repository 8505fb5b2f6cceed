/*
 * Ties the rendering component and asset types to their string names in the global type registry,
 * in a single call.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Spline.h"
#include "engine/render/SplineMeshBender.h"
#include "engine/render/UISkeletalAnimation.h"

namespace engine {

// The names are literals, separate from the C++ class names, so renaming a class leaves its
// registered name as it was. A new type needs its header included above and a line here. Plain
// structs such as ParticleBurst have no entry, because their owner reflects them as fields.
void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<Camera>("engine.Camera");
    r.Register<Renderer>("engine.Renderer");
    r.Register<MeshRenderer>("engine.MeshRenderer");
    r.Register<SkinnedMeshRenderer>("engine.SkinnedMeshRenderer");
    r.Register<Material>("engine.Material");
    r.Register<Mesh>("engine.Mesh");
    r.Register<RenderTexture>("engine.RenderTexture");
    r.Register<QualitySettings>("engine.QualitySettings");
    r.Register<ParticleSystem>("engine.ParticleSystem");
    r.Register<StripRenderer>("engine.StripRenderer");
    r.Register<LineRenderer>("engine.LineRenderer");
    r.Register<TrailRenderer>("engine.TrailRenderer");
    r.Register<AnimatorController>("engine.AnimatorController");
    r.Register<Animator>("engine.Animator");
    r.Register<UISkeletalAnimation>("engine.UISkeletalAnimation");
    r.Register<Spline>("engine.Spline");
    r.Register<SplineMeshBender>("engine.SplineMeshBender");
}

}  // namespace engine
