/*
 * Runs named checks over built objects and turns their complaints into located faults. The rules
 * live in one list shared by the whole program; checking an object walks that list in order and
 * passes the same check object to the rules that apply. That check object combines the authored
 * location with the field at fault and consults the caller's record of claimed values.
 */
#include "engine/content/ContentRules.h"

#include <exception>

#include "engine/content/ContentReport.h"
#include "engine/core/Log.h"

namespace engine {

// Keeps references to the report and the claims, so both must outlive this object.
ContentCheck::ContentCheck(ContentReport& contentReport, std::string file, std::string path,
                           std::map<std::string, std::string>& claims, bool claimsCount)
    : report(contentReport),
      sourceFile(std::move(file)),
      entryPath(std::move(path)),
      claimed(claims),
      counting(claimsCount) {}

// With the entry /objects/3 and the field capacity the result is /objects/3/fields/capacity.
std::string ContentCheck::FieldPath(std::string_view field) const {
    if (field.empty()) return entryPath;
    std::string p = entryPath + "/fields";
    AppendPointerKey(p, field);
    return p;
}

void ContentCheck::Fail(std::string_view field, std::string_view message) {
    report.Error(sourceFile, FieldPath(field), message);
}

bool ContentCheck::ClaimUnique(std::string_view space, std::string_view value, std::string_view field) {
    if (!counting) return true;
    // The line break keeps space and value apart, so "ab" with "c" and "a" with "bc" give
    // different keys.
    std::string key = std::string(space) + '\n' + std::string(value);
    std::string here = sourceFile + ": " + FieldPath(field);
    // emplace leaves an existing entry alone, so a third claimant is also pointed to the first
    // one.
    auto [it, fresh] = claimed.emplace(key, here);
    if (fresh) return true;
    Fail(field, Str("duplicate ", space, " '", value, "' (first at ", it->second, ")"));
    return false;
}

std::vector<ContentRules::Entry>& ContentRules::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void ContentRules::AddRule(std::string name, std::function<bool(const Object&)> applies, Rule rule) {
    for (Entry& e : Entries()) {
        if (e.name == name) {
            // Replacing in place keeps the rule's position in the running order; the type test
            // changes along with the rule.
            e.applies = std::move(applies);
            e.rule = std::move(rule);
            return;
        }
    }
    Entries().push_back({std::move(name), std::move(applies), std::move(rule)});
}

void ContentRules::Remove(std::string_view name) {
    auto& entries = Entries();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->name == name) {
            entries.erase(it);
            return;
        }
    }
}

void ContentRules::Check(Object& object, ContentCheck& check) {
    // A rule must not add or remove rules while it runs, since that would change the list being
    // walked.
    for (const Entry& e : Entries()) {
        if (!e.applies(object)) continue;
        try {
            e.rule(object, check);
        } catch (const std::exception& ex) {
            // A rule that throws becomes a fault on the entry itself, and the remaining rules
            // still run.
            check.Fail("", Str("rule '", e.name, "' failed: ", ex.what()));
        }
    }
}

}  // namespace engine
