/*
 * Turns the content folder into a running world or into a list of faults. At start-up the assets
 * are loaded and enabled first; then the scenes of the build list are parsed and stored as
 * builders that the world runs when a scene loads. Validation reads and builds through the same
 * helpers in a scratch world, then applies the content rules and discards the objects. One report
 * passes through the steps of a run, and start-up succeeds when its fault count has not grown. A
 * scene loaded later opens a report of its own.
 */
#include "engine/content/Content.h"

#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentRules.h"
#include "engine/content/ObjectBuilder.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Scene names become file names, so they stay plain: no folders, no leading dot.
bool IsPlainName(const std::string& name) {
    // The dot test also rejects "." and "..", while "Level.2" passes because a dot may stand later
    // in the name.
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        // The ranges are spelled out so the result does not depend on the locale. Slashes and
        // backslashes fall outside them, so a name cannot lead into another folder.
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
                  c == ' ' || c == '.';
        if (!ok) return false;
    }
    return true;
}

fs::path SceneFile(const fs::path& root, const std::string& name) { return root / "scenes" / (name + ".json"); }

/// Builds in a construction scope and destroys everything before the scope ends, so no
/// Awake, OnEnable or OnDestroy runs: validation executes no game code beyond Reflect and the
/// content rules, which check the built objects with their fields set. `claimsCount` is off for
/// templates built on their own, whose ids only matter per instance.
template <class F>
void BuildAndDiscard(World& world, const AssetRegistry& registry, ContentReport& report, const std::string& file,
                     std::map<std::string, std::string>& claims, bool claimsCount, F&& add) {
    World::ConstructionScope scope(world);
    try {
        ObjectBuilder builder(world, &registry, report);
        add(builder);
        builder.Finish();
        // Rules run after Finish, and each check takes the file and path handed over with the
        // component, so a fault points to where that component was authored.
        builder.ForEachBuilt([&](Component& c, const std::string& builtFile, const std::string& path) {
            ContentCheck check(report, builtFile, path, claims, claimsCount);
            ContentRules::Check(c, check);
        });
    } catch (const std::exception& e) {
        // An exception becomes one fault against the whole file, and control still reaches the
        // clean-up below.
        report.Error(file, "", Str("could not be built: ", e.what()));
    }
    // Also clears a half-built hierarchy after an exception, because the caller reuses this world
    // for the next file. The count is read again on every pass since each destruction shortens the
    // list.
    Scene& scene = world.activeScene();
    while (scene.rootCount() > 0) world.DestroyImmediate(scene.root(scene.rootCount() - 1));
}

}  // namespace

void RegisterContentTypes() {
    TypeRegistry& types = TypeRegistry::Global();
    types.Register<Transform>("engine.Transform");
    types.Register<Template>("engine.Template");
}

std::vector<std::string> ReadBuildList(const fs::path& contentRoot, ContentReport& report) {
    std::vector<std::string> names;
    fs::path file = contentRoot / "scenes" / "build.json";
    std::string display = ContentDisplayName(contentRoot, file);
    json doc;
    if (!ReadJsonFile(file, display, doc, report)) return names;
    if (!doc.is_object()) {
        report.Error(display, "", "expected an object {\"scenes\": [...]}");
        return names;
    }
    // An unknown key does not end the reading. A file that says "scene" instead of "scenes"
    // therefore gets two faults: the unknown key at /scene and the absent array at /scenes.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() != "scenes") report.Error(display, JsonPointer().With(it.key()), "unknown key");
    }
    auto list = doc.find("scenes");
    if (list == doc.end() || !list->is_array()) {
        report.Error(display, "/scenes", "expected an array of scene names");
        return names;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& n = (*list)[i];
        std::string path = "/scenes/" + std::to_string(i);
        // The type test must come first, since get_ref throws on a value that is not a string.
        if (!n.is_string() || !IsPlainName(n.get_ref<const std::string&>())) {
            report.Error(display, path, "expected a scene name (letters, digits, ' ', '_', '-', '.')");
            continue;
        }
        const std::string& name = n.get_ref<const std::string&>();
        bool duplicate = false;
        // The first mention keeps its place: ["A", "B", "A"] yields A, B and one fault at
        // /scenes/2.
        for (const std::string& other : names) duplicate = duplicate || other == name;
        if (duplicate) {
            report.Error(display, path, Str("scene '", name, "' is listed twice"));
            continue;
        }
        std::error_code ec;
        // A missing file is a fault, yet the name is still added so later scenes keep their index:
        // with A, B, C listed and B missing, C stays at 2.
        if (!fs::is_regular_file(SceneFile(contentRoot, name), ec)) {
            report.Error(display, path,
                         Str("no scene file ", ContentDisplayName(contentRoot, SceneFile(contentRoot, name))));
        }
        names.push_back(name);
    }
    return names;
}

