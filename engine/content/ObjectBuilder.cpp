/*
 * Walks authored JSON and turns it into live objects, queuing the parts that may refer to
 * something not built yet. AddScene and AddTemplate both end in BuildNode, which recurses into
 * children and, through ExpandTemplate, into the templates a node names. Ids and roots are
 * gathered in one FileScope per scene or template instance, while component fields and overrides
 * go to `pending`. Finish then drains that queue, resolving each entry's references through a
 * ScopeResolver over its scope. The queue points into the JSON, so documents and templates must
 * stay alive and unchanged until Finish returns.
 */
#include "engine/content/ObjectBuilder.h"

#include <exception>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/content/AssetReferences.h"
#include "engine/content/AssetRegistry.h"
#include "engine/content/ContentReport.h"
#include "engine/content/JsonFieldReader.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using nlohmann::json;

namespace {
// Deep enough for any authored hierarchy; a guard against runaway nesting in bad files.
constexpr int MaxDepth = 64;

// Writes `out` after all three numbers have converted, so a bad array such as [1, "a", 3] leaves
// it as it was.
bool ReadVector3(const json& n, Vector3& out) {
    if (!n.is_array() || n.size() != 3) return false;
    float f[3];
    for (size_t i = 0; i < 3; ++i) {
        if (!JsonToFloat(n[i], f[i])) return false;
    }
    out = {f[0], f[1], f[2]};
    return true;
}

// `node` must be a JSON object, because key() throws on other kinds; callers test that first. An
// unknown key is reported but does not stop the node from being built.
template <size_t N>
void CheckKeys(const json& node, const char* const (&allowed)[N], const std::string& file, const JsonPointer& path,
               ContentReport& report) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) report.Error(file, path.With(it.key()), "unknown key");
    }
}

/// `isInstance`: a ReferenceTypeTest or a TypeInfo's test.
template <class Test>
Component* FirstComponent(GameObject& go, const Test& isInstance) {
    // The lowest index wins when several components match, and one that is no longer alive is
    // passed over.
    for (size_t i = 0; i < go.componentCount(); ++i) {
        Component& c = go.componentAt(i);
        if (c.IsAlive() && isInstance(c)) return &c;
    }
    return nullptr;
}

