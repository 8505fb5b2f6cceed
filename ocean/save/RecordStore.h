#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Json.h"

namespace ocean {

/// The text under `key` in the run's preferences store; empty when the key is absent or
/// there is no store (logged as an error: saving needs a running world with preferences).
std::string ReadRecordText(std::string_view key);

/// The JSON object stored under `key`; nothing for a missing or empty text, and nothing
/// for a text that is not a JSON object, which is set aside first (SetAsideRecord).
std::optional<engine::Json> ReadRecordObject(std::string_view key);

/// False when there is no store to write to (logged).
bool WriteRecordText(std::string_view key, std::string_view text);

/// Moves the text under `key` to `key` + ".bad" and logs why, so the owner starts from its
/// defaults while the damaged record stays on the device for a look.
void SetAsideRecord(std::string_view key, std::string_view reason);

}  // namespace ocean
