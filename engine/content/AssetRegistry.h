#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class ContentReport;

/// Where a loaded asset was authored.
struct AssetSource {
    std::string file;
    std::string path;
};

/// The world's data assets (settings records, channels, variables, templates) by unique name,
/// in load order. Loading resolves references in two passes, so assets may name each other in
/// any order; EnableAll runs every OnEnable in load order, and the registry disables them all in
/// reverse order when it goes (after the world's objects) or on DisableAll.
class AssetRegistry final : public WorldSystem {
public:
    AssetRegistry();
    ~AssetRegistry() override;

    /// Loads content/templates/ and content/assets/ below `contentRoot` (each folder's .json files
    /// sorted by path, entries in file order). Faults go to the report; an entry that has one is
    /// still loaded when it can be, with the faulty field left at its default.
    void Load(const std::filesystem::path& contentRoot, ContentReport& report);

    /// Takes the asset under its name; false (and logged) when the name is empty or taken.
    /// Enabled at once when the registry already is.
    bool Add(std::unique_ptr<Asset> asset);

    Asset* Find(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    template <class T>
    std::vector<T*> FindAll() const;

    /// Nullptr for assets added by code.
    const AssetSource* SourceOf(const Asset& asset) const;

    size_t count() const { return assets.size(); }
    Asset& at(size_t index) const { return *assets[index]; }

    void EnableAll();
    void DisableAll();
    bool isEnabled() const { return enabled; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    std::vector<std::unique_ptr<Asset>> assets;
    std::unordered_map<std::string, Asset*, NameHash, std::equal_to<>> byName;
    std::unordered_map<std::string, AssetSource> sources;
    bool enabled = false;
};

template <class T>
std::vector<T*> AssetRegistry::FindAll() const {
    std::vector<T*> out;
    for (const auto& a : assets) {
        if (auto* t = dynamic_cast<T*>(a.get())) out.push_back(t);
    }
    return out;
}

}  // namespace engine
