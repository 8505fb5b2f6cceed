/*
 * Reads one address from a JSON file and passes it on only if it passes every check. Each failure
 * logs a warning and returns the settings with the address still empty, which callers can take as
 * "off"; a file that does not parse is handled without an exception.
 */
#include "framework/startup/NetworkSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Quorvel::Utility {

namespace {
bool IsHttps(const std::string& url) {
    constexpr std::string_view Scheme = "https://";
    return url.size() > Scheme.size() && url.compare(0, Scheme.size(), Scheme) == 0;
}
}  // namespace

NetworkSettings NetworkSettings::Load(const std::filesystem::path& contentRoot) {
    const std::filesystem::path file = contentRoot / "config" / "network.json";
    NetworkSettings settings;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Warning(engine::Str("[QV] ", file.string(), " is missing; the network time stays off"));
        return settings;
    }
    // The last argument turns exceptions off; bad input gives a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    // find runs only on an object. The checks below go from left to right, so `url` is
    // dereferenced only once it is known to point at a member.
    const auto url = root.is_object() ? root.find("internetTimeUrl") : root.end();
    if (root.is_discarded() || !root.is_object() || url == root.end() || !url->is_string()) {
        engine::Log::Warning(engine::Str("[QV] ", file.string(),
                                         ": expected an object with the string \"internetTimeUrl\"; the network time "
                                         "stays off"));
        return settings;
    }
    std::string address = url->get<std::string>();
    if (!IsHttps(address)) {
        // The time feeds timers and energy; it is only taken over a verified connection.
        engine::Log::Warning(engine::Str("[QV] ", file.string(), ": \"internetTimeUrl\" \"", address,
                                         "\" is not an https address; the network time stays off"));
        return settings;
    }
    settings.internetTimeUrl = std::move(address);
    return settings;
}

}  // namespace Quorvel::Utility
