/*
 * Builds a scene file from each layout JSON in the content folder, or under --check compares the
 * two without writing. main reads the arguments, sorts the layouts it finds and passes them one by
 * one to Process, which parses, builds, and then writes or compares. The exit code is 0 when every
 * layout passes, 1 when one fails or the folder is absent, and 2 for bad arguments.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/layout/Layout.h"

namespace fs = std::filesystem;

namespace {

const char* Usage =
    "usage: offshore-layout [--check] [--content DIR]\n"
    "Builds content/scenes/NAME.json from every content/layout/*.json (NAME is the layout's \"scene\").\n"
    "--check compares instead of writing and fails when a scene differs from its layout's output.\n";

// The name becomes part of the target path, so separators are refused: "town-1" passes, "a/b" does
// not.
bool PlainName(const std::string& name) {
    // all_of is true for an empty range, so the empty name needs its own test.
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char can hold.
        return std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '_' || c == '-' || c == '.';
    });
}

bool ReadText(const fs::path& path, std::string& text) {
    // Binary mode keeps line endings as stored, which the byte comparison under --check relies on.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

/// One layout file; false with a message on stderr when it fails or, under --check, differs.
bool Process(const fs::path& file, const fs::path& scenes, bool check) {
    std::string text;
    if (!ReadText(file, text)) {
        std::cerr << file.string() << ": cannot be read\n";
        return false;
    }
    layout::Json description = layout::Json::parse(text, nullptr, false);
    if (description.is_discarded()) {
        std::cerr << file.string() << ": not valid JSON\n";
        return false;
    }
    // value() throws on a non-object, so a top-level array yields an empty name and is refused
    // below.
    std::string scene = description.is_object() ? description.value("scene", std::string()) : std::string();
    if (!PlainName(scene)) {
        std::cerr << file.string() << ": /scene: a plain scene name is required\n";
        return false;
    }
    layout::BuildResult built = layout::BuildScene(description);
    if (!built.ok()) {
        std::cerr << file.string() << ": " << built.error << "\n";
        return false;
    }
    std::string output = layout::SceneText(built.scene);
    fs::path target = scenes / (scene + ".json");
    if (check) {
        std::string committed;
        // A scene that cannot be read counts as differing.
        if (!ReadText(target, committed) || committed != output) {
            std::cerr << target.string() << " is not what " << file.string()
                      << " builds; edit the layout and run offshore-layout, never the scene\n";
            return false;
        }
        return true;
    }
    // Truncates only after the build has succeeded, so a faulty layout leaves the existing scene
    // intact.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << output;
    // Also catches a failed open, since the stream stays in its failed state.
    if (!out.flush()) {
        std::cerr << target.string() << ": cannot be written\n";
        return false;
    }
    std::cout << "wrote " << target.string() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    fs::path content = fs::path(OFFSHORE_SOURCE_DIR) / "content";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else {
            std::cerr << Usage;
            return 2;
        }
    }
    std::error_code ec;
    fs::path folder = content / "layout";
    if (!fs::is_directory(folder, ec)) {
        std::cerr << folder.string() << ": no layout folder\n";
        return 1;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps the message order stable.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // Process stands left of && so that it still runs after an earlier failure.
    for (const fs::path& file : files) ok = Process(file, content / "scenes", check) && ok;
    return ok ? 0 : 1;
}
