/*
 * Decodes UTF-8 in one pass, reading each sequence's length from its first byte and then folding
 * in six bits per following byte: C3 A9 gives 3 shifted by 6 plus 29 hex, which is E9.
 */
#include "app/Utf8.h"

namespace app {

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        uint32_t cp = c;
        if (c >= 0x80) {
            if ((c >> 5) == 6) {
                extra = 1;
                cp = c & 0x1F;
            } else if ((c >> 4) == 14) {
                extra = 2;
                cp = c & 0x0F;
            } else if ((c >> 3) == 30) {
                extra = 3;
                cp = c & 0x07;
            } else {
                out.push_back(0xFFFD);
                ++i;
                continue;
            }
        }
        // A sequence cut off by the end of the text is caught before its missing bytes are read.
        bool bad = extra > 0 && i + extra >= text.size();
        for (size_t k = 1; !bad && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            // Skips only the first byte, so a good character after a broken sequence survives: E2
            // 82 41 yields two U+FFFD and then A.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

}  // namespace app