// "enemies/boss" gives "boss"; a name without a slash comes back whole.
std::string LastSegment(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// One naming space for "#id" and paths. Each template instance gets its own, so two instances of
// one template can both hold the id "door" without a duplicate error.
struct ObjectBuilder::FileScope {
    std::string file;
    bool isTemplate = false;
    std::vector<Ref<GameObject>> tops;
    std::unordered_map<std::string, Ref<Object>> ids;
};

// `scope` is where the fields were written: it supplies the file name for errors and the ids that
// references see. For an override that is the instantiating file, although `target` lies inside
// the template. `fields` is a pointer into the parsed document, not a copy.
struct ObjectBuilder::PendingFields {
    FileScope* scope;
    Ref<Object> target;
    const json* fields;
    std::string path;
};

namespace {

/// Reference text inside one file: "#id", a path of names (in a scene from a root, in a
/// template from the template's root, "." being the root itself), or an asset name.
class ScopeResolver final : public ReferenceResolver {
public:
    // Keeps references to the scope's lists, so the scope must outlive the resolver, and ids or
    // roots added later are seen too.
    ScopeResolver(const ObjectBuilder::FileScope& s, const AssetRegistry* r)
        : tops(s.tops), templateScope(s.isTemplate), ids(s.ids), registry(r) {}

    // Finds an object or component by id, or an object by path; each null return also sets
    // `error`. "#door" looks up "door", while a bare "#" looks up an empty id, which ReadId
    // refuses to register, and so fails.
    Object* Locate(const std::string& text, std::string& error) const {
        if (text.empty()) {
            error = "empty reference (write null for none)";
            return nullptr;
        }
        if (text[0] == '#') {
            auto it = ids.find(text.substr(1));
            // An id whose Ref yields null is reported in the same way as an id that was not
            // registered.
            Object* o = it == ids.end() ? nullptr : it->second.Get();
            if (!o) error = Str("no object or component with id '", text.substr(1), "'");
            return o;
        }
        GameObject* go = FindPath(text);
        if (!go) error = Str("no object at path '", text, "'");
        return go;
    }

    bool Resolve(const std::string& text, const ReferenceRequest& request, Ref<Object>& out,
                 std::string& error) override {
        // Asset names branch off before Locate, so a leading '#' or a slash in them is not taken
        // as an id or an object path.
        if (request.kind == ReferenceKind::Asset) return ResolveAssetName(registry, text, request, out, error);
        Object* o = Locate(text, error);
        if (!o) return false;
        auto* go = dynamic_cast<GameObject*>(o);
        if (request.kind == ReferenceKind::GameObject) {
            if (!go) {
                error = Str("'", text, "' is a component, not an object");
                return false;
            }
            out = Ref<Object>(go);
            return true;
        }
        // Built as a lambda so that the type name is looked up just when an error message needs
        // it.
        auto wanted = [&request] { return request.type ? DescribeType(*request.type) : std::string("component"); };
        if (go) {
            // A component field may name the object that carries the component, and the first
            // match is taken. With no type test there is nothing to choose by, so the author has
            // to point at the component itself.
            Component* c = request.isInstance ? FirstComponent(*go, request.isInstance) : nullptr;
            if (!c) {
                error = request.isInstance ? Str("object '", go->name(), "' has no ", wanted())
                                           : Str("name the component of '", go->name(), "' by its \"#id\"");
                return false;
            }
            out = Ref<Object>(c);
            return true;
        }
        // The text named a component directly. Without a type test any component is accepted here.
        if (request.isInstance && !request.isInstance(*o)) {
            error = Str("'", text, "' is a ", o->TypeName(), ", not a ", wanted());
            return false;
        }
        out = Ref<Object>(o);
        return true;
    }

    bool ResolveTarget(const std::string& text, std::string_view componentType, Ref<Object>& out,
                       std::string& error) override {
        Object* o = Locate(text, error);
        if (!o) return false;
        // With no type given, whatever Locate found is the result, object or component. With a
        // type, an object is replaced by its first component of that type, and a component has to
        // be of that type itself.
        if (!componentType.empty()) {
            const TypeInfo* info = TypeRegistry::Global().Find(componentType);
            if (!info || info->kind != TypeKind::Component) {
                error = Str("unknown component type '", componentType, "'");
                return false;
            }
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                o = FirstComponent(*go, info->isInstance);
                if (!o) {
                    error = Str("object '", go->name(), "' has no ", info->fullName);
                    return false;
                }
            } else if (!info->isInstance(*o)) {
                error = Str("'", text, "' is a ", o->TypeName(), ", not a ", info->fullName);
                return false;
            }
        }
        out = Ref<Object>(o);
        return true;
    }

    // In a template the path starts below the root, so the root's own name is not part of it. The
    // root enters `tops` once ExpandTemplate has built the whole tree; before that, every path in
    // the template fails.
    GameObject* FindPath(std::string_view path) const {
        if (templateScope) {
            GameObject* root = tops.empty() ? nullptr : tops.front().Get();
            if (!root) return nullptr;
            return path == "." ? root : root->FindChild(path);
        }
        // "Level/Door/Handle" splits into "Level", matched against the roots, and "Door/Handle",
        // searched below the match. Without a slash `rest` is empty and the root itself is the
        // answer.
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Roots may share a name: if the first "Level" has no such child, the search goes on to
        // the next root called "Level".
        for (const Ref<GameObject>& r : tops) {
            GameObject* top = r.Get();
            if (!top || top->name() != first) continue;
            if (rest.empty()) return top;
            if (GameObject* hit = top->FindChild(rest)) return hit;
        }
        return nullptr;
    }

private:
    const std::vector<Ref<GameObject>>& tops;
    bool templateScope;
    const std::unordered_map<std::string, Ref<Object>>& ids;
    const AssetRegistry* registry;
};

}  // namespace

