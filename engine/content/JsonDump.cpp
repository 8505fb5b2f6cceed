/*
 * Turns live objects into JSON by passing a writer to each object's own Reflect, which calls back
 * with names and values. The writer keeps a stack of open JSON containers: values go into the top
 * one, Begin calls push a new one and End calls pop it. DumpObject adds the state kept outside the
 * component fields and recurses into the children. References become text through DumpReference
 * and are not followed, so objects that refer to each other cannot cause endless recursion.
 */
#include "engine/content/JsonDump.h"

#include <cmath>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"

namespace engine {

using nlohmann::json;

namespace {

/// Euler angles come back from quaternions with float noise; a dump that tests compare
/// wants 90, not 89.99998.
double Tidy(float v) {
    // Keeps three decimals: 89.99998 becomes 90 and 0.12345 becomes 0.123.
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // Negative zero compares equal to zero, so this turns it into plain 0; otherwise a dump could
    // show -0.0 where a test expects 0.0.
    return r == 0.0 ? 0.0 : r;
}

// Not rounded, unlike angles. JSON numbers are doubles, so 0.1f shows up as 0.10000000149011612.
json Vec(Vector3 v) { return json::array({v.x, v.y, v.z}); }
json Euler(Quaternion q) {
    Vector3 e = q.eulerAngles();
    return json::array({Tidy(e.x), Tidy(e.y), Tidy(e.z)});
}

// The key carries the kind, so an int 1 and a float 1 stay distinct: {"int": 1} against {"float":
// 1.0}. An argument holding none of these kinds gives null.
json DumpArgument(const MethodArg& arg) {
    if (auto* b = std::get_if<bool>(&arg)) return {{"bool", *b}};
    if (auto* i = std::get_if<int>(&arg)) return {{"int", *i}};
    if (auto* f = std::get_if<float>(&arg)) return {{"float", *f}};
    if (auto* s = std::get_if<std::string>(&arg)) return {{"string", *s}};
    if (auto* r = std::get_if<Ref<Object>>(&arg)) return {{"object", DumpReference(*r)}};
    return nullptr;
}

// Fields arrive as mutable references because Reflector also serves readers; this class only reads
// them.
class DumpWriter final : public Reflector {
public:
    explicit DumpWriter(json& root) { stack.push_back(&root); }

    void Field(std::string_view name, bool& v) override { Put(name, v); }
    void Field(std::string_view name, int& v) override { Put(name, v); }
    void Field(std::string_view name, int64_t& v) override { Put(name, v); }
    void Field(std::string_view name, float& v) override { Put(name, v); }
    void Field(std::string_view name, double& v) override { Put(name, v); }
    void Field(std::string_view name, std::string& v) override { Put(name, v); }
    void Field(std::string_view name, Vector2& v) override { Put(name, json::array({v.x, v.y})); }
    void Field(std::string_view name, Vector3& v) override { Put(name, Vec(v)); }
    void Field(std::string_view name, Vector4& v) override { Put(name, json::array({v.x, v.y, v.z, v.w})); }
    void Field(std::string_view name, Vector2Int& v) override { Put(name, json::array({v.x, v.y})); }
    void Field(std::string_view name, Vector3Int& v) override { Put(name, json::array({v.x, v.y, v.z})); }
    void Field(std::string_view name, Quaternion& v) override { Put(name, Euler(v)); }
    void Field(std::string_view name, Color& v) override { Put(name, json::array({v.r, v.g, v.b, v.a})); }
    void Field(std::string_view name, ActionList& v) override {
        json list = json::array();
        for (const ActionBinding& b : v.bindings) {
            json entry = {{"target", DumpReference(b.target)}, {"method", b.method}};
            // The key is left out when there is no argument, so a missing argument differs from an
            // object argument that is null.
            if (b.hasArgument) entry["argument"] = DumpArgument(b.argument);
            list.push_back(std::move(entry));
        }
        Put(name, std::move(list));
    }
    void ReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind, const std::type_info&) override {
        Put(name, DumpReference(v));
    }
    void EnumField(std::string_view name, int64_t& v, const EnumInfo& info) override {
        const std::string* n = info.NameOf(v);
        // A value without a name is written as its number, so nothing is lost.
        Put(name, n ? json(*n) : json(v));
    }
    // Returning the current size makes the caller visit the elements that exist. Their values
    // reach Put while the array is on top and are appended in order.
    size_t BeginList(std::string_view name, size_t currentSize) override {
        stack.push_back(&Put(name, json::array()));
        return currentSize;
    }
    void EndList() override { stack.pop_back(); }
    bool BeginRecord(std::string_view name) override {
        stack.push_back(&Put(name, json::object()));
        return true;
    }
    void EndRecord() override { stack.pop_back(); }

    using Reflector::Field;

private:
    // Stores a value in the innermost open container and returns where it now lives, which is what
    // the Begin calls push. In an array the name is ignored; in an object a repeated name
    // overwrites the earlier value.
    json& Put(std::string_view name, json value) {
        json& top = *stack.back();
        if (top.is_array()) {
            top.push_back(std::move(value));
            return top.back();
        }
        json& slot = top[std::string(name)];
        slot = std::move(value);
        return slot;
    }

    // Points into the JSON tree itself. Appending to an array can move its elements, so a parent
    // must not be written to while one of its children is open; Put keeps to this by using the top
    // entry alone.
    std::vector<json*> stack;
};

}  // namespace

// A component of type Engine on the object at Ship/Hull gives "Ship/Hull:Engine". An empty
// reference gives null.
json DumpReference(const Ref<Object>& reference) {
    Object* o = reference.Get();
    if (!o) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->Path();
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject().Path() + ":" + c->TypeName();
    if (auto* a = dynamic_cast<Asset*>(o)) return a->name();
    return o->TypeName();
}

json DumpFields(Object& object) {
    // Must start as an object and not as null, since Put looks at the container's type, and it
    // must outlive the writer, which keeps its address.
    json fields = json::object();
    DumpWriter writer(fields);
    object.Reflect(writer);
    return fields;
}

json DumpObject(GameObject& object) {
    Transform& t = object.transform();
    json out = {{"name", object.name()},
                {"tag", object.tag()},
                {"layer", object.layer()},
                {"active", object.activeSelf()},
                {"transform",
                 {{"position", Vec(t.localPosition())},
                  {"rotation", Euler(t.localRotation())},
                  {"scale", Vec(t.localScale())}}}};
    json components = json::array();
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component& c = object.componentAt(i);
        // The transform is among the components but was already written above under its own key.
        if (&c == &t || !c.IsAlive()) continue;
        components.push_back({{"type", c.TypeName()}, {"enabled", c.enabled()}, {"fields", DumpFields(c)}});
    }
    out["components"] = std::move(components);
    json children = json::array();
    for (size_t i = 0; i < object.childCount(); ++i) {
        // Recurses depth first and leaves out destroyed children. An object without children still
        // gets an empty array, so the key is present in every dump.
        if (object.child(i).IsAlive()) children.push_back(DumpObject(object.child(i)));
    }
    out["children"] = std::move(children);
    return out;
}

}  // namespace engine
