/*
 * Exercises Device through its injected collaborators: settings, an environment lookup, a program
 * spawner and a network probe, handed to the constructor in that order. The tests replace these
 * with lambdas, so region lookup, reachability and address opening run without touching the
 * machine's own state. The exception is the direct call to the real spawner, which starts a
 * process. The last tests cover Device as a World system and its default settings.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "tests/support/TestLog.h"

namespace engine {
namespace {

// The map moves into the closure, so each returned pointer refers to text owned by the lookup
// itself and lasts as long as that closure does. An absent name gives null, while a name set to an
// empty string gives a pointer to empty text; the region cases need both.
Device::EnvLookup FakeEnv(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(Device, RegionComesFromTheCommandLineThenTheSettingThenTheLocale) {
    struct Case {
        const char* name;
        std::string commandLine, setting;
        std::map<std::string, std::string> env;
        std::string expected;
    };
    // Each source is tried only when the one before it gives no region: "Germany" is not a
    // two-letter code, so LANG fr_FR decides and the result is FR. LC_ALL set to C still counts as
    // set, so LANG en_GB is not consulted and the region stays empty. Lower-case codes come back
    // in upper case.
    const Case cases[] = {
        {"command line wins", "gr", "DE", {{"LANG", "en_US.UTF-8"}}, "GR"},
        {"setting", "", "de", {{"LANG", "en_US.UTF-8"}}, "DE"},
        {"a bad setting falls through", "", "Germany", {{"LANG", "fr_FR.UTF-8"}}, "FR"},
        {"LC_ALL before LANG", "", "", {{"LC_ALL", "nb_NO.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "NO"},
        {"LC_ALL without a country is the locale in force", "", "", {{"LC_ALL", "C"}, {"LANG", "en_GB.UTF-8"}}, ""},
        {"empty LC_ALL is unset", "", "", {{"LC_ALL", ""}, {"LANG", "el_GR.UTF-8"}}, "GR"},
        {"nothing set", "", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        DeviceSettings settings;
        settings.commandLineRegion = c.commandLine;
        settings.region = c.setting;
        Device device(settings, FakeEnv(c.env));
        EXPECT_EQ(device.RegionCode(), c.expected);
    }
}

TEST(Device, TheCountryPartOfALocaleName) {
    struct Case {
        const char* locale;
        const char* region;
    };
    // The country is the two letters after the underscore, cut before any encoding or modifier:
    // sr_RS.UTF-8@latin gives RS. A numeric area such as 419 gives an empty region, as does a name
    // that ends at the underscore.
    const Case cases[] = {
        {"en_US.UTF-8", "US"}, {"de_DE@euro", "DE"}, {"pt_br", "BR"}, {"sr_RS.UTF-8@latin", "RS"}, {"C", ""},
        {"C.UTF-8", ""},       {"POSIX", ""},        {"en", ""},      {"es_419.UTF-8", ""},        {"", ""},
        {"en_", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Device::RegionFromLocale(c.locale), c.region);
    }
}

TEST(Device, ReachabilityFollowsTheSettingOverTheInterfaces) {
    int probes = 0;
    auto probe = [&] {
        ++probes;
        return true;
    };
    // An explicit setting answers by itself, so the probe count must still be 0 after this query.
    // Default settings defer to the probe, which raises the count to 1.
    DeviceSettings offline;
    offline.reachable = false;
    EXPECT_FALSE(Device(offline, {}, {}, probe).IsNetworkReachable());
    EXPECT_EQ(probes, 0);
    EXPECT_TRUE(Device({}, {}, {}, probe).IsNetworkReachable());
    EXPECT_EQ(probes, 1);
}

TEST(Device, OnlyHttpsAddressesOpenAndThenOnlyThroughXdgOpenWithTheAddressAsOneArgument) {
    struct Spawn {
        std::string program;
        std::vector<std::string> args;
    };
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case, and shell characters such as $( ) ; and | are
    // accepted because the address is passed as a single argument. A missing host, a space, a line
    // break or anything ahead of the scheme causes refusal.
    const Case cases[] = {
        {"https://example.org/privacy", true},   {"HTTPS://example.org/a?b=c&d=$(reboot);e|x`id`", true},
        {"http://example.org/", false},          {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},          {"https://", false},
        {"https:///etc/passwd", false},          {"https://example.org/a b", false},
        {"https://example.org/\n--help", false}, {" https://example.org/", false},
        {"--https://example.org/", false},       {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        test::LogCapture log;
        std::vector<Spawn> spawned;
        Device device({}, {}, [&](const std::string& program, const std::vector<std::string>& args) {
            spawned.push_back({program, args});
            return true;
        });
        EXPECT_EQ(device.OpenURL(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(spawned.size(), 1u);
            EXPECT_EQ(spawned[0].program, "xdg-open");
            // The argument list must hold exactly one element, the address unchanged, including
            // its upper-case scheme.
            EXPECT_EQ(spawned[0].args, std::vector<std::string>{c.url});
            EXPECT_TRUE(log.warnings().empty());
        } else {
            EXPECT_TRUE(spawned.empty());
            EXPECT_EQ(log.Count("only https addresses are opened", LogLevel::Warning), 1);
        }
    }
}

TEST(Device, ASpawnThatFailsIsReportedAndTheRealSpawnerStartsProgramsWithoutAShell) {
    test::LogCapture log;
    Device failing({}, {}, [](const std::string&, const std::vector<std::string>&) { return false; });
    EXPECT_FALSE(failing.OpenURL("https://example.org/"));
    EXPECT_EQ(log.Count("could not start xdg-open", LogLevel::Warning), 1);

    // The program ignores its arguments and succeeds. A shell would instead split the text at the
    // semicolon and run false last, which fails.
    EXPECT_TRUE(Device::SpawnProgram("true", {"https://example.org/;false"}));
    EXPECT_FALSE(Device::SpawnProgram("offshore-no-such-program", {}));
}

TEST(Device, LivesWithTheWorldAndQuitAsksTheWorldToQuit) {
    World world;
    world.AddSystem<Device>();
    Device* device = world.GetSystem<Device>();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(world.isQuitRequested());
    device->Quit(world);
    EXPECT_TRUE(world.isQuitRequested());
    // Casting the address makes a wrong backend type give null, which fails the check; a cast of
    // the reference would throw.
    EXPECT_NE(dynamic_cast<NullHaptics*>(&device->haptics()), nullptr);
}

TEST(Device, TheProductNameIsASetting) {
    EXPECT_EQ(Device().productName(), "Offshore");
    DeviceSettings settings;
    settings.productName = "Other";
    EXPECT_EQ(Device(settings).productName(), "Other");
}

}  // namespace
}  // namespace engine
