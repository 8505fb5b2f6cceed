/*
 * Frees a scene's root objects along with it.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

// Defaulted here because deleting the roots needs GameObject complete.
Scene::~Scene() = default;

}  // namespace engine