ObjectBuilder::ObjectBuilder(World& w, const AssetRegistry* assets, ContentReport& r)
    : world(w), registry(assets), report(r) {}

ObjectBuilder::~ObjectBuilder() = default;

ObjectBuilder::FileScope& ObjectBuilder::NewScope(std::string file, bool isTemplate) {
    // Each scope is a separate heap allocation because nested templates add scopes while BuildNode
    // holds a reference to an outer one, and `pending` keeps pointers to them. Storing them by
    // value would leave those dangling when the vector grows.
    scopes.push_back(std::make_unique<FileScope>());
    scopes.back()->file = std::move(file);
    scopes.back()->isTemplate = isTemplate;
    return *scopes.back();
}

void ObjectBuilder::AddScene(const json& document, const std::string& file) {
    if (!document.is_object()) {
        report.Error(file, "", "expected an object {\"objects\": [...]}");
        return;
    }
    static const char* const allowed[] = {"objects"};
    CheckKeys(document, allowed, file, JsonPointer(), report);
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        report.Error(file, "/objects", "expected an array of objects");
        return;
    }
    FileScope& scope = NewScope(file, false);
    JsonPointer path;
    path.Push("objects");
    // An object that fails is left out of `tops` and the loop goes on, so one load reports the
    // errors of all objects. Each Push needs its Pop, or later errors would carry the wrong
    // pointer.
    for (size_t i = 0; i < objects->size(); ++i) {
        path.Push(i);
        if (GameObject* go = BuildNode((*objects)[i], path, scope, nullptr, 0)) scope.tops.emplace_back(go);
        path.Pop();
    }
}

// There is no instantiating node here, so errors name the template's own file with an empty path,
// and the inner scope is dropped because no overrides can follow.
GameObject* ObjectBuilder::AddTemplate(const Template& source, GameObject* parent) {
    FileScope* inner = nullptr;
    return ExpandTemplate(source, parent, source.file(), "", 0, &inner);
}

// `file` and `path` tell where the template was asked for and serve the cycle error; errors inside
// the template are reported against its own file. `inner` is written on success alone.
GameObject* ObjectBuilder::ExpandTemplate(const Template& source, GameObject* parent, const std::string& file,
                                          const std::string& path, int depth, FileScope** inner) {
    // `templateChain` holds the templates being expanded right now, outermost first. If A contains
    // B and B contains A, the error reads "A -> B -> A". Using one template twice side by side is
    // no cycle, since its name is popped after each expansion.
    for (const std::string& name : templateChain) {
        if (name != source.name()) continue;
        std::string chain;
        for (const std::string& n : templateChain) chain += n + " -> ";
        report.Error(file, path, Str("template cycle: ", chain, source.name()));
        return nullptr;
    }
    templateChain.push_back(source.name());
    FileScope& scope = NewScope(source.file(), true);
    JsonPointer rootPath;
    // The template's root counts as one level below the node that names it, so nesting through
    // templates uses up MaxDepth as well.
    GameObject* root = BuildNode(source.root(), rootPath, scope, parent, depth + 1);
    templateChain.pop_back();
    if (!root) return nullptr;
    // A root without a "name" key is called after the template. This runs before BuildNode applies
    // the instance node's keys, so a name given there still wins.
    if (!source.root().contains("name")) root->SetName(LastSegment(source.name()));
    scope.tops.emplace_back(root);
    *inner = &scope;
    return root;
}

