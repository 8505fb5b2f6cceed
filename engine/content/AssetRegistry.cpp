/*
 * Owns the assets, finds them by unique name and loads them from a content folder. Load makes two
 * passes: the first creates and registers templates and assets, the second fills in the assets'
 * fields, so an asset may name one that comes later or in another file. Faulty content is reported
 * and skipped while the rest still loads. The asset list holds ownership and the order of adding,
 * which EnableAll follows and DisableAll reverses.
 */
#include "engine/content/AssetRegistry.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/content/AssetReferences.h"
#include "engine/content/ContentFiles.h"
#include "engine/content/ContentReport.h"
#include "engine/content/JsonFieldReader.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// Assets name other assets only; scene objects do not exist when assets load.
class AssetOnlyResolver final : public ReferenceResolver {
public:
    explicit AssetOnlyResolver(const AssetRegistry& r) : registry(r) {}
    bool Resolve(const std::string& text, const ReferenceRequest& request, Ref<Object>& out,
                 std::string& error) override {
        if (request.kind != ReferenceKind::Asset) {
            error = "an asset cannot reference scene objects";
            return false;
        }
        return ResolveAssetName(&registry, text, request, out, error);
    }
    bool ResolveTarget(const std::string&, std::string_view, Ref<Object>&, std::string& error) override {
        error = "an asset cannot reference scene objects; use \"asset\"";
        return false;
    }

private:
    const AssetRegistry& registry;
};

// An asset made in the first pass whose fields the second pass reads. The fields pointer leads
// into a parsed document that must stay alive until then; it is null when the entry has no
// "fields".
struct PendingAsset {
    Ref<Asset> asset;
    std::string file;
    std::string path;
    const json* fields;
};

// Runs one hook and logs what it throws, so a failing asset does not keep the others from being
// enabled or disabled.
template <class F>
void Guarded(const Asset& a, const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(Str("Exception in ", step, " of asset '", a.name(), "': ", e.what()));
    } catch (...) {
        Log::Error(Str("Exception in ", step, " of asset '", a.name(), "'"));
    }
}

}  // namespace

AssetRegistry::AssetRegistry() = default;

// The hooks run while all the assets still exist, since members are destroyed only after this
// body.
AssetRegistry::~AssetRegistry() { DisableAll(); }

// Takes ownership in every case: an asset that is refused is destroyed on return.
bool AssetRegistry::Add(std::unique_ptr<Asset> asset) {
    if (!asset) return false;
    if (asset->name().empty()) {
        Log::Error(Str("An asset of type ", asset->TypeName(), " has no name"));
        return false;
    }
    if (byName.find(asset->name()) != byName.end()) {
        Log::Error(Str("Asset name '", asset->name(), "' is taken"));
        return false;
    }
    Asset* a = asset.get();
    byName.emplace(a->name(), a);
    assets.push_back(std::move(asset));
    // The asset is already owned and can be found by name when its hook runs. The hook may add
    // more assets: growing the list moves the owning pointers, not the assets, so this pointer
    // stays valid.
    if (enabled) Guarded(*a, "OnEnable", [a] { a->OnEnable(); });
    return true;
}

const AssetSource* AssetRegistry::SourceOf(const Asset& asset) const {
    auto it = sources.find(asset.name());
    // The address is compared as well as the name, so an asset that merely shares a name with a
    // registered one gets no source. Assets added from code have none either, as only Load records
    // them.
    return it == sources.end() || Find(asset.name()) != &asset ? nullptr : &it->second;
}

