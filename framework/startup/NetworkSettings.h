#pragma once

#include <filesystem>
#include <string>

namespace Quorvel::Utility {

/// The network settings of content/config/network.json.
struct NetworkSettings {
    /// The https address whose response's Date header gives the network time.
    std::string internetTimeUrl;

    /// Reads config/network.json below the content folder. A missing or malformed file, or an
    /// address that is not https, leaves the address empty, with a warning in the log.
    static NetworkSettings Load(const std::filesystem::path& contentRoot);
};

}  // namespace Quorvel::Utility
