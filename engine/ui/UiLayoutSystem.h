#pragma once

#include "engine/core/WorldSystem.h"

namespace engine {

/// Lays out every root canvas after input is read and again before drawing, so that plain
/// Transform positions of UI objects are current for Updates and for the renderer. Added by
/// the first canvas that is enabled.
class UiLayoutSystem final : public WorldSystem {
public:
    void OnPhase(FramePhase phase, World& world) override;
};

}  // namespace engine
