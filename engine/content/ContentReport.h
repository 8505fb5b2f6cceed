#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One fault in authored content: the file, the JSON pointer inside it and what is wrong.
struct ContentError {
    std::string file;
    std::string path;
    std::string message;

    /// "content/scenes/Main.json: /objects/3/fields/capacity: expected a number"
    std::string ToString() const;
};

/// Collects every content fault of a load or a validation run; each fault is also logged as an
/// error unless the report is quiet. The same fault reported twice (a template built twice) counts once.
class ContentReport {
public:
    explicit ContentReport(bool logErrors = true) : logging(logErrors) {}

    void Error(std::string_view file, std::string_view path, std::string_view message);
    const std::vector<ContentError>& errors() const { return faults; }
    bool ok() const { return faults.empty(); }
    bool Contains(std::string_view text) const;

private:
    bool logging;
    std::vector<ContentError> faults;
    std::set<std::string> seen;
};

/// A JSON pointer (RFC 6901) built while walking a document.
class JsonPointer {
public:
    JsonPointer() = default;
    explicit JsonPointer(std::string start) : text(std::move(start)) {}
    void Push(std::string_view key);
    void Push(size_t index);
    void Pop();
    const std::string& str() const { return text; }
    /// The pointer with one more key, without changing this one.
    std::string With(std::string_view key) const;

private:
    std::string text;
    std::vector<size_t> marks;
};

/// Appends one escaped key to a JSON pointer text.
void AppendPointerKey(std::string& pointer, std::string_view key);

}  // namespace engine
