#pragma once

#include <filesystem>
#include <fstream>

namespace app::test {

/// A copy of the game's content whose build list starts with the demo scene, so the end-to-end
/// checks hold whatever scene sequence the game plays.
inline std::filesystem::path MakeDemoContent(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::path root = folder / "content";
    fs::remove_all(root);
    fs::copy(fs::path(OFFSHORE_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    std::ofstream(root / "scenes" / "build.json", std::ios::trunc) << R"({"scenes": ["Demo"]})"
                                                                   << "\n";
    return root;
}

}  // namespace app::test
