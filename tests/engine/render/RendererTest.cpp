/*
 * Checks how renderers choose materials, compute world bounds and get listed, and that the render
 * types register by name. Renderers share one material until material() is called on one of them,
 * which creates an instance owned by that renderer; RenderMaterial() then returns the instance, or
 * the shared material where there is none. The render system lists only renderers that are enabled
 * and on active objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
protected:
    // Gives the shared material values unlike the defaults, so a copy can be told from a fresh
    // material.
    RendererTest() {
        tank.SetName("Tank");
        tank.SetFloat("_Fill", 0.25f);
        tank.SetColor(Color::red());
    }
    // Every renderer made here points at the same tank material, so a change that leaks from one
    // shows up in the others.
    MeshRenderer& Make(const char* name) {
        MeshRenderer& r = w.CreateGameObject(name).AddComponent<MeshRenderer>(PrimitiveType::Cube);
        r.SetSharedMaterial(Ref<Material>(tank));
        return r;
    }
    World w;
    Material tank{"Liquid"};
};

TEST_F(RendererTest, OwnInstanceLeavesTheSharedMaterialAndOtherRenderersAlone) {
    MeshRenderer& a = Make("A");
    MeshRenderer& b = Make("B");
    // Asking for the material is what creates the instance, so even a caller that only reads it
    // cuts the renderer off from later changes to the shared one.
    Material* own = a.material();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, &tank);
    EXPECT_EQ(own->name(), "Tank (Instance)");
    // A second call returns the same instance; a new one each time would lose earlier edits.
    EXPECT_EQ(a.material(), own);
    own->SetFloat("_Fill", 0.9f);
    EXPECT_FLOAT_EQ(a.RenderMaterial(0)->GetFloat("_Fill"), 0.9f);
    EXPECT_FLOAT_EQ(b.RenderMaterial(0)->GetFloat("_Fill"), 0.25f);
    EXPECT_FLOAT_EQ(tank.GetFloat("_Fill"), 0.25f);
    EXPECT_EQ(own->color(), Color::red());
    // Changes to the shared material reach every renderer that has no instance.
    tank.SetColor(Color::blue());
    EXPECT_EQ(b.RenderMaterial(0)->color(), Color::blue());
    // The instance copied red when it was made and no longer follows the shared material.
    EXPECT_EQ(a.RenderMaterial(0)->color(), Color::red());
}

TEST_F(RendererTest, InstancesDieWithTheirRendererAndWithAReplacedSlot) {
    MeshRenderer& a = Make("A");
    // The Ref does not keep the instance alive; it turns empty when the material is destroyed,
    // which is how the test sees the lifetime end.
    Ref<Material> own(a.material());
    Material other("Standard");
    // Assigning the slot destroys the instance made for the old material, so raw pointers from
    // material() must not be kept across this call.
    a.SetSharedMaterial(0, Ref<Material>(other));
    EXPECT_FALSE(own);
    EXPECT_EQ(a.RenderMaterial(0), &other);
    Ref<Material> second(a.material());
    // Without a live instance here, the check after the destruction would prove nothing.
    ASSERT_TRUE(second);
    w.DestroyImmediate(a.gameObject());
    EXPECT_FALSE(second);
}

TEST_F(RendererTest, MaterialPropertiesReadBackWithDefaults) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Pump_intensity"));
    // Reading an unset float gives 0 and does not fail; an unset colour reads as white.
    EXPECT_FLOAT_EQ(m.GetFloat("_Pump_intensity"), 0.0f);
    EXPECT_EQ(m.color(), Color::white());
    m.SetInt("Low_Stamina_Trigger_Ref", 1);
    m.SetVector("_ScaleOffset", {1, 2, 3, 4});
    m.SetTexture("_MainTex", std::string("sea"));
    EXPECT_TRUE(m.HasInt("Low_Stamina_Trigger_Ref"));
    EXPECT_EQ(m.GetInt("Low_Stamina_Trigger_Ref"), 1);
    EXPECT_EQ(m.GetVector("_ScaleOffset"), (Vector4{1, 2, 3, 4}));
    // GetTexture returns a pointer, which must be checked before the name is read through it.
    ASSERT_NE(m.GetTexture("_MainTex"), nullptr);
    EXPECT_EQ(m.GetTexture("_MainTex")->texture, "sea");
    EXPECT_TRUE(m.HasProperty("_ScaleOffset"));
}

TEST_F(RendererTest, WorldBoundsFollowTheTransformChain) {
    MeshRenderer& parentBox = Make("Parent");
    parentBox.transform().SetPosition({10, 0, 0});
    parentBox.transform().SetLocalScale({2, 2, 2});
    GameObject& child = w.CreateGameObject("Child", &parentBox.gameObject());
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    MeshRenderer& r = child.AddComponent<MeshRenderer>(PrimitiveType::Cube);
    Bounds b = r.bounds();
    // The child's local offset is doubled by the parent's scale: 10 + 1 * 2 = 12.
    EXPECT_NEAR(b.center.x, 12.0f, 1e-4f);
    // A unit cube turned 45 degrees and doubled reaches sqrt(2) each way in x and y.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(b.extents.y, std::sqrt(2.0f), 1e-4f);
    // Turning about z leaves the depth alone: half a unit doubled is 1.
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-4f);
}

TEST_F(RendererTest, RenderSystemListsLiveEnabledRenderersInCreationOrder) {
    MeshRenderer& a = Make("A");
    MeshRenderer& b = Make("B");
    MeshRenderer& c = Make("C");
    RenderSystem& rs = RenderSystem::Of(w);
    EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{&a, &b, &c}));
    // One renderer is disabled and another has its object switched off; either is enough to leave
    // the list.
    b.SetEnabled(false);
    c.gameObject().SetActive(false);
    EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{&a}));
    w.Destroy(a.gameObject());
    // Destroy, unlike DestroyImmediate, is given a step to take effect before the list is read.
    w.Step(0.1);
    EXPECT_TRUE(rs.renderers().empty());
    b.SetEnabled(true);
    // The same component returns when enabled again, while the third stays out because its object
    // is still inactive.
    EXPECT_EQ(rs.renderers(), (std::vector<Renderer*>{&b}));
}

TEST_F(RendererTest, EveryTypeRegistersByItsFullName) {
    RegisterRenderTypes();
    // A second registration must be harmless, as other tests in the same process register these
    // types too.
    RegisterRenderTypes();
    const char* components[] = {"engine.Camera",         "engine.MeshRenderer",       "engine.SkinnedMeshRenderer",
                                "engine.ParticleSystem", "engine.LineRenderer",       "engine.TrailRenderer",
                                "engine.Animator",       "engine.UISkeletalAnimation"};
    const char* assets[] = {"engine.Material", "engine.Mesh", "engine.RenderTexture", "engine.QualitySettings",
                            "engine.AnimatorController"};
    for (const char* name : components) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Component);
        // Components need a create function so that they can be made from their type name alone.
        EXPECT_TRUE(info->create);
    }
    for (const char* name : assets) {
        SCOPED_TRACE(name);
        const TypeInfo* info = TypeRegistry::Global().Find(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->kind, TypeKind::Asset);
    }
    MeshRenderer& r = Make("A");
    EXPECT_EQ(r.TypeName(), "engine.MeshRenderer");
}

}  // namespace
}  // namespace engine
