#include "ocean/oil/OilTypeRegistration.h"

#include "engine/reflect/TypeRegistry.h"
#include "ocean/oil/OilAreaBase.h"
#include "ocean/oil/OilTracerFillAmount.h"
#include "ocean/oil/OilTracerManager.h"

namespace ocean {

void RegisterOilTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Global();
    r.Register<OilAreaBase>("OilAreaBase");
    r.Register<OilTracerManager>("OilTracerManager");
    r.Register<OilTracerFillAmount>("OilTracerFillAmount");
}

}  // namespace ocean
