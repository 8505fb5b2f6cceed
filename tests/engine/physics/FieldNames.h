/*
 * Collects the names of the fields an object reflects, so that tests can compare them with an
 * expected list. Of passes a temporary reflector to the object's Reflect, each overload records
 * the name it is given, and the finished map is returned. The values are not changed, although the
 * overloads receive them by mutable reference.
 */
#pragma once

#include <map>
#include <string>

#include "engine/reflect/Reflector.h"

namespace engine::test {

/// Lists the authored fields an object reflects; enum fields keep their value's name (or
/// its number when it has none).
class FieldNames final : public Reflector {
public:
    // Keyed by field name; the value stays empty except for enum fields.
    std::map<std::string, std::string> fields;

    static std::map<std::string, std::string> Of(Object& object) {
        FieldNames names;
        object.Reflect(names);
        return names.fields;
    }

    void Field(std::string_view n, bool&) override { Note(n); }
    void Field(std::string_view n, int&) override { Note(n); }
    void Field(std::string_view n, int64_t&) override { Note(n); }
    void Field(std::string_view n, float&) override { Note(n); }
    void Field(std::string_view n, double&) override { Note(n); }
    void Field(std::string_view n, std::string&) override { Note(n); }
    void Field(std::string_view n, Vector2&) override { Note(n); }
    void Field(std::string_view n, Vector3&) override { Note(n); }
    void Field(std::string_view n, Vector4&) override { Note(n); }
    void Field(std::string_view n, Vector2Int&) override { Note(n); }
    void Field(std::string_view n, Vector3Int&) override { Note(n); }
    void Field(std::string_view n, Quaternion&) override { Note(n); }
    void Field(std::string_view n, Color&) override { Note(n); }
    void Field(std::string_view n, ActionList&) override { Note(n); }
    void ReferenceField(std::string_view n, Ref<Object>&, ReferenceKind, const std::type_info&) override { Note(n); }
    void EnumField(std::string_view n, int64_t& v, const EnumInfo& info) override {
        // NameOf gives null when the value has no name of its own, as with a combination of flags,
        // and the number is written instead.
        const std::string* name = info.NameOf(v);
        fields[std::string(n)] = name ? *name : std::to_string(v);
    }
    // Only the list's own name is noted, and zero is returned whatever size was passed in.
    size_t BeginList(std::string_view n, size_t) override {
        Note(n);
        return 0;
    }
    bool BeginRecord(std::string_view n) override {
        Note(n);
        return false;
    }

private:
    // Assigning by key means that a name reflected twice still gives one entry, so a size check
    // does not reveal duplicates.
    void Note(std::string_view n) { fields[std::string(n)] = ""; }
};

}  // namespace engine::test
