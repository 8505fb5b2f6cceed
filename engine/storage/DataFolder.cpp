/*
 * Chooses the folder for the program's data and creates it when needed. Choosing only builds a
 * path, while creating touches the disk and returns an error text that is empty on success.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

const char* ProcessEnv(const char* name) { return std::getenv(name); }

// The first usable source wins: the override as given, XDG_DATA_HOME, HOME, then the user's
// account entry. XDG_DATA_HOME=/data gives /data/offshore.
std::string ResolveDataFolder(std::string_view overrideDir, const EnvLookup& env) {
    if (!overrideDir.empty()) return std::string(overrideDir);
    const char* xdg = env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is invalid by its own rules and would follow the working directory.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/offshore";
    const char* home = env("HOME");
    std::string base;
    if (home && home[0] != '\0') {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        base = pw->pw_dir;
    }
    return base + "/.local/share/offshore";
}

std::string EnsureDataFolder(const std::string& folder) {
    if (folder.empty()) return "Preferences: no data folder was given";
    std::error_code ec;
    std::filesystem::path path(folder);
    if (std::filesystem::is_directory(path, ec)) return {};
    if (path.has_parent_path() && path.parent_path() != path) {
        // Missing parents get default permissions; only the data folder itself is made private to
        // the user below.
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) return Str("Preferences: cannot create the data folder ", folder, ": ", ec.message());
    }
    // Another process may create the folder after the first check, so EEXIST is no failure yet;
    // the check below tells a folder from a file of that name.
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return Str("Preferences: cannot create the data folder ", folder, ": ", std::strerror(errno));
    }
    if (!std::filesystem::is_directory(path, ec)) return Str("Preferences: ", folder, " is not a folder");
    return {};
}

}  // namespace engine
