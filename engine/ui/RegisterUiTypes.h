#pragma once

namespace engine {

/// Registers every UI component type under its full name ("engine.Image", ...).
void RegisterUiTypes();

}  // namespace engine
