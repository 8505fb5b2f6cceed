#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"

namespace app {

/// Where a point given as fractions of a rectangle (0,0 bottom left, 1,1 top right) lies in
/// the world, from the rectangle's corners (bottom left, top left, top right, bottom right).
engine::Vector3 MapToCorners(const std::array<engine::Vector3, 4>& corners, engine::Vector2 fraction);

/// The drawn part of a radially filled image as a triangle fan in fractions of its rectangle:
/// the first point is the fan's centre, each further pair of neighbours closes a triangle with
/// it. Empty when nothing is drawn. Radial90 turns about a corner (origin 0 bottom left,
/// 1 top left, 2 top right, 3 bottom right), Radial180 about an edge's middle (0 bottom,
/// 1 left, 2 top, 3 right), Radial360 about the centre starting at an edge (0 bottom, 1 right,
/// 2 top, 3 left). Horizontal and vertical fills are rectangles and give an empty fan.
std::vector<engine::Vector2> RadialFillFan(engine::FillMethod method, int origin, float amount, bool clockwise);

}  // namespace app