bool RegisterScenes(World& world, const fs::path& contentRoot, ContentReport& report) {
    // The report may already hold faults from earlier steps, so only growth from this count makes
    // the result false.
    size_t before = report.errors().size();
    for (const std::string& name : ReadBuildList(contentRoot, report)) {
        fs::path file = SceneFile(contentRoot, name);
        std::string display = ContentDisplayName(contentRoot, file);
        auto doc = std::make_shared<json>();
        // Collects without logging, because whether these faults are new to the caller's report is
        // decided only after the read fails.
        ContentReport quiet(false);
        if (!ReadJsonFile(file, display, *doc, quiet)) {
            // A missing file is already reported against the build list.
            std::error_code ec;
            if (fs::exists(file, ec)) {
                for (const ContentError& e : quiet.errors()) report.Error(e.file, e.path, e.message);
            }
            world.RegisterScene(name, [display](World&) { Log::Error(Str(display, ": the scene could not be read")); });
            continue;
        }
        // The callback outlives this loop, so it shares ownership of the parsed document. Each
        // load builds from this copy in memory; later edits to the file have no effect until the
        // scenes are registered again.
        std::shared_ptr<const json> parsed = doc;
        world.RegisterScene(name, [parsed, display](World& w) {
            // Each load gets a fresh logging report, and the registry is looked up in the world
            // being loaded, at that moment.
            ContentReport sceneReport(true);
            ObjectBuilder builder(w, w.GetSystem<AssetRegistry>(), sceneReport);
            builder.AddScene(*parsed, display);
            builder.Finish();
        });
    }
    return report.errors().size() == before;
}

bool LoadContent(World& world, const fs::path& contentRoot, ContentReport& report) {
    size_t before = report.errors().size();
    AssetRegistry& registry = world.GetOrAddSystem<AssetRegistry>();
    registry.Load(contentRoot, report);
    // Enabling waits for Load to finish, so an OnEnable can follow references to assets that come
    // later in the load order.
    registry.EnableAll();
    // The result can be dropped: its faults land in the same report, which the comparison below
    // covers.
    RegisterScenes(world, contentRoot, report);
    return report.errors().size() == before;
}

ContentReport ValidateContent(const fs::path& contentRoot, ValidationCounts* counts) {
    ContentReport report(false);
    // Taken before the scratch world exists, so the caller's current world can be put back at the
    // end.
    World* previous = World::Current();
    {
        World scratch;
        AssetRegistry& registry = scratch.AddSystem<AssetRegistry>();
        registry.Load(contentRoot, report);
        // One record for the whole run, shared by assets and scenes, so a value claimed in one
        // scene file clashes with the same value in another.
        std::map<std::string, std::string> claims;
        for (size_t i = 0; i < registry.count(); ++i) {
            Asset& asset = registry.at(i);
            if (const AssetSource* source = registry.SourceOf(asset)) {
                ContentCheck check(report, source->file, source->path, claims, true);
                ContentRules::Check(asset, check);
            }
        }
        std::error_code ec;
        if (fs::is_directory(contentRoot, ec)) {
            // Only the faults are wanted here. The scenes to build come from the folder listing,
            // so a scene left out of the build list is validated too.
            ReadBuildList(contentRoot, report);
            fs::path scenes = contentRoot / "scenes";
            size_t sceneCount = 0;
            for (const fs::path& file : ListJsonFiles(scenes)) {
                if (file == scenes / "build.json") continue;
                std::string display = ContentDisplayName(contentRoot, file);
                json doc;
                // Counted before reading, so a malformed scene file is still part of the total.
                ++sceneCount;
                if (!ReadJsonFile(file, display, doc, report)) continue;
                BuildAndDiscard(scratch, registry, report, display, claims, true,
                                [&](ObjectBuilder& b) { b.AddScene(doc, display); });
            }
            std::vector<Template*> templates = registry.FindAll<Template>();
            for (Template* t : templates) {
                // Templates are also built on their own, so one that no scene uses is still
                // checked.
                BuildAndDiscard(scratch, registry, report, t->file(), claims, false,
                                [&](ObjectBuilder& b) { b.AddTemplate(*t, nullptr); });
            }
            if (counts) {
                counts->templates = templates.size();
                // The registry holds templates among its assets: 12 entries with 3 templates count
                // as 9 assets.
                counts->assets = registry.count() - templates.size();
                counts->scenes = sceneCount;
            }
        }
    }
    // The scratch world was destroyed at the end of the block above, so nothing of it is in use
    // when the earlier world becomes current again.
    if (previous) previous->MakeCurrent();
    return report;
}

fs::path DefaultContentDir() {
    std::error_code ec;
    // On Linux this link names the running executable, so the lookup does not depend on the
    // working directory. If it cannot be read, or no content folder lies beside the program, the
    // source tree path fixed at build time is used.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "content";
        if (fs::is_directory(beside, ec)) return beside;
    }
    return fs::path(OFFSHORE_SOURCE_DIR) / "content";
}

int RunValidateCommand(int argc, const char* const* argv, std::ostream& out) {
    fs::path root;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--validate") continue;
        // Needs a value after it: a trailing "--content" falls through to the usage text and
        // returns 2. When the option is repeated, the last folder wins.
        if (arg == "--content" && i + 1 < argc) {
            root = argv[++i];
            continue;
        }
        out << "usage: " << (argc > 0 ? argv[0] : "offshore") << " [--validate] [--content DIR]\n";
        return 2;
    }
    if (root.empty()) root = DefaultContentDir();
    ValidationCounts counts;
    ContentReport report = ValidateContent(root, &counts);
    for (const ContentError& e : report.errors()) out << e.ToString() << "\n";
    if (report.ok()) {
        out << "Content is clean: " << counts.assets << " assets, " << counts.templates << " templates, "
            << counts.scenes << " scenes in " << root.string() << "\n";
        return 0;
    }
    out << report.errors().size() << " fault(s) in " << root.string() << "\n";
    return 1;
}

}  // namespace engine
