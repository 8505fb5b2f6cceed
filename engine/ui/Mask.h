#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips every graphic below it to its rectangle, for drawing and for pointer hits.
/// With showMaskGraphic off its own graphic is not drawn but still takes hits.
class Mask final : public Component {
public:
    bool showMaskGraphic = true;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
