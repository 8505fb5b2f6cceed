/*
 * Fills 16 bytes from the best random source that answers, stamps the UUID version and variant
 * bits on them and prints them as hex.
 */
#include "ocean/save/Guid.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <random>

#include "engine/core/Log.h"

namespace ocean {
namespace {

bool FillFromKernel(std::array<uint8_t, 16>& bytes) {
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked, so each round requests only the remainder. An
    // interrupting signal is retried; another error returns false.
    while (filled < bytes.size()) {
        ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<size_t>(got);
    }
    return true;
}

bool FillFromDevice(std::array<uint8_t, 16>& bytes) {
    std::ifstream device("/dev/urandom", std::ios::binary);
    return static_cast<bool>(device.read(reinterpret_cast<char*>(bytes.data()), bytes.size()));
}

}  // namespace

std::string NewGuidText() {
    std::array<uint8_t, 16> bytes{};
    // The device is read only if getrandom fails, and it overwrites all 16 bytes from the start.
    if (!FillFromKernel(bytes) && !FillFromDevice(bytes)) {
        // Both kernel sources failing means a broken sandbox; ids must still differ.
        engine::Log::Warning("Save: the system random source is unavailable; object ids come from std::random_device");
        std::random_device device;
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(device());
    }
    // Sets the high half to version 4 and keeps the low half: 0xA7 becomes 0x47.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
    // Sets the top two bits to binary 10: 0xFF becomes 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);

    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Four dashes and 32 digits fill the 36 reserved characters.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace ocean
