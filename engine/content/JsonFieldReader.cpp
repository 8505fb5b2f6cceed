/*
 * Fills an object's fields from JSON while the object's Reflect asks for them by name. A stack of
 * frames follows the nesting of records, lists and elements, and each lookup goes through Take on
 * the top frame, which also notes the keys asked for; keys left over when a frame closes are
 * reported as unknown. A missing key leaves its field as it was, and a bad value is reported with
 * file and path while reading goes on. References and action targets are handed to the
 * ReferenceResolver. Finish has to follow Reflect, because it is what checks the outermost object
 * for unknown keys.
 */
#include "engine/content/JsonFieldReader.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

using nlohmann::json;

// Unregistered types still get a readable name for messages, taken from the language's own type
// information.
std::string DescribeType(const std::type_info& type) {
    if (const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type))) return info->fullName;
    return DemangledName(type.name());
}

// Writes out only on success, so a caller can pass a field directly and keep its old value on
// failure.
bool JsonToFloat(const json& n, float& out) {
    if (!n.is_number()) return false;
    double d = n.get<double>();
    // Out of float range the conversion is undefined; such a value is a fault, not infinity.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    // In range but possibly rounded: 16777217 becomes 16777216.
    out = static_cast<float>(d);
    return true;
}

void ReadFields(Object& target, const json& fields, std::string_view file, const std::string& path,
                ReferenceResolver& resolver, ContentReport& report) {
    // An exception from Reflect or the resolver becomes one report entry instead of ending the
    // whole load. Finish is then skipped, so a half-read object does not also list its unread keys
    // as unknown. Fields read before the exception keep their new values.
    try {
        JsonFieldReader reader(fields, file, path, resolver, report);
        target.Reflect(reader);
        reader.Finish();
    } catch (const std::exception& e) {
        report.Error(file, path, Str("reading the fields of ", target.TypeName(), " failed: ", e.what()));
    }
}

