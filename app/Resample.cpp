/*
 * Changes the speed and pitch of interleaved 16-bit audio by stepping through the input at
 * fractional positions and blending neighbouring frames.
 */
#include "app/Resample.h"

#include <algorithm>
#include <cmath>

namespace app {

std::vector<int16_t> ResampleForPitch(const std::vector<int16_t>& frames, int channels, float pitch) {
    if (channels <= 0 || pitch <= 0) return frames;
    size_t inCount = frames.size() / static_cast<size_t>(channels);
    if (inCount == 0) return {};
    // At least one frame comes out, even when pitch exceeds the input's frame count.
    auto outCount = static_cast<size_t>(std::max(1.0, std::floor(static_cast<double>(inCount) / pitch)));
    std::vector<int16_t> out(outCount * static_cast<size_t>(channels));
    for (size_t i = 0; i < outCount; ++i) {
        double at = static_cast<double>(i) * pitch;
        // Both indices stop at the last frame: 4 frames at pitch 0.5 give 8, and i = 7 reads at
        // 3.5, blending frame 3 with itself.
        auto i0 = std::min(static_cast<size_t>(at), inCount - 1);
        size_t i1 = std::min(i0 + 1, inCount - 1);
        double t = at - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double a = frames[i0 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            double b = frames[i1 * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<int16_t>(std::lround(a + (b - a) * t));
        }
    }
    return out;
}

}  // namespace app
