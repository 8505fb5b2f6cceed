#pragma once

namespace engine {

/// Registers the navigation surface, agent and obstacle marker; safe to call twice.
void RegisterNavTypes();

}  // namespace engine
