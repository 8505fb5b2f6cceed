/*
 * Maps a resource type to its unlock visual through a single switch that keeps no state.
 */
#include "ocean/resources/EnumFactory.h"

namespace ocean {

UnlockMaterialType EnumFactory::GetMaterialResource(ResourceType type) {
    switch (type) {
        case ResourceType::Gas:
            return UnlockMaterialType::GasResource;
        case ResourceType::Plastic:
            return UnlockMaterialType::PlasticResource;
        case ResourceType::Asphalt:
            return UnlockMaterialType::AsphaltResource;
        case ResourceType::Platforms:
            return UnlockMaterialType::Platforms;
        case ResourceType::PlatformsLevel2:
            return UnlockMaterialType::PlatformsLevel2;
        case ResourceType::PlatformsLevel3:
            return UnlockMaterialType::PlatformsLevel3;
        case ResourceType::TerrainsCount:
            return UnlockMaterialType::TerrainsCount;
        // Oil lands here together with the types that have no case, such as Batteries or
        // InfiniteTank. A resource type added to the enum also gets OilResource until it is given
        // a case of its own.
        default:
            return UnlockMaterialType::OilResource;
    }
}

}  // namespace ocean
