/*
 * Enters the navigation component types in the global TypeRegistry, each under a string name that
 * does not depend on the C++ type name.
 */
#include "engine/nav/RegisterNavTypes.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void RegisterNavTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<NavMeshSurface>("engine.NavMeshSurface");
    r.Register<NavMeshAgent>("engine.NavMeshAgent");
    r.Register<NavMeshObstacle>("engine.NavMeshObstacle");
}

}  // namespace engine
