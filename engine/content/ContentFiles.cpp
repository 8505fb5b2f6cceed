/*
 * Finds, reads and parses JSON files for the loaders and gives them the names used in messages.
 * Reading checks the file first and then hands its text to the in-memory parser, so both routes
 * report malformed JSON alike. File system and parse errors come back as results or report entries
 * rather than exceptions from those calls.
 */
#include "engine/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

std::string ContentDisplayName(const fs::path& contentRoot, const fs::path& file) {
    fs::path root = contentRoot.lexically_normal();
    // A root written with a trailing slash has an empty filename, so its parent supplies the name:
    // for "game/content/" the base is "content", and scenes/Main.json below it becomes
    // "content/scenes/Main.json".
    fs::path base = root.filename().empty() ? root.parent_path().filename() : root.filename();
    std::error_code ec;
    fs::path rel = fs::relative(file, root, ec);
    // A file outside the root has no name below it, so its own path is shown.
    if (ec || rel.empty() || *rel.begin() == "..") return file.generic_string();
    return (base / rel).generic_string();
}

bool ParseJsonText(const std::string& text, const std::string& displayName, nlohmann::json& out,
                   ContentReport& report) {
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        report.Error(displayName, "", Str("malformed JSON: ", e.what()));
    }
    // After a parse failure the caller holds a JSON null, not the value it passed in.
    out = nullptr;
    return false;
}

bool ReadJsonFile(const fs::path& file, const std::string& displayName, nlohmann::json& out, ContentReport& report) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        report.Error(displayName, "", "missing file");
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report.Error(displayName, "", "cannot be read");
        return false;
    }
    std::ostringstream text;
    // An empty file gives empty text, which the parser then reports as malformed.
    text << in.rdbuf();
    return ParseJsonText(text.str(), displayName, out, report);
}

std::vector<fs::path> ListJsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A folder that does not exist yields an empty list, not a fault.
    if (!fs::is_directory(folder, ec)) return files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace engine
