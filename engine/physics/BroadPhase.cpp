/*
 * Hashes boxes into square x/z cells, with each bucket a linked list threaded through entries by
 * index. ChooseCellSize must come before Build, and the cell size must then stay put until the
 * last Query, since both turn positions into cells with inverseCell.
 */
#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {
constexpr float MinCell = 0.25f;
constexpr float MaxCell = 1000.0f;
}  // namespace

void BroadPhase::CellRange(const Aabb& box, int32_t& x0, int32_t& z0, int32_t& x1, int32_t& z1) const {
    auto clampCell = [](float v) {
        // A position gone to NaN or infinity must not reach the integer conversion.
        v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0e9f, 1.0e9f);
        auto i = static_cast<int32_t>(v);
        // The cast truncates toward zero, so -0.5 gives 0 and is lowered to -1, as a floor would.
        return i - (v < static_cast<float>(i) ? 1 : 0);
    };
    x0 = clampCell(box.min.x * inverseCell);
    z0 = clampCell(box.min.z * inverseCell);
    x1 = clampCell(box.max.x * inverseCell);
    z1 = clampCell(box.max.z * inverseCell);
}

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& include) {
    size_t n = boxes.size();
    sizes.clear();
    for (size_t i = 0; i < n; ++i) {
        if (!include[i]) continue;
        const Aabb& b = boxes[i];
        sizes.push_back(std::max(b.max.x - b.min.x, b.max.z - b.min.z));
    }
    if (!sizes.empty()) {
        // Twice the median, so a few huge boxes do not stretch the cells: sizes 1, 2 and 10 give
        // 4. With no boxes the old size stays.
        auto mid = sizes.begin() + sizes.size() / 2;
        std::nth_element(sizes.begin(), mid, sizes.end());
        cell = std::clamp(*mid * 2.0f, MinCell, MaxCell);
    }
    inverseCell = 1.0f / cell;
}

void BroadPhase::Build(const std::vector<Aabb>& boxes, const std::vector<uint8_t>& include) {
    size_t n = boxes.size();
    // A power of two lets a mask pick the bucket; 100 boxes get 256.
    uint32_t buckets = 64;
    while (buckets < n * 2) buckets <<= 1;
    bucketMask = buckets - 1;
    heads.assign(buckets, -1);
    entries.clear();
    large.clear();
    if (stamps.size() < n) stamps.resize(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!include[i]) continue;
        int32_t x0, z0, x1, z1;
        CellRange(boxes[i], x0, z0, x1, z1);
        // Counted in 64 bits, as far-apart cells would overflow 32.
        if ((int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1) > MaxCellsPerBox) {
            large.push_back(static_cast<uint32_t>(i));
            continue;
        }
        for (int32_t cx = x0; cx <= x1; ++cx) {
            for (int32_t cz = z0; cz <= z1; ++cz) {
                uint32_t b = Bucket(cx, cz);
                // Goes in at the front of its bucket's chain; -1 marks the end.
                entries.push_back({static_cast<uint32_t>(i), heads[b], cx, cz});
                heads[b] = static_cast<int32_t>(entries.size() - 1);
            }
        }
    }
}

}  // namespace engine::detail
