/*
 * Answers what the game asks of its machine and hides each system call behind a replaceable
 * function, so the environment, the spawner and the network probe can be swapped at construction.
 * A region request falls through its sources until one yields a valid code. Opening a page runs
 * from the address check through reaping of earlier children to the spawn, whose process id joins
 * a list shared by the whole process. That list outlives any one Device and is touched only under
 * its mutex.
 */
#include "engine/device/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/World.h"

// POSIX leaves this declaration to the program; it is handed to each spawned child as its
// environment.
extern char** environ;

namespace engine {
namespace {

// Two ASCII letters, upper-cased; empty otherwise.
std::string TwoLetterCode(std::string_view text) {
    if (text.size() != 2) return {};
    std::string code;
    for (char c : text) {
        // The cast matters because a negative char is undefined input for isalpha. The 0x7f test
        // keeps the result ASCII even where the C locale counts higher bytes as letters.
        if (!std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) > 0x7f) return {};
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return code;
}

std::string RegionSetting(const std::string& value, const char* where) {
    // An unset value is normal and stays silent; only a malformed one is logged.
    if (value.empty()) return {};
    std::string code = TwoLetterCode(value);
    if (code.empty())
        Log::Warning(Str("Device: the region ", where, " \"", value, "\" is not a two-letter code; ignored"));
    return code;
}

// Children of earlier spawns, reaped without blocking so none lingers as a zombie.
std::mutex& SpawnedMutex() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& Spawned() {
    static std::vector<pid_t> pids;
    return pids;
}

void ReapFinished() {
    std::lock_guard lock(SpawnedMutex());
    // With WNOHANG, waitpid returns 0 only while the child still runs. The pid means it was
    // reaped, and -1 that it can't be waited for, so both leave the list.
    std::erase_if(Spawned(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

// An empty function selects the real implementation, so the members can be called without a check.
Device::Device(DeviceSettings deviceSettings, EnvLookup envLookup, Spawner spawner, NetworkProbe networkProbe)
    : settings(std::move(deviceSettings)),
      env(envLookup ? std::move(envLookup) : EnvLookup([](const char* name) { return std::getenv(name); })),
      spawn(spawner ? std::move(spawner) : Spawner(SpawnProgram)),
      probe(networkProbe ? std::move(networkProbe) : NetworkProbe(AnyNetworkInterfaceUp)),
      hapticsBackend(std::make_unique<NullHaptics>()) {}

// Children still running are not waited for; their ids stay in the shared list for a later reap.
Device::~Device() { ReapFinished(); }

std::string Device::RegionFromLocale(std::string_view locale) {
    size_t underscore = locale.find('_');
    if (underscore == std::string_view::npos) return {};
    std::string_view rest = locale.substr(underscore + 1);
    size_t end = rest.find_first_of(".@");
    // Without a suffix, end is npos and substr takes the whole rest. Only the first underscore
    // splits, so "zh_Hant_TW" leaves "Hant_TW", which is not two letters and gives an empty code.
    return TwoLetterCode(rest.substr(0, end));
}

std::string Device::RegionCode() const {
    // A malformed code counts as unset here: it is logged, then the next source is tried. Nothing
    // is cached, so the warning returns with each call.
    if (std::string code = RegionSetting(settings.commandLineRegion, "on the command line"); !code.empty()) return code;
    if (std::string code = RegionSetting(settings.region, "setting"); !code.empty()) return code;
    // The first of these that is set is the locale in force, as the C library reads it.
    for (const char* name : {"LC_ALL", "LANG"}) {
        const char* value = env(name);
        // The first non-empty variable decides even when it names no country: LC_ALL="C" with
        // LANG="en_US.UTF-8" gives an empty code.
        if (value && value[0] != '\0') return RegionFromLocale(value);
    }
    return {};
}

bool Device::AnyNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        unsigned flags = i->ifa_flags;
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    return up;
}

bool Device::IsNetworkReachable() const {
    if (settings.reachable) return *settings.reachable;
    return probe();
}

bool Device::IsOpenableUrl(std::string_view url) {
    constexpr std::string_view Scheme = "https://";
    // The scheme is 8 characters, so at least 9 are needed; this also keeps the indexing below
    // within bounds.
    if (url.size() <= Scheme.size()) return false;
    for (size_t i = 0; i < Scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(url[i])) != Scheme[i]) return false;
    }
    // The host must be there: "https:///x" or "https://?q" open nothing useful.
    char first = url[Scheme.size()];
    if (first == '/' || first == '?' || first == '#') return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Rejects spaces, control characters and DEL anywhere in the address.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool Device::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(Str("Device: refused to open \"", url, "\": only https addresses are opened"));
        return false;
    }
    ReapFinished();
    if (!spawn("xdg-open", {std::string(url)})) {
        Log::Warning(Str("Device: could not start xdg-open for ", url));
        return false;
    }
    return true;
}

bool Device::SpawnProgram(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> owned;
    owned.reserve(args.size() + 1);
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once every string is in place, since a growing vector would move
    // short strings along with their inline characters. The list must end in a null pointer.
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Success means the child was started, not that it did its work; its exit status is never
    // read.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    std::lock_guard lock(SpawnedMutex());
    Spawned().push_back(pid);
    return true;
}

void Device::Quit(World& world) { world.RequestQuit(); }

void Device::SetHaptics(std::unique_ptr<HapticsBackend> backend) {
    hapticsBackend = backend ? std::move(backend) : std::make_unique<NullHaptics>();
}

}  // namespace engine
