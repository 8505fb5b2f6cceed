/*
 * Copies an object's fields by visiting its field list twice. The first visit, on the source,
 * records the values in order; the second, on the target, takes them back in the same order, so
 * position and type link a value to its field and names play no part. References are redirected on
 * the second visit, when the map from originals to copies is consulted. The recorded values and
 * the map must stay alive until that visit ends.
 */
#include "engine/content/FieldCopy.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reflect/ActionList.h"
#include "engine/reflect/Reflector.h"

namespace engine {
namespace {

using CopyValue = std::variant<bool, int, int64_t, float, double, std::string, Vector2, Vector3, Vector4, Vector2Int,
                               Vector3Int, Quaternion, Color, std::vector<ActionBinding>, Ref<Object>, size_t>;

/// Records the source's fields in visiting order.
class Capture final : public Reflector {
public:
    // One flat sequence: a list of three floats takes four entries, its size and then the three
    // values.
    std::vector<CopyValue> values;

    void Field(std::string_view, bool& v) override { values.emplace_back(v); }
    void Field(std::string_view, int& v) override { values.emplace_back(v); }
    void Field(std::string_view, int64_t& v) override { values.emplace_back(v); }
    void Field(std::string_view, float& v) override { values.emplace_back(v); }
    void Field(std::string_view, double& v) override { values.emplace_back(v); }
    void Field(std::string_view, std::string& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector2& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector3& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector4& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector2Int& v) override { values.emplace_back(v); }
    void Field(std::string_view, Vector3Int& v) override { values.emplace_back(v); }
    void Field(std::string_view, Quaternion& v) override { values.emplace_back(v); }
    void Field(std::string_view, Color& v) override { values.emplace_back(v); }
    // Takes the bindings alone, since the rest of an action list is not part of the recording.
    void Field(std::string_view, ActionList& v) override { values.emplace_back(v.bindings); }
    void ReferenceField(std::string_view, Ref<Object>& v, ReferenceKind, const std::type_info&) override {
        values.emplace_back(v);
    }
    // An enum is recorded as int64_t, the same type as a plain 64-bit integer field, so the replay
    // cannot tell those two apart.
    void EnumField(std::string_view, int64_t& v, const EnumInfo&) override { values.emplace_back(v); }
    size_t BeginList(std::string_view, size_t currentSize) override {
        // The size is stored as size_t, a type no field overload here uses, so a list start that
        // meets a field value stops the replay.
        values.emplace_back(currentSize);
        return currentSize;
    }
    // Records leave no entry of their own; their fields simply follow in the sequence.
    bool BeginRecord(std::string_view) override { return true; }

    using Reflector::Field;
};

/// Replays the recorded values into the copy in the same order. The copy has the same type,
/// so its Reflect visits the same fields; a mismatch (a Reflect that lists fields by state the
/// copy does not share) stops the replay rather than write a value into the wrong field.
class Apply final : public Reflector {
public:
    Apply(const std::vector<CopyValue>& recorded, const CopyMap& copies) : values(recorded), remap(copies) {}

    bool IsWriting() const override { return true; }
    void Field(std::string_view, bool& v) override { Next(v); }
    void Field(std::string_view, int& v) override { Next(v); }
    void Field(std::string_view, int64_t& v) override { Next(v); }
    void Field(std::string_view, float& v) override { Next(v); }
    void Field(std::string_view, double& v) override { Next(v); }
    void Field(std::string_view, std::string& v) override { Next(v); }
    void Field(std::string_view, Vector2& v) override { Next(v); }
    void Field(std::string_view, Vector3& v) override { Next(v); }
    void Field(std::string_view, Vector4& v) override { Next(v); }
    void Field(std::string_view, Vector2Int& v) override { Next(v); }
    void Field(std::string_view, Vector3Int& v) override { Next(v); }
    void Field(std::string_view, Quaternion& v) override { Next(v); }
    void Field(std::string_view, Color& v) override { Next(v); }
    // Bindings are read into a local list and redirected before they replace the target's, so a
    // failed read leaves the target's bindings as they were.
    void Field(std::string_view, ActionList& v) override {
        std::vector<ActionBinding> bindings;
        if (!Next(bindings)) return;
        for (ActionBinding& b : bindings) {
            b.target = Remap(b.target);
            // The argument of a binding can itself be a reference. It needs the same redirection
            // as the target, or the copy's action would pass an object of the original hierarchy.
            if (auto* r = std::get_if<Ref<Object>>(&b.argument)) *r = Remap(*r);
        }
        v.bindings = std::move(bindings);
    }
    void ReferenceField(std::string_view, Ref<Object>& v, ReferenceKind, const std::type_info&) override {
        Ref<Object> r;
        if (Next(r)) v = Remap(r);
    }
    void EnumField(std::string_view, int64_t& v, const EnumInfo&) override { Next(v); }
    size_t BeginList(std::string_view, size_t currentSize) override {
        // Starts from the target's own size, which is returned unchanged when the replay has
        // stopped. Otherwise the recorded size is returned: a source list of 3 gives 3 even if the
        // target's list was empty.
        size_t n = currentSize;
        Next(n);
        return n;
    }
    bool BeginRecord(std::string_view) override { return !failed; }

    // Once set it stays set, so no later field is written. Fields written before the mismatch keep
    // their new values.
    bool failed = false;

    using Reflector::Field;

private:
    template <class T>
    bool Next(T& out) {
        if (failed) return false;
        // Tests the end of the record and the stored type before reading. If an int is next but
        // the target asks for a float, nothing is written and the cursor stays put.
        if (cursor >= values.size() || !std::holds_alternative<T>(values[cursor])) {
            failed = true;
            return false;
        }
        out = std::get<T>(values[cursor++]);
        return true;
    }

    // If the map sends A to A2, a reference to A becomes one to A2, while a reference to an object
    // outside the map is returned as it is. A reference that resolves to null is also passed
    // through without a lookup.
    Ref<Object> Remap(const Ref<Object>& r) const {
        Object* o = r.Get();
        if (!o) return r;
        auto it = remap.find(o);
        return it == remap.end() ? r : Ref<Object>(it->second);
    }

    const std::vector<CopyValue>& values;
    const CopyMap& remap;
    size_t cursor = 0;
};

}  // namespace

void CopyFields(Object& source, Object& target, const CopyMap& remap) {
    Capture capture;
    source.Reflect(capture);
    Apply apply(capture.values, remap);
    target.Reflect(apply);
    // The message is logged once per object, after the visit, and the target is left with the
    // fields copied so far.
    if (apply.failed)
        Log::Error(Str("Copying the fields of ", source.TypeName(), " stopped: its field list changed while copying"));
}

}  // namespace engine
