#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace engine {
class World;
}

namespace ocean {

/// What the ship and the radar ask of the map's areas: the area a world position lies in,
/// and the object an area's radar pin points at. The area registry installs both answers
/// for its world; until it does, every position lies in area 0 (as a position outside every
/// area does) and no area has a pin.
class AreaLookup final : public engine::WorldSystem {
public:
    std::function<int(engine::Vector3)> zoneOf;
    std::function<engine::Ref<engine::GameObject>(int)> radarPositionOf;

    static int GetCurrentZone(engine::World& world, engine::Vector3 position);
    static engine::Ref<engine::GameObject> RadarPosition(engine::World& world, int zone);
};

}  // namespace ocean
