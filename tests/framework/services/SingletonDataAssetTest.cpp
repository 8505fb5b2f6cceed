/*
 * Checks that a data asset type finds its single instance through the asset registry of the
 * current world. One test walks through the states in order: no registry, a registry without a
 * match, two matches, and the world gone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/content/AssetRegistry.h"
#include "engine/core/World.h"
#include "framework/services/SingletonDataAsset.h"

namespace {

class GameSettings final : public SingletonDataAsset<GameSettings> {};
class OtherSettings final : public engine::Asset {};

// Passes ownership through, so an asset can be named within the Add call.
std::unique_ptr<engine::Asset> Named(std::unique_ptr<engine::Asset> asset, const char* name) {
    asset->SetName(name);
    return asset;
}

TEST(SingletonDataAsset, IsTheFirstLoadedAssetOfItsTypeOrNothing) {
    {
        engine::World world;
        EXPECT_EQ(GameSettings::Instance(), nullptr);
        auto& registry = world.AddSystem<engine::AssetRegistry>();
        registry.Add(Named(std::make_unique<OtherSettings>(), "other"));
        EXPECT_EQ(GameSettings::Instance(), nullptr);
        registry.Add(Named(std::make_unique<GameSettings>(), "first"));
        // A later asset of the same type must not displace the first.
        registry.Add(Named(std::make_unique<GameSettings>(), "second"));
        GameSettings* found = GameSettings::Instance();
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->name(), "first");
        EXPECT_EQ(GameSettings::Instance(), found);
    }
    // The registry went with its world, and the cache with it.
    EXPECT_EQ(GameSettings::Instance(), nullptr);
}

}  // namespace
