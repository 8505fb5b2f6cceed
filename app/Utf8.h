#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// The code points of UTF-8 text; each byte that does not start a complete sequence reads as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace app
