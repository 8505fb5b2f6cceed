#pragma once

#include "engine/core/WorldSystem.h"
#include "engine/net/HttpClient.h"

namespace engine {

class World;

/// The world's HTTP client, delivering through the world's main-thread queue. Quitting
/// cancels every request in flight and refuses new ones, so nothing calls back into a
/// game that is shutting down. Reach it with world.GetSystem<HttpSystem>()->client().
class HttpSystem final : public WorldSystem {
public:
    explicit HttpSystem(World& world);

    HttpClient& client() { return http; }

    void OnApplicationQuit(World& world) override;
    void OnTeardown(World& world) override;

private:
    HttpClient http;
};

}  // namespace engine
