#pragma once

#include "ocean/resources/ResourceTypes.h"

namespace ocean {

class EnumFactory {
public:
    /// The unlock visual of a resource; types without a visual of their own show the money one.
    static UnlockMaterialType GetMaterialResource(ResourceType type);
};

}  // namespace ocean