// Returns null when the node cannot become an object at all: too deep, not an object, or a failed
// template. A bad value in a single key is reported and that key skipped. Keys are handled in the
// order below, whatever their order in the JSON.
GameObject* ObjectBuilder::BuildNode(const json& node, JsonPointer& path, FileScope& scope, GameObject* parent,
                                     int depth) {
    if (depth > MaxDepth) {
        report.Error(scope.file, path.str(), Str("objects nested deeper than ", MaxDepth, " levels"));
        return nullptr;
    }
    if (!node.is_object()) {
        report.Error(scope.file, path.str(), "expected an object");
        return nullptr;
    }
    static const char* const allowed[] = {"name",      "id",         "tag",      "layer",    "active",
                                          "transform", "components", "children", "template", "overrides"};
    CheckKeys(node, allowed, scope.file, path, report);

    GameObject* go = nullptr;
    FileScope* inner = nullptr;
    auto templateName = node.find("template");
    // An instance starts as the template's finished tree, and this node's other keys are applied
    // on top: name, tag, layer, active and transform replace values on its root, while components
    // and children are added to those it has.
    if (templateName != node.end()) {
        std::string at = path.With("template");
        if (!templateName->is_string()) {
            report.Error(scope.file, at, "expected a template name");
            return nullptr;
        }
        const std::string& name = templateName->get_ref<const std::string&>();
        const Template* source = registry ? registry->Find<Template>(name) : nullptr;
        if (!source) {
            report.Error(scope.file, at, Str("no template named '", name, "'"));
            return nullptr;
        }
        go = ExpandTemplate(*source, parent, scope.file, at, depth, &inner);
        if (!go) return nullptr;
    } else {
        go = &world.CreateGameObject("GameObject", parent);
    }

    if (auto it = node.find("name"); it != node.end()) {
        if (it->is_string()) {
            go->SetName(it->get<std::string>());
        } else {
            report.Error(scope.file, path.With("name"), "expected a string");
        }
    }
    if (auto it = node.find("tag"); it != node.end()) {
        if (it->is_string()) {
            go->SetTag(it->get<std::string>());
        } else {
            report.Error(scope.file, path.With("tag"), "expected a string");
        }
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // The range is tested as 64-bit before narrowing to int; 4294967296 narrowed first could
        // pass as layer 0. A value written as 3.0 is not a JSON integer and is refused.
        if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31) {
            go->SetLayer(it->get<int>());
        } else {
            report.Error(scope.file, path.With("layer"), "expected a layer from 0 to 31");
        }
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean()) {
            go->SetActive(it->get<bool>());
        } else {
            report.Error(scope.file, path.With("active"), "expected a bool");
        }
    }
    // The id goes into the scope of the file that wrote this node. A template's root can thus have
    // one id inside the template and another in the file that instantiates it.
    ReadId(node, path, scope, *go);
    if (auto it = node.find("transform"); it != node.end()) {
        path.Push("transform");
        ReadTransform(*it, path, scope, *go);
        path.Pop();
    }
    if (auto it = node.find("components"); it != node.end()) {
        path.Push("components");
        ReadComponents(*it, path, scope, *go);
        path.Pop();
    }
    if (auto it = node.find("children"); it != node.end()) {
        path.Push("children");
        if (!it->is_array()) {
            report.Error(scope.file, path.str(), "expected an array of objects");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                path.Push(i);
                // Children share this node's scope, so ids are unique across the whole file rather
                // than per level. A failed child is dropped without affecting its siblings or
                // parent.
                BuildNode((*it)[i], path, scope, go, depth + 1);
                path.Pop();
            }
        }
        path.Pop();
    }
    // Comes after the template has been expanded, so the template's own fields are already in
    // `pending` and the overrides queue up behind them. Finish works front to back, which is what
    // lets an override win.
    if (auto it = node.find("overrides"); it != node.end()) {
        path.Push("overrides");
        if (!inner) {
            report.Error(scope.file, path.str(), "overrides belong to a template instance");
        } else {
            ReadOverrides(*it, path, scope, *inner);
        }
        path.Pop();
    }
    return go;
}

void ObjectBuilder::ReadId(const json& node, const JsonPointer& path, FileScope& scope, Object& target) {
    auto it = node.find("id");
    if (it == node.end()) return;
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
        // On a duplicate the first holder keeps the id. The second object or component still
        // exists but cannot be reached by it.
        report.Error(scope.file, path.With("id"), "expected a non-empty id");
    } else if (!scope.ids.emplace(it->get<std::string>(), Ref<Object>(&target)).second) {
        report.Error(scope.file, path.With("id"), Str("duplicate id '", it->get_ref<const std::string&>(), "'"));
    }
}

