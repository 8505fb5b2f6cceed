#pragma once

#include "engine/core/Component.h"

namespace Quorvel::Utility {

/// Kept so that scenes that carry it still load. Memory here is freed as it goes, with no
/// collector to put under manual control, so the component does nothing.
class GCManualControl final : public engine::Component {
public:
    /// Seconds between collections.
    int collectInterval = 0;

    void Reflect(engine::Reflector& r) override;
};

}  // namespace Quorvel::Utility
