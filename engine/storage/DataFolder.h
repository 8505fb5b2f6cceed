#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// Reads an environment variable; nullptr when unset. Tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;
const char* ProcessEnv(const char* name);

/// The player's data folder: `overrideDir` (the --data-dir option) when given, else
/// $XDG_DATA_HOME/offshore when that is an absolute path, else $HOME/.local/share/offshore.
std::string ResolveDataFolder(std::string_view overrideDir = {}, const EnvLookup& env = ProcessEnv);

/// Creates the folder (mode 0700) and its missing parents. Empty on success, else why not.
std::string EnsureDataFolder(const std::string& folder);

}  // namespace engine
