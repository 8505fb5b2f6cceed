#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

/// Writes 8-bit RGBA pixels, top row first, as a PNG file. Returns false with a reason on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

/// The PNG bytes themselves, for tests.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace app
