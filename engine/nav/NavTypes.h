#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  ///< ends at the target
    PathPartial,   ///< ends at the reachable point nearest the target
    PathInvalid,   ///< no surface under the start
};

struct NavMeshPath {
    /// From the start to the end, the start included; empty when invalid.
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
