#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/device/Device.h"
#include "engine/storage/Preferences.h"

namespace engine {
class ContentReport;
class World;
}  // namespace engine

namespace game {

/// Registers every component and asset type of the engine, the framework and the game with
/// the global type registry. Safe to call more than once.
void RegisterGameTypes();

/// Adds the engine's systems to a world in one fixed order, so the systems of each frame
/// phase always run in the same order: input, assets, save, device, network, audio, physics,
/// navigation, delayed calls, routines, tweens, UI layout, world-canvas pointer rays through the
/// main camera, rendering. Without a store the save lives in memory.
void AddEngineSystems(engine::World& world, std::unique_ptr<engine::Preferences> store = nullptr,
                      engine::DeviceSettings device = {});

struct BootResult {
    /// False when there is nothing to play: no content folder or no scene in the build list.
    bool ok = false;
    std::string error;
    /// Content faults found while loading; the game plays on without the faulty parts.
    size_t contentFaults = 0;
};

/// Start-up of a world that AddEngineSystems prepared: registers the types, records the
/// content's sprite sizes, loads the assets and scenes of `contentDir` and loads the first
/// scene of the build list, which runs the rest of the sequence.
BootResult Boot(engine::World& world, const std::filesystem::path& contentDir);

/// Pixel sizes of the content's sprites (content/sprites/NAME.png, read from the PNG header)
/// into the sprite catalog, so layout knows them with or without a renderer. Returns how many.
size_t RegisterSpriteSizes(const std::filesystem::path& contentDir);

}  // namespace game
