/*
 * Checks that the 3D preview builds its render texture and model copy once and reuses them
 * afterwards. The first Init clones the template under the holder and ties camera and image to one
 * new texture; a second Init changes nothing but the visibility of the clone's mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "ocean/views/UI3DManager.h"
#include "ocean/views/ViewTypeRegistration.h"

namespace ocean {
namespace {

/// Stands in for the aquarium's fish animation component, found by its type name.
class FishUIAnimationManager final : public engine::Component {};

TEST(UI3DManager, TheFirstInitBuildsThePreviewAndLaterOnesOnlyPassTheLockOn) {
    RegisterViewTypes();
    // The manager looks this component up by type name, so the type has to be registered before
    // Init.
    engine::TypeRegistry::Global().Register<FishUIAnimationManager>("test.FishUIAnimationManager");
    engine::World world;

    engine::GameObject& fish = world.CreateGameObject("Fish");
    // Placed and scaled away from the defaults, so the clone's zero position and unit scale must
    // come from a reset.
    fish.transform().SetPosition({3, 4, 5});
    fish.transform().SetLocalScale({2, 2, 2});
    engine::GameObject& mesh = world.CreateGameObject("Mesh", &fish);
    fish.AddComponent<UI3DHandler>().meshParent = &mesh.transform();
    fish.AddComponent<FishUIAnimationManager>();

    engine::RenderTexture base(512, 256);
    base.SetName("Preview");
    engine::GameObject& preview = world.CreateGameObject("Preview");
    auto& manager = preview.AddComponent<UI3DManager>();
    engine::GameObject& holder = world.CreateGameObject("Holder", &preview);
    world.CreateGameObject("Old model", &holder);
    manager.renderTextureBase = &base;
    manager.parent = &holder.transform();
    manager.itemCamera = &world.CreateGameObject("Item camera", &preview).AddComponent<engine::Camera>();
    manager.uiItem3DImage = &world.CreateGameObject("Image", &preview).AddComponent<engine::RawImage>();

    manager.Init(&fish, false);
    // Stepping lets the removal of the old model finish before the holder's children are counted.
    world.Step(0.02);
    ASSERT_TRUE(manager.created);
    engine::RenderTexture* texture = manager.currentRenderTexture.Get();
    ASSERT_NE(texture, nullptr);
    // The base serves as a pattern: its 512 by 256 size is taken over, but the preview draws into
    // a texture of its own.
    EXPECT_NE(texture, &base);
    EXPECT_EQ(texture->width, 512);
    EXPECT_EQ(texture->height, 256);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(manager.itemCamera->targetTexture.Get(), texture);
    EXPECT_EQ(manager.uiItem3DImage->texture.Get(), texture);

    ASSERT_EQ(holder.childCount(), 1u) << "the old model is gone";
    engine::GameObject& shown = holder.child(0);
    EXPECT_NE(&shown, &fish);
    EXPECT_EQ(shown.transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(shown.transform().localScale(), engine::Vector3::one());
    ASSERT_NE(manager.UI3DHandler.Get(), nullptr);
    EXPECT_EQ(&manager.UI3DHandler->gameObject(), &shown);
    // False was passed to Init, so the clone's mesh is hidden; the second call passes true and
    // shows it.
    EXPECT_FALSE(manager.UI3DHandler->meshParent->gameObject().activeSelf());
    EXPECT_EQ(manager.fishUIAnimationManager.Get(), shown.GetComponent<FishUIAnimationManager>());

    manager.Init(&fish, true);
    world.Step(0.02);
    EXPECT_EQ(holder.childCount(), 1u);
    // The same pointer as before proves that no second texture was made.
    EXPECT_EQ(manager.currentRenderTexture.Get(), texture);
    EXPECT_TRUE(manager.UI3DHandler->meshParent->gameObject().activeSelf());
    EXPECT_TRUE(mesh.activeSelf()) << "the template itself is untouched";
}

}  // namespace
}  // namespace ocean
