#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

/// The scene's sun: a directional light shining along its object's forward (+z), with the
/// ambient share that lights the faces it does not reach. The renderer uses the first
/// enabled one; without any it lights from a fixed angle.
class Light final : public engine::Component {
public:
    engine::Color color = engine::Color::white();
    float intensity = 1.0f;
    engine::Color ambientColor{0.35f, 0.38f, 0.45f, 1.0f};

    /// The direction the light travels, in world space.
    engine::Vector3 direction() const;
    /// The first enabled light on an active object, or nullptr.
    static Light* Find(engine::World& world);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace game
