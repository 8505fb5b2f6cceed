#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

using Json = nlohmann::json;

struct JsonParseResult {
    Json value;
    /// The parser's message; empty when the text parsed.
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Parses without throwing.
JsonParseResult ParseJson(std::string_view text);

/// Compact when indent is negative. Text that is not valid UTF-8 is replaced, never thrown.
std::string DumpJson(const Json& value, int indent = -1);

/// Runs a conversion that may throw (from_json of a record) and turns a failure into its
/// message. Empty on success.
std::string TryJson(const std::function<void()>& convert);

/// A closed list of record classes derived from Base, each under a stored type name, so a
/// list of mixed records reads back as the right classes. A record is written as its own
/// JSON object (through its to_json) plus the member TypeMember; reading looks the name up
/// and refuses any name that was not registered: stored text never picks a class outside
/// the list. Each T needs to_json/from_json found by nlohmann-json and a default constructor.
template <class Base>
class RecordTypes {
    static_assert(std::has_virtual_destructor_v<Base>, "records are told apart by their dynamic type");

public:
    static constexpr const char* TypeMember = "$type";

    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Base, T> && std::is_default_constructible_v<T>);
        if (FindByName(name) || FindByType(std::type_index(typeid(T)))) {
            Log::Error("RecordTypes: \"" + name + "\" or its class is registered already; the second is ignored");
            return;
        }
        Entry e;
        e.name = std::move(name);
        e.type = std::type_index(typeid(T));
        e.create = [] { return std::unique_ptr<Base>(new T()); };
        e.write = [](const Base& record, Json& out) { out = static_cast<const T&>(record); };
        e.read = [](const Json& in, Base& record) { in.get_to(static_cast<T&>(record)); };
        entries.push_back(std::move(e));
    }

    bool IsRegistered(std::string_view name) const { return FindByName(name) != nullptr; }

    /// The stored name of the record's class, or nullptr when the class is not registered.
    const std::string* NameOf(const Base& record) const {
        const Entry* e = FindByType(std::type_index(typeid(record)));
        return e ? &e->name : nullptr;
    }

    struct WriteResult {
        Json json;
        std::string error;
    };
    WriteResult Write(const Base& record) const {
        WriteResult result;
        const Entry* e = FindByType(std::type_index(typeid(record)));
        if (!e) {
            result.error = std::string("record class ") + typeid(record).name() + " is not registered";
            return result;
        }
        result.error = TryJson([&] { e->write(record, result.json); });
        if (result.error.empty() && !result.json.is_object()) result.error = "a record must write a JSON object";
        if (result.error.empty()) result.json[TypeMember] = e->name;
        return result;
    }

    struct ReadResult {
        std::unique_ptr<Base> record;
        std::string error;
    };
    ReadResult Read(const Json& json) const {
        ReadResult result;
        if (!json.is_object()) {
            result.error = "a record must be a JSON object";
            return result;
        }
        auto member = json.find(TypeMember);
        if (member == json.end() || !member->is_string()) {
            result.error = std::string("the record has no \"") + TypeMember + "\" type name";
            return result;
        }
        const std::string& name = member->template get_ref<const std::string&>();
        const Entry* e = FindByName(name);
        if (!e) {
            result.error = "unknown record type \"" + name + "\"";
            return result;
        }
        std::unique_ptr<Base> record = e->create();
        result.error = TryJson([&] { e->read(json, *record); });
        if (result.error.empty()) result.record = std::move(record);
        return result;
    }

    /// A list that holds an element it cannot write or read fails whole.
    struct WriteListResult {
        Json json = Json::array();
        std::string error;
    };
    WriteListResult WriteList(const std::vector<std::unique_ptr<Base>>& records) const {
        WriteListResult result;
        for (const auto& record : records) {
            if (!record) {
                result.json.push_back(nullptr);
                continue;
            }
            WriteResult one = Write(*record);
            if (!one.error.empty()) {
                result.error = std::move(one.error);
                return result;
            }
            result.json.push_back(std::move(one.json));
        }
        return result;
    }

    struct ReadListResult {
        std::vector<std::unique_ptr<Base>> records;
        std::string error;
    };
    ReadListResult ReadList(const Json& json) const {
        ReadListResult result;
        if (!json.is_array()) {
            result.error = "a record list must be a JSON array";
            return result;
        }
        for (const Json& element : json) {
            if (element.is_null()) {
                result.records.push_back(nullptr);
                continue;
            }
            ReadResult one = Read(element);
            if (!one.error.empty()) {
                result.error = std::move(one.error);
                result.records.clear();
                return result;
            }
            result.records.push_back(std::move(one.record));
        }
        return result;
    }

private:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<Base>()> create;
        std::function<void(const Base&, Json&)> write;
        std::function<void(const Json&, Base&)> read;
    };

    const Entry* FindByName(std::string_view name) const {
        for (const Entry& e : entries) {
            if (e.name == name) return &e;
        }
        return nullptr;
    }
    const Entry* FindByType(std::type_index type) const {
        for (const Entry& e : entries) {
            if (e.type == type) return &e;
        }
        return nullptr;
    }

    std::vector<Entry> entries;
};

}  // namespace engine
