#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class ContentReport;

/// What a content rule sees of the object it checks: where it was authored, a way to report a
/// fault there, and the run's record of values that must be unique across all content.
class ContentCheck {
public:
    /// `path` is the JSON pointer of the authored component or asset entry.
    ContentCheck(ContentReport& report, std::string file, std::string path, std::map<std::string, std::string>& claims,
                 bool claimsCount);

    /// A fault at one of the object's fields (empty: the object's entry itself).
    void Fail(std::string_view field, std::string_view message);
    /// Claims a value that must be unique in its space across the content (save ids set with the
    /// scenes). False, with a fault naming the first claim, when it was claimed already. Always
    /// true while a template is checked on its own: only its instances count.
    bool ClaimUnique(std::string_view space, std::string_view value, std::string_view field);

    const std::string& file() const { return sourceFile; }

private:
    std::string FieldPath(std::string_view field) const;

    ContentReport& report;
    std::string sourceFile;
    std::string entryPath;
    std::map<std::string, std::string>& claimed;
    bool counting;
};

/// Rules that the validator checks beyond kinds and references: the ones the game's types set
/// for their data (a capacity above zero, an id present). Each rule receives a fully loaded object
/// that is never woken. Game code adds its rules where it registers its types.
class ContentRules {
public:
    using Rule = std::function<void(Object&, ContentCheck&)>;

    /// Adds or, under a name already used, replaces a rule for every object that is a T.
    template <class T>
    static void Add(std::string name, std::function<void(T&, ContentCheck&)> rule) {
        AddRule(
            std::move(name), [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; },
            [rule = std::move(rule)](Object& o, ContentCheck& c) { rule(static_cast<T&>(o), c); });
    }
    static void Remove(std::string_view name);

    /// Runs every rule that applies to the object.
    static void Check(Object& object, ContentCheck& check);

private:
    struct Entry {
        std::string name;
        std::function<bool(const Object&)> applies;
        Rule rule;
    };
    static void AddRule(std::string name, std::function<bool(const Object&)> applies, Rule rule);
    static std::vector<Entry>& Entries();
};

}  // namespace engine
