/*
 * Gathers content faults and builds the JSON pointers that locate them. A fault is rendered to one
 * line of text, and that line serves as the key for duplicates, as the log output and as the text
 * that searches look through. Pointers grow and shrink with the walk through a document.
 */
#include "engine/content/ContentReport.h"

#include "engine/core/Log.h"

namespace engine {

std::string ContentError::ToString() const {
    std::string out = file;
    out += ": ";
    if (!path.empty()) {
        out += path;
        out += ": ";
    }
    out += message;
    return out;
}

void ContentReport::Error(std::string_view file, std::string_view path, std::string_view message) {
    ContentError e{std::string(file), std::string(path), std::string(message)};
    std::string line = e.ToString();
    // Faults are equal only when file, path and message all match; a repeat is neither logged nor
    // stored.
    if (!seen.insert(line).second) return;
    if (logging) Log::Error(line);
    faults.push_back(std::move(e));
}

bool ContentReport::Contains(std::string_view text) const {
    for (const ContentError& e : faults) {
        if (e.ToString().find(text) != std::string::npos) return true;
    }
    return false;
}

void AppendPointerKey(std::string& pointer, std::string_view key) {
    pointer += '/';
    for (char c : key) {
        // The tilde is escaped as well as the slash, so the two stay distinguishable: the key
        // a/b~c is appended as /a~1b~0c.
        if (c == '~') {
            pointer += "~0";
        } else if (c == '/') {
            pointer += "~1";
        } else {
            pointer += c;
        }
    }
}

void JsonPointer::Push(std::string_view key) {
    marks.push_back(text.size());
    AppendPointerKey(text, key);
}

void JsonPointer::Push(size_t index) {
    marks.push_back(text.size());
    text += '/';
    text += std::to_string(index);
}

// Cuts the text back to the length saved by the matching Push: from "/objects", Push(3) saves 8
// and gives "/objects/3", and Pop restores 8 characters. Without a matching Push nothing happens,
// so the starting text stays.
void JsonPointer::Pop() {
    if (marks.empty()) return;
    text.resize(marks.back());
    marks.pop_back();
}

std::string JsonPointer::With(std::string_view key) const {
    std::string out = text;
    AppendPointerKey(out, key);
    return out;
}

}  // namespace engine