// Applied at once rather than queued, since a transform holds no references. A missing or bad part
// is left alone: {"position": [0, 1, 0]} on a template instance moves the root and keeps the
// template's rotation and scale.
void ObjectBuilder::ReadTransform(const json& node, JsonPointer& path, FileScope& scope, GameObject& go) {
    if (!node.is_object()) {
        report.Error(scope.file, path.str(), "expected {\"position\", \"rotation\", \"scale\"}");
        return;
    }
    static const char* const allowed[] = {"position", "rotation", "scale"};
    CheckKeys(node, allowed, scope.file, path, report);
    Transform& t = go.transform();
    Vector3 v;
    if (auto it = node.find("position"); it != node.end()) {
        if (ReadVector3(*it, v)) {
            t.SetLocalPosition(v);
        } else {
            report.Error(scope.file, path.With("position"), "expected an array of 3 numbers");
        }
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        if (ReadVector3(*it, v)) {
            t.SetLocalEulerAngles(v);
        } else {
            report.Error(scope.file, path.With("rotation"), "expected an array of 3 numbers (Euler degrees)");
        }
    }
    if (auto it = node.find("scale"); it != node.end()) {
        if (ReadVector3(*it, v)) {
            t.SetLocalScale(v);
        } else {
            report.Error(scope.file, path.With("scale"), "expected an array of 3 numbers");
        }
    }
}

void ObjectBuilder::ReadComponents(const json& list, JsonPointer& path, FileScope& scope, GameObject& go) {
    if (!list.is_array()) {
        report.Error(scope.file, path.str(), "expected an array of components");
        return;
    }
    static const char* const allowed[] = {"type", "id", "enabled", "fields"};
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        path.Push(i);
        if (!entry.is_object()) {
            report.Error(scope.file, path.str(), "expected a component {\"type\", \"fields\"}");
            path.Pop();
            continue;
        }
        CheckKeys(entry, allowed, scope.file, path, report);
        auto type = entry.find("type");
        // `info` doubles as the verdict on the type: each failing branch leaves it null or resets
        // it, and the entry is skipped further down, after "fields" has been checked too.
        // Transform has its own branch so that the author is told which key to use.
        const TypeInfo* info = nullptr;
        if (type == entry.end() || !type->is_string()) {
            report.Error(scope.file, path.With("type"), "expected a type name");
        } else if (!(info = TypeRegistry::Global().Find(type->get_ref<const std::string&>()))) {
            report.Error(scope.file, path.With("type"),
                         Str("unknown type '", type->get_ref<const std::string&>(), "'"));
        } else if (info->type == std::type_index(typeid(Transform))) {
            report.Error(scope.file, path.With("type"), "the transform is set by the object's \"transform\" key");
            info = nullptr;
        } else if (info->kind != TypeKind::Component || !info->create) {
            report.Error(
                scope.file, path.With("type"),
                Str("'", info->fullName, "' is not ",
                    info->kind != TypeKind::Component ? "a component type" : "a component type that can be made"));
            info = nullptr;
        }
        auto fields = entry.find("fields");
        if (fields != entry.end() && !fields->is_object()) {
            report.Error(scope.file, path.With("fields"), "expected an object of fields");
            // Fields of the wrong kind count as absent after the error, so the component is still
            // made and keeps its defaults.
            fields = entry.end();
        }
        if (!info) {
            path.Pop();
            continue;
        }
        std::unique_ptr<Component> made = CreateInstance<Component>(*info);
        if (!made) {
            path.Pop();
            continue;
        }
        // Ownership passes to the object here; the pointer kept is for the steps that follow.
        Component* component = &go.AttachComponent(std::move(made));
        built.push_back({Ref<Component>(component), scope.file, path.str()});
        if (auto it = entry.find("enabled"); it != entry.end()) {
            if (it->is_boolean()) {
                component->SetEnabled(it->get<bool>());
            } else {
                report.Error(scope.file, path.With("enabled"), "expected a bool");
            }
        }
        // Components and objects register in the same map, so a component may not reuse the id of
        // an object in its file.
        ReadId(entry, path, scope, *component);
        if (fields != entry.end()) pending.push_back({&scope, Ref<Object>(component), &*fields, path.With("fields")});
        path.Pop();
    }
}

