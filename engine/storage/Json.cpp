/*
 * Turns exceptions from JSON work into text: ParseJson runs the parser inside TryJson, where an
 * empty string means success.
 */
#include "engine/storage/Json.h"

#include <exception>

namespace engine {

JsonParseResult ParseJson(std::string_view text) {
    JsonParseResult result;
    result.error = TryJson([&] { result.value = Json::parse(text.begin(), text.end()); });
    // After a failure the value is null, so a caller that skips ok() sees no partial document.
    if (!result.error.empty()) result.value = Json();
    return result;
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

std::string TryJson(const std::function<void()>& convert) {
    try {
        convert();
        return {};
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace engine
