/*
 * Enters the effect components in the global type registry, pairing a C++ type with a string name
 * in each call. The names are written out as literals, so renaming a class does not change the
 * name it is registered under.
 */
#include "ocean/effects/EffectsTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/effects/FloatingDuck.h"
#include "ocean/effects/HoseSplineGrower.h"
#include "ocean/effects/LiquidAnimation.h"
#include "ocean/effects/PowerUpFXManager.h"
#include "ocean/effects/RadarFollow.h"
#include "ocean/effects/RadarHelper.h"
#include "ocean/effects/RadarManager.h"
#include "ocean/effects/ResistanceTime.h"
#include "ocean/effects/SplineTrailFollower.h"
#include "ocean/effects/TrailBuildingFXManager.h"
#include "ocean/effects/TrailFXWorldManager.h"

namespace ocean {

void RegisterEffectsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    // A derived helper has a line of its own, because the template call names a single type and
    // the base's entry does not mention the types built on it. A new component here needs its
    // header above as well as a line.
    r.Register<RadarHelper>("ocean.RadarHelper");
    r.Register<OilTracerRadarHelper>("ocean.OilTracerRadarHelper");
    r.Register<PlatformRadar>("ocean.PlatformRadar");
    r.Register<PortRadarHelper>("ocean.PortRadarHelper");
    r.Register<PlayerShipRadarHelper>("ocean.PlayerShipRadarHelper");
    r.Register<RadarFollow>("ocean.RadarFollow");
    r.Register<RadarManager>("ocean.RadarManager");
    r.Register<HoseSplineGrower>("ocean.HoseSplineGrower");
    r.Register<SplineTrailFollower>("ocean.SplineTrailFollower");
    r.Register<FloatingDuck>("ocean.FloatingDuck");
    r.Register<LiquidAnimation>("ocean.LiquidAnimation");
    r.Register<PowerUpFXManager>("ocean.PowerUpFXManager");
    r.Register<TrailBuildingFXManager>("ocean.TrailBuildingFXManager");
    r.Register<TrailFXWorldManager>("ocean.TrailFXWorldManager");
    r.Register<ResistanceTime>("ocean.ResistanceTime");
}

}  // namespace ocean
