#pragma once

#include <cstdint>
#include <vector>

namespace app {

/// Linear resampling of interleaved 16-bit frames so that they play `pitch` times faster
/// (and higher) at the same sample rate: the result has frames / pitch frames.
std::vector<int16_t> ResampleForPitch(const std::vector<int16_t>& frames, int channels, float pitch);

}  // namespace app
