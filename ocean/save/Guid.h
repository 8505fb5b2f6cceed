#pragma once

#include <string>

namespace ocean {

/// A new version 4 UUID from the operating system's random source, as 36 lower-case
/// characters in groups of 8-4-4-4-12: the form every saved object id takes.
std::string NewGuidText();

}  // namespace ocean
