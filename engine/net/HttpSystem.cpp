/*
 * Builds the client on the world's queue and shuts it down on quit and on teardown.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/World.h"

namespace engine {

HttpSystem::HttpSystem(World& world) : http(world.mainThreadQueue()) {}

void HttpSystem::OnApplicationQuit(World&) { http.Shutdown(); }

void HttpSystem::OnTeardown(World&) { http.Shutdown(); }

}  // namespace engine
