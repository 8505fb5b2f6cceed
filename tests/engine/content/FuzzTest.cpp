/*
 * Feeds damaged copies of the fixture's JSON through the content pipeline and checks that loading
 * survives them and that cut-off scene and asset files are reported. Each test reads one fixture
 * file, derives spoiled variants from it and runs them one after another through parsing and
 * building, or through a whole registry load from disk. The scene and template tests share the
 * fixture's world and its loaded assets, so whatever a variant builds is destroyed before the next
 * one starts. Most damaged copies may load or fail; only strict prefixes of the text have a
 * required outcome.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "engine/content/AssetRegistry.h"
#include "engine/content/Content.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Template.h"
#include "engine/core/World.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/TestLog.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Truncated copies at evenly spaced lengths, then copies with a few bytes replaced, removed
/// or repeated; the same seed every run, so a failure reproduces.
std::vector<std::string> Spoiled(const std::string& text, int truncations, int mutations) {
    std::vector<std::string> out;
    // A text shorter than the requested number of truncations would give a step of 0 and an
    // endless loop, so the step is at least 1. A 1000-character text with 200 truncations is cut
    // every 5 characters, starting with the empty string.
    size_t step = std::max<size_t>(1, text.size() / truncations);
    for (size_t n = 0; n < text.size(); n += step) out.push_back(text.substr(0, n));
    std::mt19937 rng(12345);
    const std::string alphabet = "{}[]\":,.-#/0123456789aeltrunx \\";
    for (int i = 0; i < mutations; ++i) {
        std::string s = text;
        int edits = 1 + static_cast<int>(rng() % 3);
        // An erase can leave the string empty, and the modulo by its size below would then divide
        // by zero, so the remaining edits are skipped.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            size_t at = rng() % s.size();
            switch (rng() % 3) {
                case 0:
                    s[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    s.erase(at, 1 + rng() % 8);
                    break;
                default:
                    // substr and erase both clamp to the end of the string, so only the start
                    // position has to be in range.
                    s.insert(at, s.substr(at, 1 + rng() % 16));
                    break;
            }
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Length up to and including the last character that is not whitespace. For "{}" plus a newline it
// is 2: a copy cut there is still complete JSON, so callers demand a fault only below this length.
size_t MeaningfulLength(const std::string& text) {
    size_t end = text.find_last_not_of(" \n\r\t");
    return end == std::string::npos ? 0 : end + 1;
}

void BuildAndClear(World& world, const AssetRegistry& assets, ContentReport& report,
                   const std::function<void(ObjectBuilder&)>& add) {
    {
        // The block ends the construction scope before the roots are destroyed.
        World::ConstructionScope scope(world);
        ObjectBuilder builder(world, &assets, report);
        add(builder);
        builder.Finish();
    }
    Scene& scene = world.activeScene();
    while (scene.rootCount() > 0) world.DestroyImmediate(scene.root(scene.rootCount() - 1));
}

class ContentFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContentTestTypes();
        ContentReport report(false);
        assets = &world.AddSystem<AssetRegistry>();
        assets->Load(FixtureContentDir(), report);
        ASSERT_TRUE(report.ok());
    }

    LogCapture log;
    World world;
    AssetRegistry* assets = nullptr;
};

TEST_F(ContentFuzz, SpoiledScenesReportFaultsAndNeverCrash) {
    std::string text = ReadText(fs::path(FixtureContentDir()) / "scenes/Main.json");
    size_t meaningful = MeaningfulLength(text);
    int faulty = 0;
    for (const std::string& spoiled : Spoiled(text, 200, 400)) {
        ContentReport report(false);
        nlohmann::json doc;
        if (ParseJsonText(spoiled, "Main.json", doc, report)) {
            BuildAndClear(world, *assets, report, [&](ObjectBuilder& b) { b.AddScene(doc, "Main.json"); });
        }
        // Mutated copies can also be short, so the prefix comparison picks out the real
        // truncations.
        if (spoiled.size() < meaningful && spoiled == text.substr(0, spoiled.size())) {
            EXPECT_FALSE(report.ok()) << "a truncated scene must not load silently: " << spoiled.size();
        }
        faulty += report.ok() ? 0 : 1;
        world.Step(0.02);
    }
    EXPECT_GT(faulty, 200);
}

TEST_F(ContentFuzz, SpoiledTemplatesNeverCrash) {
    std::string text = ReadText(fs::path(FixtureContentDir()) / "templates/Buoy.json");
    for (const std::string& spoiled : Spoiled(text, 100, 300)) {
        ContentReport report(false);
        nlohmann::json doc;
        // Text that no longer parses has nothing to build; the report is not checked, since
        // surviving is the whole requirement here.
        if (!ParseJsonText(spoiled, "Fuzz.json", doc, report)) continue;
        Template t("Fuzz.json", doc);
        t.SetName("Fuzz");
        BuildAndClear(world, *assets, report, [&](ObjectBuilder& b) { b.AddTemplate(t, nullptr); });
    }
}

TEST_F(ContentFuzz, SpoiledAssetFilesReportFaultsAndNeverCrash) {
    std::string text = ReadText(fs::path(FixtureContentDir()) / "assets/settings.json");
    size_t meaningful = MeaningfulLength(text);
    fs::path root = fs::path(::testing::TempDir()) / "offshore_fuzz_assets" / "content";
    fs::remove_all(root.parent_path());
    fs::create_directories(root / "assets");
    fs::create_directories(root / "templates");
    for (const std::string& spoiled : Spoiled(text, 100, 200)) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        std::ofstream(root / "assets/settings.json", std::ios::trunc) << spoiled;
        ContentReport report(false);
        AssetRegistry registry;
        registry.Load(root, report);
        registry.EnableAll();
        if (spoiled.size() < meaningful && spoiled == text.substr(0, spoiled.size())) {
            EXPECT_FALSE(report.ok()) << spoiled.size();
            EXPECT_EQ(registry.count(), 0u) << "a malformed file loads nothing";
        }
    }
    fs::remove_all(root.parent_path());
}

}  // namespace
}  // namespace engine::test
