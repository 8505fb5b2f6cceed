#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class AssetRegistry;
class Component;
class ContentReport;
class GameObject;
class JsonPointer;
class Template;
class World;

/// Builds object trees from the authored object format (scenes and templates) in two passes:
/// first every object and component of the file and of the templates it instantiates, then
/// every field and override, so references may point anywhere in the file. The caller holds a
/// World::ConstructionScope around the builder, so Awake and OnEnable run once the whole tree
/// exists with its fields set.
class ObjectBuilder {
public:
    /// `assets` may be null: asset references and template instances then fail with errors.
    ObjectBuilder(World& world, const AssetRegistry* assets, ContentReport& report);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    /// A scene document {"objects": [...]}: each object becomes a root of the active scene.
    void AddScene(const nlohmann::json& document, const std::string& file);
    /// The template's root under parent (nullptr: a root of the active scene), or nullptr.
    GameObject* AddTemplate(const Template& source, GameObject* parent);
    /// The second pass: every field, then the overrides, in the order they were met.
    void Finish();
    /// Every component built so far that is still alive, with the file and JSON pointer of its entry.
    void ForEachBuilt(
        const std::function<void(Component&, const std::string& file, const std::string& path)>& visit) const;

    struct FileScope;

private:
    struct PendingFields;
    struct Built {
        Ref<Component> component;
        std::string file;
        std::string path;
    };

    GameObject* BuildNode(const nlohmann::json& node, JsonPointer& path, FileScope& scope, GameObject* parent,
                          int depth);
    GameObject* ExpandTemplate(const Template& source, GameObject* parent, const std::string& file,
                               const std::string& path, int depth, FileScope** inner);
    void ReadOverrides(const nlohmann::json& list, JsonPointer& path, FileScope& outer, FileScope& inner);
    void ReadComponents(const nlohmann::json& list, JsonPointer& path, FileScope& scope, GameObject& go);
    void ReadId(const nlohmann::json& node, const JsonPointer& path, FileScope& scope, Object& target);
    void ReadTransform(const nlohmann::json& node, JsonPointer& path, FileScope& scope, GameObject& go);
    FileScope& NewScope(std::string file, bool isTemplate);

    World& world;
    const AssetRegistry* registry;
    ContentReport& report;
    std::vector<std::unique_ptr<FileScope>> scopes;
    std::vector<PendingFields> pending;
    std::vector<Built> built;
    std::vector<std::string> templateChain;
};

}  // namespace engine
