#pragma once

#include "engine/core/Math.h"
#include "engine/render/Spline.h"

namespace ocean::test {

/// A node whose direction sits on it: straight legs between nodes.
inline engine::SplineNode StraightNode(engine::Vector3 p) {
    engine::SplineNode n;
    n.position = p;
    n.direction = p;
    return n;
}

}  // namespace ocean::test