// Works across two scopes: the target is looked up in `inner`, while errors and the references
// inside "fields" belong to `outer`. An override value "#lamp" therefore means the lamp of the
// instantiating file, not one in the template.
void ObjectBuilder::ReadOverrides(const json& list, JsonPointer& path, FileScope& outer, FileScope& inner) {
    if (!list.is_array()) {
        report.Error(outer.file, path.str(), "expected an array of overrides");
        return;
    }
    static const char* const allowed[] = {"target", "type", "fields"};
    ScopeResolver innerResolver(inner, registry);
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        path.Push(i);
        if (!entry.is_object()) {
            report.Error(outer.file, path.str(), "expected an override {\"target\", \"type\", \"fields\"}");
            path.Pop();
            continue;
        }
        CheckKeys(entry, allowed, outer.file, path, report);
        auto target = entry.find("target");
        auto type = entry.find("type");
        auto fields = entry.find("fields");
        std::string error;
        Ref<Object> resolved;
        bool good = true;
        if (target == entry.end() || !target->is_string()) {
            report.Error(outer.file, path.With("target"), "expected \"#id\" or a path inside the template");
            good = false;
        } else if (type != entry.end() && !type->is_string()) {
            report.Error(outer.file, path.With("type"), "expected a component type name");
            good = false;
        } else if (type == entry.end()) {
            // Without a "type" the target must lead straight to a component, which an "#id" can
            // do; a path, "." included, yields an object and is refused.
            Object* o = innerResolver.Locate(target->get<std::string>(), error);
            if (!o) {
                report.Error(outer.file, path.With("target"), error);
                good = false;
            } else if (dynamic_cast<GameObject*>(o)) {
                report.Error(outer.file, path.With("target"),
                             "the target is an object; name the component with \"type\"");
                good = false;
            } else {
                resolved = Ref<Object>(o);
            }
        } else if (!innerResolver.ResolveTarget(target->get<std::string>(), type->get<std::string>(), resolved,
                                                error)) {
            report.Error(outer.file, path.With("target"), error);
            good = false;
        }
        // Checked apart from the target so that both mistakes in one entry are reported together.
        if (fields == entry.end() || !fields->is_object()) {
            report.Error(outer.file, path.With("fields"), "expected an object of fields");
            good = false;
        }
        if (good) pending.push_back({&outer, resolved, &*fields, path.With("fields")});
        path.Pop();
    }
}

void ObjectBuilder::ForEachBuilt(
    const std::function<void(Component&, const std::string& file, const std::string& path)>& visit) const {
    // Visits in the order of attachment, so a template's components come before those its instance
    // node adds.
    for (const Built& b : built) {
        if (Component* c = b.component.Get()) visit(*c, b.file, b.path);
    }
}

void ObjectBuilder::Finish() {
    std::vector<PendingFields> work;
    // Emptying `pending` first means a second call does not read the same fields again.
    work.swap(pending);
    for (const PendingFields& p : work) {
        Object* target = p.target.Get();
        // The target is held by Ref and may be gone by now; its fields are then skipped without an
        // error.
        if (!target) continue;
        // The scope can differ from entry to entry, so each gets its own resolver. With "speed": 3
        // in the template and "speed": 5 in an override, both entries are read in turn and the
        // component ends with 5.
        ScopeResolver resolver(*p.scope, registry);
        ReadFields(*target, *p.fields, p.scope->file, p.path, resolver, report);
    }
}

}  // namespace engine