namespace {

bool ReadInt64(const json& n, int64_t& out) {
    // Has to be tested first, because is_number_integer is also true for unsigned numbers.
    // 9223372036854775808 is one above the int64_t maximum and is refused here; read as signed it
    // would turn negative.
    if (n.is_number_unsigned()) {
        uint64_t u = n.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (n.is_number_integer()) {
        out = n.get<int64_t>();
        return true;
    }
    // Numbers written with a fraction or exponent are floats to the parser, so 1.0 is refused as
    // an integer.
    return false;
}

// Reads at 64 bits first so that the range can be checked before narrowing: 2147483648 is refused
// instead of wrapping to a negative int.
bool ReadInt32(const json& n, int& out) {
    int64_t v = 0;
    if (!ReadInt64(n, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadFloat(const json& n, float& out) { return JsonToFloat(n, out); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each pair of hex digits becomes one channel from 0 to 1. "#FF8000" has 7 characters, so the loop
// runs three times and gives 1, 128 / 255 (about 0.502) and 0, with alpha left at 1. Nine
// characters give a fourth round for alpha. On failure out is not touched.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]);
        int lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

// The phrases are worded to fit the message "takes ..., not ..." in ReadBinding.
const char* ArgKindName(MethodArgKind kind) {
    switch (kind) {
        case MethodArgKind::None:
            return "no argument";
        case MethodArgKind::Bool:
            return "a bool";
        case MethodArgKind::Int:
            return "an int";
        case MethodArgKind::Float:
            return "a float";
        case MethodArgKind::String:
            return "a string";
        case MethodArgKind::Object:
            return "an object";
    }
    return "?";
}

MethodArgKind KindOfArg(const MethodArg& arg) {
    if (std::holds_alternative<bool>(arg)) return MethodArgKind::Bool;
    if (std::holds_alternative<int>(arg)) return MethodArgKind::Int;
    if (std::holds_alternative<float>(arg)) return MethodArgKind::Float;
    if (std::holds_alternative<std::string>(arg)) return MethodArgKind::String;
    if (std::holds_alternative<Ref<Object>>(arg)) return MethodArgKind::Object;
    return MethodArgKind::None;
}

// Only the widening from int to float is accepted. The binding keeps its int; nothing is converted
// here.
bool ArgumentFits(MethodArgKind wanted, MethodArgKind given) {
    return wanted == given || (wanted == MethodArgKind::Float && given == MethodArgKind::Int);
}

std::string DescribeTarget(const Object& o) {
    if (auto* go = dynamic_cast<const GameObject*>(&o)) return Str("object '", go->name(), "'");
    if (auto* c = dynamic_cast<const Component*>(&o)) return Str(c->TypeName(), " on '", c->gameObject().name(), "'");
    if (auto* a = dynamic_cast<const Asset*>(&o)) return Str("asset '", a->name(), "'");
    return o.TypeName();
}

}  // namespace

JsonFieldReader::JsonFieldReader(const json& fields, std::string_view file, std::string path,
                                 ReferenceResolver& referenceResolver, ContentReport& contentReport)
    : fileName(file), resolver(referenceResolver), report(contentReport) {
    // A root that is not an object becomes a Skip frame, where each lookup finds nothing. The
    // caller gets one error instead of one for every field. The path has been moved into the
    // frame, so the message reads it from there.
    frames.push_back({fields.is_object() ? FrameKind::Object : FrameKind::Skip, &fields, std::move(path), {}});
    if (!fields.is_object()) report.Error(fileName, frames.back().path, "expected an object of fields");
}

JsonFieldReader::~JsonFieldReader() = default;

void JsonFieldReader::Finish() {
    while (frames.size() > 1) PopFrame();
    if (!frames.empty()) CheckUnknownKeys(frames.front());
}

// Finds the JSON value for a field, or null when there is none, which callers treat as "keep the
// current value". Inside a list element the field has an empty name and the element itself is the
// value; inside an object the name is a key. A List frame yields nothing, since its elements must
// first be opened with BeginElement.
const json* JsonFieldReader::Take(std::string_view name) {
    Frame& f = frames.back();
    switch (f.kind) {
        case FrameKind::Element:
            return name.empty() ? f.node : nullptr;
        case FrameKind::Object: {
            if (name.empty()) return nullptr;
            auto it = f.node->find(name);
            if (it == f.node->end()) return nullptr;
            // Noted before the caller checks the type, so a field with a wrong value is reported
            // once and not also as unknown. The key's address is stored; it stays valid because
            // the JSON is not changed while reading.
            f.visited.push_back(&it.key());
            return &*it;
        }
        case FrameKind::List:
        case FrameKind::Skip:
            return nullptr;
    }
    return nullptr;
}

// An empty name stands for the value of the current frame itself, as with a list element.
std::string JsonFieldReader::PathOf(std::string_view name) const {
    std::string p = frames.back().path;
    if (!name.empty()) AppendPointerKey(p, name);
    return p;
}

void JsonFieldReader::Fail(std::string_view name, std::string_view message) {
    report.Error(fileName, PathOf(name), message);
}

void JsonFieldReader::CheckUnknownKeys(const Frame& frame) {
    // Only objects have keys to check. Equal counts mean that all keys were asked for, provided no
    // key was taken twice.
    if (frame.kind != FrameKind::Object || frame.visited.size() == frame.node->size()) return;
    for (auto it = frame.node->begin(); it != frame.node->end(); ++it) {
        bool known = false;
        for (const std::string* k : frame.visited) {
            // Comparing addresses is enough, as both sides point to keys of the same JSON object.
            if (k == &it.key()) {
                known = true;
                break;
            }
        }
        if (!known) {
            std::string p = frame.path;
            AppendPointerKey(p, it.key());
            report.Error(fileName, p, "unknown field");
        }
    }
}

void JsonFieldReader::PopFrame() {
    // The root frame stays, so the stack is never emptied here and frames.back() remains valid
    // even after a surplus End call.
    if (frames.size() <= 1) return;
    CheckUnknownKeys(frames.back());
    frames.pop_back();
}

void JsonFieldReader::Field(std::string_view name, bool& v) {
    const json* n = Take(name);
    if (!n) return;
    // No conversion takes place: 0, 1 and "true" are refused.
    if (n->is_boolean()) {
        v = n->get<bool>();
    } else {
        Fail(name, "expected a bool");
    }
}

void JsonFieldReader::Field(std::string_view name, int& v) {
    const json* n = Take(name);
    // ReadInt32 writes v only on success, so a refused value leaves the field as it was.
    if (n && !ReadInt32(*n, v)) Fail(name, "expected a 32-bit integer");
}

void JsonFieldReader::Field(std::string_view name, int64_t& v) {
    const json* n = Take(name);
    if (n && !ReadInt64(*n, v)) Fail(name, "expected an integer");
}

void JsonFieldReader::Field(std::string_view name, float& v) {
    const json* n = Take(name);
    if (n && !ReadFloat(*n, v)) Fail(name, "expected a number");
}

void JsonFieldReader::Field(std::string_view name, double& v) {
    const json* n = Take(name);
    if (!n) return;
    if (n->is_number()) {
        v = n->get<double>();
    } else {
        Fail(name, "expected a number");
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& v) {
    const json* n = Take(name);
    if (!n) return;
    if (n->is_string()) {
        v = n->get<std::string>();
    } else {
        Fail(name, "expected a string");
    }
}

// Reads exactly count numbers, all or nothing. They are collected in tmp first, so with [1, 2,
// "x"] for a Vector3 the third one fails and the vector keeps all its old values. Returns false
// for a missing key too, but without an error.
template <class T>
bool JsonFieldReader::ReadArray(std::string_view name, T* out, size_t count) {
    const json* n = Take(name);
    if (!n) return false;
    T tmp[4] = {};
    // The limit of 4 protects tmp, and the size check comes before the loop indexes into the
    // array.
    bool good = n->is_array() && n->size() == count && count <= 4;
    for (size_t i = 0; good && i < count; ++i) {
        if constexpr (std::is_same_v<T, float>) {
            good = ReadFloat((*n)[i], tmp[i]);
        } else {
            good = ReadInt32((*n)[i], tmp[i]);
        }
    }
    if (!good) {
        Fail(name, Str("expected an array of ", count, std::is_same_v<T, float> ? " numbers" : " integers"));
        return false;
    }
    for (size_t i = 0; i < count; ++i) out[i] = tmp[i];
    return true;
}

void JsonFieldReader::Field(std::string_view name, Vector2& v) {
    // Can stay uninitialised, because it is read only when ReadArray has filled it.
    float f[2];
    if (ReadArray(name, f, 2)) v = {f[0], f[1]};
}

void JsonFieldReader::Field(std::string_view name, Vector3& v) {
    float f[3];
    if (ReadArray(name, f, 3)) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Field(std::string_view name, Vector4& v) {
    float f[4];
    if (ReadArray(name, f, 4)) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Field(std::string_view name, Vector2Int& v) {
    int i[2];
    if (ReadArray(name, i, 2)) v = {i[0], i[1]};
}

void JsonFieldReader::Field(std::string_view name, Vector3Int& v) {
    int i[3];
    if (ReadArray(name, i, 3)) v = {i[0], i[1], i[2]};
}

void JsonFieldReader::Field(std::string_view name, Quaternion& v) {
    // A rotation is authored as three Euler angles, the same form that DumpWriter writes, and not
    // as four quaternion components.
    float f[3];
    if (ReadArray(name, f, 3)) v = Quaternion::Euler(f[0], f[1], f[2]);
}

void JsonFieldReader::Field(std::string_view name, Color& v) {
    const json* n = Take(name);
    if (!n) return;
    // The string form goes through ParseHexColor, which yields channels from 0 to 1. The array
    // form takes its numbers as they are, so values above 1 are possible there.
    if (n->is_string()) {
        if (!ParseHexColor(n->get_ref<const std::string&>(), v))
            Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    // Alpha starts at 1 and keeps that value when only three numbers are given.
    float f[4] = {0, 0, 0, 1};
    bool good = n->is_array() && (n->size() == 3 || n->size() == 4);
    for (size_t i = 0; good && i < n->size(); ++i) good = ReadFloat((*n)[i], f[i]);
    if (!good) {
        Fail(name, "expected a colour: [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"");
        return;
    }
    v = Color(f[0], f[1], f[2], f[3]);
}

void JsonFieldReader::ReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind,
                                     const std::type_info& type) {
    TypedReferenceField(name, v, kind, type, nullptr);
}

void JsonFieldReader::TypedReferenceField(std::string_view name, Ref<Object>& v, ReferenceKind kind,
                                          const std::type_info& type, ReferenceTypeTest isInstance) {
    const json* n = Take(name);
    if (!n) return;
    // An explicit null clears the reference, whereas a missing key keeps the one the object
    // already has.
    if (n->is_null()) {
        v.Reset();
        return;
    }
    if (!n->is_string()) {
        Fail(name,
             kind == ReferenceKind::Asset ? "expected an asset name or null" : "expected \"#id\", a path or null");
        return;
    }
    ReferenceRequest request{kind, &type, isInstance};
    std::string error;
    // The resolver writes to a local, so v changes only after success.
    Ref<Object> out;
    if (resolver.Resolve(n->get_ref<const std::string&>(), request, out, error)) {
        v = out;
    } else {
        Fail(name, error);
    }
}

void JsonFieldReader::EnumField(std::string_view name, int64_t& v, const EnumInfo& info) {
    const json* n = Take(name);
    if (!n) return;
    if (n->is_string()) {
        if (!info.ValueOf(n->get_ref<const std::string&>(), v)) {
            Fail(name, Str("'", n->get_ref<const std::string&>(), "' is not a value of ", info.typeName));
        }
        return;
    }
    int64_t number = 0;
    if (!ReadInt64(*n, number)) {
        Fail(name, Str("expected a value name or number of ", info.typeName));
        return;
    }
    // A number must belong to a named value, unless the enum lists no values at all; then any
    // integer is accepted.
    if (!info.values.empty() && !info.NameOf(number)) {
        Fail(name, Str(number, " is not a value of ", info.typeName));
        return;
    }
    v = number;
}

void JsonFieldReader::Field(std::string_view name, ActionList& v) {
    const json* n = Take(name);
    if (!n) return;
    if (!n->is_array()) {
        Fail(name, "expected an array of actions");
        return;
    }
    std::string base = PathOf(name);
    // A present array replaces the existing bindings instead of adding to them, and an empty array
    // clears them. An entry that fails is left out while the others are still read, so positions
    // in the list can differ from those in the JSON.
    v.bindings.clear();
    for (size_t i = 0; i < n->size(); ++i) ReadBinding((*n)[i], base + "/" + std::to_string(i), v);
}

// Reads one action and checks it against its target, so that a wrong method or argument shows up
// at load time. The binding is put together locally and appended at the end; each error on the way
// returns before that, apart from unknown keys, which are reported without dropping the action.
void JsonFieldReader::ReadBinding(const json& entry, const std::string& path, ActionList& list) {
    // An empty key makes the error point at the action as a whole.
    auto fail = [&](std::string_view key, std::string_view message) {
        std::string p = path;
        if (!key.empty()) AppendPointerKey(p, key);
        report.Error(fileName, p, message);
    };
    if (!entry.is_object()) {
        fail("", "expected an action {\"target\", \"method\", \"argument\"}");
        return;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        const std::string& k = it.key();
        if (k != "target" && k != "asset" && k != "component" && k != "method" && k != "argument")
            fail(k, "unknown key");
    }
    auto method = entry.find("method");
    if (method == entry.end() || !method->is_string() || method->get_ref<const std::string&>().empty()) {
        fail("method", "expected a method name");
        return;
    }
    auto target = entry.find("target");
    auto asset = entry.find("asset");
    auto component = entry.find("component");
    std::string componentType;
    if (component != entry.end()) {
        if (!component->is_string()) {
            fail("component", "expected a component type name");
            return;
        }
        componentType = component->get<std::string>();
    }
    ActionBinding binding;
    binding.method = method->get<std::string>();
    std::string error;
    // The two tests are equal when both keys are missing or both are present, so this one
    // comparison refuses either case.
    if ((target == entry.end()) == (asset == entry.end())) {
        fail("", "an action needs either \"target\" or \"asset\"");
        return;
    }
    if (target != entry.end()) {
        if (!target->is_string()) {
            fail("target", "expected \"#id\" or a path");
            return;
        }
        // Without a "component" key the type name passed on is empty.
        if (!resolver.ResolveTarget(target->get<std::string>(), componentType, binding.target, error)) {
            fail("target", error);
            return;
        }
    } else {
        if (!asset->is_string()) {
            fail("asset", "expected an asset name");
            return;
        }
        if (!resolver.Resolve(asset->get<std::string>(), {ReferenceKind::Asset, nullptr, nullptr}, binding.target,
                              error)) {
            fail("asset", error);
            return;
        }
    }

    auto argument = entry.find("argument");
    if (argument != entry.end()) {
        std::string argPath = path + "/argument";
        // The single key names the kind and its value is the argument, as in {"int": 5}. With two
        // keys the kind would be ambiguous.
        if (!argument->is_object() || argument->size() != 1) {
            report.Error(fileName, argPath,
                         "expected one of {\"bool\": }, {\"int\": }, {\"float\": }, {\"string\": }, {\"object\": }, "
                         "{\"asset\": }");
            return;
        }
        const std::string& kind = argument->begin().key();
        const json& value = argument->begin().value();
        std::string valuePath = argPath;
        AppendPointerKey(valuePath, kind);
        bool good = true;
        if (kind == "bool") {
            good = value.is_boolean();
            if (good) binding.argument = value.get<bool>();
        } else if (kind == "int") {
            int i = 0;
            good = ReadInt32(value, i);
            // The variable's type picks the variant alternative that KindOfArg reads back later.
            if (good) binding.argument = i;
        } else if (kind == "float") {
            float f = 0;
            good = ReadFloat(value, f);
            if (good) binding.argument = f;
        } else if (kind == "string") {
            good = value.is_string();
            if (good) binding.argument = value.get<std::string>();
        } else if (kind == "object" || kind == "asset") {
            Ref<Object> r;
            if (value.is_null()) {
                // Null is a real argument here: the variant holds an empty reference, hasArgument
                // becomes true below, and the kind is Object.
                binding.argument = r;
            } else if (!value.is_string()) {
                good = false;
            } else {
                bool resolved = kind == "object" ? resolver.ResolveTarget(value.get<std::string>(), "", r, error)
                                                 : resolver.Resolve(value.get<std::string>(),
                                                                    {ReferenceKind::Asset, nullptr, nullptr}, r, error);
                if (!resolved) {
                    // Returns with the resolver's own message, which tells more than the general
                    // one below.
                    report.Error(fileName, valuePath, error);
                    return;
                }
                binding.argument = r;
            }
        } else {
            report.Error(fileName, valuePath, "unknown argument kind");
            return;
        }
        if (!good) {
            report.Error(fileName, valuePath, Str("expected a value of kind ", kind));
            return;
        }
        binding.hasArgument = true;
    }

    // With an empty target there is no type to look the method up on, so the binding is kept
    // unchecked.
    Object* t = binding.target.Get();
    if (!t) {
        list.bindings.push_back(std::move(binding));
        return;
    }
    MethodArgKind given = binding.hasArgument ? KindOfArg(binding.argument) : MethodArgKind::None;
    if (auto* go = dynamic_cast<GameObject*>(t)) {
        // SetActive belongs to the object itself, so it is matched by name and not searched for
        // among the components. Its argument may be left out, but if present it must be a bool.
        if (binding.method == "SetActive") {
            if (binding.hasArgument && given != MethodArgKind::Bool) {
                fail("argument", "SetActive takes a bool");
                return;
            }
        } else {
            // Any other method on an object has to come from one of its components and take no
            // argument. One match is enough.
            bool found = false;
            for (size_t i = 0; i < go->componentCount() && !found; ++i) {
                const MethodInfo* m = TypeRegistry::Global().FindMethod(go->componentAt(i), binding.method);
                found = m && m->argKind == MethodArgKind::None;
            }
            if (!found) {
                fail("method", Str("no component of ", DescribeTarget(*go), " has a method '", binding.method,
                                   "' without argument"));
                return;
            }
        }
    } else {
        const MethodInfo* m = TypeRegistry::Global().FindMethod(*t, binding.method);
        if (!m) {
            fail("method", Str(DescribeTarget(*t), " has no method '", binding.method, "'"));
            return;
        }
        // Kinds are compared only when an argument was given. A method that takes a float accepts
        // {"int": 2}, while one that takes an int refuses {"float": 2} with "takes an int, not a
        // float".
        if (binding.hasArgument && !ArgumentFits(m->argKind, given)) {
            fail("argument",
                 Str("method '", binding.method, "' takes ", ArgKindName(m->argKind), ", not ", ArgKindName(given)));
            return;
        }
    }
    list.bindings.push_back(std::move(binding));
}

// Returns the size the list should have: the JSON array's length, or the current size when the key
// is missing or not an array, so existing elements are kept.
size_t JsonFieldReader::BeginList(std::string_view name, size_t currentSize) {
    const json* n = Take(name);
    if (n && !n->is_array()) {
        Fail(name, "expected an array");
        n = nullptr;
    }
    if (!n) {
        // A frame is pushed in this case too, because EndList pops one regardless. PathOf is
        // evaluated before the push, while the parent is still on top.
        frames.push_back({FrameKind::Skip, nullptr, PathOf(name), {}});
        return currentSize;
    }
    frames.push_back({FrameKind::List, n, PathOf(name), {}});
    return n->size();
}

void JsonFieldReader::BeginElement(size_t index) {
    const Frame& list = frames.back();
    // Covers elements of a skipped list and indexes past the end of the array. The Skip frame
    // leaves the element's fields alone and keeps EndElement balanced.
    if (list.kind != FrameKind::List || index >= list.node->size()) {
        frames.push_back({FrameKind::Skip, nullptr, list.path, {}});
        return;
    }
    // The reference to the list frame may dangle once the vector grows, so it is used only to
    // build the new frame and not after the push.
    frames.push_back({FrameKind::Element, &(*list.node)[index], list.path + "/" + std::to_string(index), {}});
}

void JsonFieldReader::EndElement() { PopFrame(); }
void JsonFieldReader::EndList() { PopFrame(); }

// When this returns false no frame has been pushed, unlike in BeginList, so EndRecord must be
// called only after true; otherwise it would close the enclosing frame. For a record inside a list
// the name is empty and Take returns the element itself.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    const json* n = Take(name);
    if (!n) return false;
    if (!n->is_object()) {
        Fail(name, "expected an object");
        return false;
    }
    frames.push_back({FrameKind::Object, n, PathOf(name), {}});
    return true;
}

void JsonFieldReader::EndRecord() { PopFrame(); }

}  // namespace engine
