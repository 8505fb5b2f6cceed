#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace engine {

/// An HTTP Date header as UTC: the IMF-fixdate form ("Sun, 06 Nov 1994 08:49:37 GMT") and the
/// two obsolete forms ("Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994").
/// Month and day names are read as English whatever the process locale; anything else,
/// or a date that does not exist, gives nothing.
std::optional<std::chrono::system_clock::time_point> ParseHttpDate(std::string_view text);

}  // namespace engine
