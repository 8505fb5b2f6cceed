/*
 * Passes both questions to the functions installed on the world's AreaLookup system, checking the
 * system and then the function, since calling an empty std::function throws.
 */
#include "ocean/effects/AreaLookup.h"

#include "engine/core/World.h"

namespace ocean {

int AreaLookup::GetCurrentZone(engine::World& world, engine::Vector3 position) {
    const AreaLookup* lookup = world.GetSystem<AreaLookup>();
    return lookup && lookup->zoneOf ? lookup->zoneOf(position) : 0;
}

engine::Ref<engine::GameObject> AreaLookup::RadarPosition(engine::World& world, int zone) {
    const AreaLookup* lookup = world.GetSystem<AreaLookup>();
    return lookup && lookup->radarPositionOf ? lookup->radarPositionOf(zone) : engine::Ref<engine::GameObject>();
}

}  // namespace ocean
