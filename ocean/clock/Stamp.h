#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace ocean {

using UtcTime = std::chrono::system_clock::time_point;

/// A saved moment as ISO 8601 UTC text with whole seconds ("2026-12-27T14:03:49Z"); the
/// fraction of a second is dropped. The same text on every device whatever its language.
std::string FormatStamp(UtcTime time);

/// Exactly the form FormatStamp writes; anything else, or a date that does not exist, gives nothing.
std::optional<UtcTime> ParseStamp(std::string_view text);

}  // namespace ocean
