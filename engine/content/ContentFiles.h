#pragma once

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class ContentReport;

/// The name a content file goes by in messages: the content folder's own name and the path
/// below it ("content/scenes/Main.json").
std::string ContentDisplayName(const std::filesystem::path& contentRoot, const std::filesystem::path& file);

/// Parses a JSON file; false with the fault (missing, unreadable, malformed) in the report.
bool ReadJsonFile(const std::filesystem::path& file, const std::string& displayName, nlohmann::json& out,
                  ContentReport& report);
/// The same for text already in memory.
bool ParseJsonText(const std::string& text, const std::string& displayName, nlohmann::json& out, ContentReport& report);

/// Every .json file below `folder`, sorted by path, so loading is in the same order on every machine.
std::vector<std::filesystem::path> ListJsonFiles(const std::filesystem::path& folder);

}  // namespace engine