Asset* AssetRegistry::Find(std::string_view name) const {
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

void AssetRegistry::EnableAll() {
    if (enabled) return;
    // Set before the loop, so that Add enables newcomers itself. The count is taken once for the
    // same reason: if the first of 3 assets adds a fourth, the loop still ends at index 2 and does
    // not enable it twice.
    enabled = true;
    // OnEnable may add assets; those enable inside Add.
    size_t n = assets.size();
    for (size_t i = 0; i < n; ++i) {
        Asset* a = assets[i].get();
        Guarded(*a, "OnEnable", [a] { a->OnEnable(); });
    }
}

void AssetRegistry::DisableAll() {
    if (!enabled) return;
    // Cleared before the hooks run, so an asset added by an OnDisable hook is not enabled.
    enabled = false;
    // Goes from the last asset to the first, so later assets are disabled before the earlier ones.
    // The test comes before the decrement takes effect in the body, which keeps the unsigned index
    // from wrapping and covers an empty list.
    for (size_t i = assets.size(); i-- > 0;) {
        Asset* a = assets[i].get();
        Guarded(*a, "OnDisable", [a] { a->OnDisable(); });
    }
}

// Call this before EnableAll. In a registry that is already enabled, Add runs OnEnable at once,
// which is before the second pass has read the asset's fields.
void AssetRegistry::Load(const fs::path& contentRoot, ContentReport& report) {
    std::error_code ec;
    std::string rootName = ContentDisplayName(contentRoot, contentRoot);
    if (!fs::is_directory(contentRoot, ec)) {
        report.Error(rootName, "", "missing content folder");
        return;
    }
    std::unordered_map<std::string, std::string> firstFile;
    // Tests a name before anything is made for it, so the report can point to the file that had it
    // first. A name that was registered before this load has no such file, and the message leaves
    // that part out.
    auto claim = [&](const std::string& name, const std::string& file, const std::string& path) {
        if (Find(name)) {
            auto it = firstFile.find(name);
            report.Error(file, path,
                         Str("duplicate asset name '", name, "'",
                             it != firstFile.end() ? " (first in " + it->second + ")" : ""));
            return false;
        }
        firstFile[name] = file;
        return true;
    };

    // Templates first: assets may name them, and their trees are only built when instantiated.
    // The folder is optional: content without templates is valid, and git keeps no empty folders.
    fs::path templates = contentRoot / "templates";
    for (const fs::path& file : ListJsonFiles(templates)) {
        std::string display = ContentDisplayName(contentRoot, file);
        json doc;
        if (!ReadJsonFile(file, display, doc, report)) continue;
        if (!doc.is_object()) {
            report.Error(display, "", "expected an object (the template's root)");
            continue;
        }
        // The name is the path below the templates folder without its extension, with forward
        // slashes on every platform: templates/a/b.json becomes "a/b". Files with the same name in
        // different folders therefore do not clash.
        std::string name = fs::relative(file, templates, ec).replace_extension().generic_string();
        if (!claim(name, display, "")) continue;
        auto t = std::make_unique<Template>(display, std::move(doc));
        t->SetName(name);
        if (Add(std::move(t))) sources[name] = {display, ""};
    }

    fs::path folder = contentRoot / "assets";
    // Unlike the templates folder, this one is required, but its absence is only reported.
    if (!fs::is_directory(folder, ec)) report.Error(ContentDisplayName(contentRoot, folder), "", "missing folder");
    // Each document has its own heap allocation, so its address holds when this vector grows. The
    // pending entries point into these documents until the second pass is over.
    std::vector<std::unique_ptr<json>> docs;
    std::vector<PendingAsset> pending;
    for (const fs::path& file : ListJsonFiles(folder)) {
        std::string display = ContentDisplayName(contentRoot, file);
        auto doc = std::make_unique<json>();
        if (!ReadJsonFile(file, display, *doc, report)) continue;
        if (!doc->is_object()) {
            report.Error(display, "", "expected an object {\"assets\": [...]}");
            continue;
        }
        // Unknown keys are reported, but the rest of the file is still read; the same goes for
        // unknown keys in an entry.
        for (auto it = doc->begin(); it != doc->end(); ++it) {
            if (it.key() != "assets") report.Error(display, JsonPointer().With(it.key()), "unknown key");
        }
        auto list = doc->find("assets");
        if (list == doc->end() || !list->is_array()) {
            report.Error(display, "/assets", "expected an array of assets");
            continue;
        }
        for (size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            // Error paths count from 0: a bad name in the third entry is reported at
            // /assets/2/name.
            std::string path = "/assets/" + std::to_string(i);
            if (!entry.is_object()) {
                report.Error(display, path, "expected an asset {\"name\", \"type\", \"fields\"}");
                continue;
            }
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                const std::string& k = it.key();
                if (k != "name" && k != "type" && k != "fields")
                    report.Error(display, path + JsonPointer().With(k), "unknown key");
            }
            auto name = entry.find("name");
            auto type = entry.find("type");
            auto fields = entry.find("fields");
            if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
                report.Error(display, path + "/name", "expected a non-empty asset name");
                continue;
            }
            if (type == entry.end() || !type->is_string()) {
                report.Error(display, path + "/type", "expected a type name");
                continue;
            }
            const TypeInfo* info = TypeRegistry::Global().Find(type->get_ref<const std::string&>());
            if (!info) {
                report.Error(display, path + "/type", Str("unknown type '", type->get_ref<const std::string&>(), "'"));
                continue;
            }
            // A registered type may lack a create function, so being an asset type is not enough.
            if (info->kind != TypeKind::Asset || !info->create) {
                report.Error(display, path + "/type",
                             Str("'", info->fullName, "' is not ",
                                 info->kind != TypeKind::Asset ? "an asset type" : "a type that can be made"));
                continue;
            }
            // A template takes its name and content from its own file, so an entry of this type is
            // refused although Template is an asset.
            if (info->type == std::type_index(typeid(Template))) {
                report.Error(display, path + "/type", "templates are files of content/templates/, not asset entries");
                continue;
            }
            if (fields != entry.end() && !fields->is_object()) {
                report.Error(display, path + "/fields", "expected an object of fields");
                continue;
            }
            const std::string& assetName = name->get_ref<const std::string&>();
            // Comes after the checks above, so a malformed entry is reported for its own mistake
            // and does not take the name from a later valid one.
            if (!claim(assetName, display, path + "/name")) continue;
            std::unique_ptr<Asset> owned = CreateInstance<Asset>(*info);
            if (!owned) continue;
            owned->SetName(assetName);
            // The reference is taken before ownership moves to Add, which leaves the local pointer
            // null.
            pending.push_back(
                {Ref<Asset>(owned.get()), display, path + "/fields", fields == entry.end() ? nullptr : &*fields});
            if (Add(std::move(owned))) sources[assetName] = {display, path};
        }
        docs.push_back(std::move(doc));
    }

    // All the names are registered by now, so references resolve in any order: entry 0 may name
    // entry 5, and two assets may name each other.
    AssetOnlyResolver resolver(*this);
    for (const PendingAsset& p : pending) {
        Asset* a = p.asset.Get();
        // An entry without fields keeps the values its type starts with.
        if (!a || !p.fields) continue;
        ReadFields(*a, *p.fields, p.file, p.path, resolver, report);
    }
}

}  // namespace engine
