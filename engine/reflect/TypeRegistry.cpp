/*
 * Keeps the table of reflected types, and finds and calls methods by name. Add stores a TypeInfo
 * once and indexes it by full name, short name and C++ type for the Find overloads. Method tables
 * are built on demand: the first MethodsOf call for a dynamic type runs that object's Reflect with
 * a MethodCollector, and later calls read the cache. InvokeMethod looks a method up there and
 * checks the argument's kind before calling it.
 */
#include "engine/reflect/TypeRegistry.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeNames.h"

namespace engine {
namespace {

/// Visits an instance only for its Method entries.
class MethodCollector final : public Reflector {
public:
    explicit MethodCollector(std::vector<MethodInfo>& out) : methods(out) {}
    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, double&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Vector4&) override {}
    void Field(std::string_view, Vector2Int&) override {}
    void Field(std::string_view, Vector3Int&) override {}
    void Field(std::string_view, Quaternion&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, ActionList&) override {}
    void ReferenceField(std::string_view, Ref<Object>&, ReferenceKind, const std::type_info&) override {}
    void EnumField(std::string_view, int64_t&, const EnumInfo&) override {}
    // Reports zero entries whatever size is passed in, as BeginRecord turns records down, because
    // only method entries matter here.
    size_t BeginList(std::string_view, size_t) override { return 0; }
    bool BeginRecord(std::string_view) override { return false; }
    bool WantsMethods() const override { return true; }
    void AddMethod(MethodInfo info) override {
        // A derived type's method of the same name wins over the base's (it registers later).
        for (auto& m : methods) {
            if (m.name == info.name) {
                // Replacing in place keeps one entry per name, so FindMethod can stop at its first
                // match.
                m = std::move(info);
                return;
            }
        }
        methods.push_back(std::move(info));
    }

private:
    std::vector<MethodInfo>& methods;
};

// An int passes for Float, but a float does not pass for Int. An empty argument passes for Object,
// and None accepts whatever is given.
bool ArgFits(MethodArgKind kind, const MethodArg& arg) {
    switch (kind) {
        case MethodArgKind::None: return true;
        case MethodArgKind::Bool: return std::holds_alternative<bool>(arg);
        case MethodArgKind::Int: return std::holds_alternative<int>(arg);
        case MethodArgKind::Float: return std::holds_alternative<float>(arg) || std::holds_alternative<int>(arg);
        case MethodArgKind::String: return std::holds_alternative<std::string>(arg);
        case MethodArgKind::Object:
            return std::holds_alternative<Ref<Object>>(arg) || std::holds_alternative<std::monostate>(arg);
    }
    return false;
}

std::string Describe(const Object& o) {
    if (auto* c = dynamic_cast<const Component*>(&o)) return Str(c->TypeName(), " on '", c->gameObject().name(), "'");
    if (auto* g = dynamic_cast<const GameObject*>(&o)) return Str("'", g->name(), "'");
    if (auto* a = dynamic_cast<const Asset*>(&o)) return Str("asset '", a->name(), "'");
    return o.TypeName();
}

}  // namespace

TypeRegistry& TypeRegistry::Global() {
    // Built on first use, so registrations that run during static initialization find it ready
    // whatever order the source files are initialized in.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    // Registering a type again returns the first entry and drops the new info, even when the name
    // differs.
    if (auto it = byType.find(info.type); it != byType.end()) return *it->second;
    if (auto it = byName.find(info.fullName); it != byName.end()) {
        Log::Error(Str("Type name '", info.fullName, "' is registered twice for different types"));
        // The first type keeps the name. The second is not stored, so looking it up by type_index
        // gives nullptr.
        return *it->second;
    }
    // Cuts at the last '.' or ':', so "game.ui.Button" and "game::ui::Button" both get the short
    // name "Button". A name with neither is its own short name.
    size_t dot = info.fullName.find_last_of(".:");
    info.shortName = dot == std::string::npos ? info.fullName : info.fullName.substr(dot + 1);
    // The indexes hold raw pointers to this heap object. When the types vector grows it moves the
    // owners and not the TypeInfo, so those pointers stay valid.
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    const TypeInfo* ptr = owned.get();
    types.push_back(std::move(owned));
    byName[ptr->fullName] = ptr;
    byShortName[ptr->shortName].push_back(ptr);
    byType[ptr->type] = ptr;
    SetRegisteredTypeName(ptr->type, ptr->fullName);
    return *ptr;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    if (auto it = byName.find(std::string(name)); it != byName.end()) return it->second;
    // A short name shared by several types matches none of them, so the result cannot depend on
    // registration order.
    if (auto it = byShortName.find(std::string(name)); it != byShortName.end() && it->second.size() == 1) {
        return it->second.front();
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(types.size());
    for (auto& t : types) out.push_back(t.get());
    return out;
}

const std::vector<MethodInfo>& TypeRegistry::MethodsOf(const Object& object) {
    std::type_index type(typeid(object));
    auto it = methodCache.find(type);
    // The first instance seen decides the table for its whole type, so Reflect has to declare the
    // same methods on every instance.
    if (it != methodCache.end()) return it->second;
    std::vector<MethodInfo> methods;
    MethodCollector collector(methods);
    // The collector writes nothing, so visiting the live instance is safe.
    const_cast<Object&>(object).Reflect(collector);
    // An unordered_map does not move its values when it rehashes, so this reference, and the
    // pointers FindMethod takes from it, outlast the caching of other types.
    return methodCache.emplace(type, std::move(methods)).first->second;
}

const MethodInfo* TypeRegistry::FindMethod(const Object& object, std::string_view name) {
    for (const MethodInfo& m : MethodsOf(object)) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

bool InvokeMethod(Object& target, std::string_view method, const MethodArg& arg) {
    const MethodInfo* info = TypeRegistry::Global().FindMethod(target, method);
    if (!info) {
        Log::Warning(Str("No method '", method, "' on ", Describe(target)));
        return false;
    }
    if (!ArgFits(info->argKind, arg)) {
        Log::Warning(Str("Method '", method, "' on ", Describe(target), " does not take that argument"));
        return false;
    }
    // Leave the method's own exceptions to the caller's dispatch guard, which names the step.
    info->invoke(target, arg);
    return true;
}

}  // namespace engine
