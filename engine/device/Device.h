#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/device/Haptics.h"

namespace engine {

class World;

struct DeviceSettings {
    /// Two-letter region code from content/config/; empty when unset.
    std::string region;
    /// The region given on the command line; wins over the setting.
    std::string commandLineRegion;
    /// Forces the reachability flag; unset means the network interfaces decide.
    std::optional<bool> reachable;
    std::string productName = "Offshore";
};

/// What the game asks of the machine it runs on: the player's region, whether there is a
/// network, the product name, opening a web page, quitting, vibrating. It lives with the
/// world as a system: game code reaches it with world.GetSystem<Device>(). Main thread only.
class Device final : public WorldSystem {
public:
    /// Reads an environment variable; nullptr when unset.
    using EnvLookup = std::function<const char*(const char*)>;
    /// Starts `program` (looked up on PATH) with `args` and no shell; true when it started.
    using Spawner = std::function<bool(const std::string& program, const std::vector<std::string>& args)>;
    /// True when some network interface can carry traffic.
    using NetworkProbe = std::function<bool()>;

    explicit Device(DeviceSettings settings = {}, EnvLookup env = {}, Spawner spawner = {}, NetworkProbe probe = {});
    ~Device() override;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Upper-case ISO 3166 two-letter code: the command line, else the setting, else the
    /// country part of the locale (LC_ALL, else LANG); empty when none gives one.
    std::string RegionCode() const;
    bool IsNetworkReachable() const;
    const std::string& productName() const { return settings.productName; }

    /// Opens an https address in the desktop's browser through xdg-open. Anything else is
    /// refused with a warning in the log: stored or remote text never starts another kind of
    /// program. False when refused or when xdg-open could not start.
    bool OpenURL(std::string_view url);
    static bool IsOpenableUrl(std::string_view url);

    /// Asks the app's loop to quit at the end of this frame.
    void Quit(World& world);

    /// The null backend until the app installs a real one.
    HapticsBackend& haptics() const { return *hapticsBackend; }
    void SetHaptics(std::unique_ptr<HapticsBackend> backend);

    /// "US" from "en_US.UTF-8", "DE" from "de_DE@euro"; empty for "C", "POSIX", "en" or "es_419".
    static std::string RegionFromLocale(std::string_view locale);
    /// The default network probe: any interface that is up, running and not loopback.
    static bool AnyNetworkInterfaceUp();
    /// The default spawner: posix_spawnp, the child reaped later without waiting.
    static bool SpawnProgram(const std::string& program, const std::vector<std::string>& args);

private:
    DeviceSettings settings;
    EnvLookup env;
    Spawner spawn;
    NetworkProbe probe;
    std::unique_ptr<HapticsBackend> hapticsBackend;
};

}  // namespace engine
