#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/content/ContentReport.h"

namespace engine {

class World;

/// Registers the engine's own reflected types with the global type registry:
/// engine.Transform and engine.Template.
void RegisterContentTypes();

/// The scene names of scenes/build.json, in build order; faults go to the report.
std::vector<std::string> ReadBuildList(const std::filesystem::path& contentRoot, ContentReport& report);

/// Registers one builder per scene of the build list with the world, in build order. Each file
/// is parsed now; a scene whose file is missing or malformed keeps its build index and logs an
/// error when loaded. Returns whether the report stayed clean.
bool RegisterScenes(World& world, const std::filesystem::path& contentRoot, ContentReport& report);

/// Start-up: loads templates and assets into the world's AssetRegistry (added when missing),
/// enables the assets in load order and registers the scenes. Returns whether the report stayed clean.
bool LoadContent(World& world, const std::filesystem::path& contentRoot, ContentReport& report);

struct ValidationCounts {
    size_t assets = 0;
    size_t templates = 0;
    size_t scenes = 0;
};

/// Loads every asset, template and scene below contentRoot in a scratch world, without enabling
/// an asset or running a single component hook, and returns every fault found.
ContentReport ValidateContent(const std::filesystem::path& contentRoot, ValidationCounts* counts = nullptr);

/// The content folder installed beside the program, else the source tree's.
std::filesystem::path DefaultContentDir();

/// The validating command line: `[--validate] [--content DIR]`. Prints every fault and a summary
/// to `out`; returns 0 when the content is clean, 1 on any fault, 2 on a bad command line.
int RunValidateCommand(int argc, const char* const* argv, std::ostream& out);

}  // namespace engine
