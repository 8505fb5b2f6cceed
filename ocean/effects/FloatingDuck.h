#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace ocean {

/// The water's surface as floating bodies need it. The water manager on the object tagged
/// "Water" implements it.
class IWaterSurface {
public:
    virtual ~IWaterSurface() = default;
    /// World height of the water at a world position.
    virtual float WaterHeight(engine::Vector3 position) const = 0;
};

/// Buoyancy: each buoyancy point below the water pushes the body up in proportion to its
/// depth, and the body takes the water's drag while any point is under.
class FloatingDuck final : public engine::Component {
public:
    static constexpr const char* WaterTag = "Water";

    float underWaterDrag = 3.0f;
    float underWaterAngularDrag = 1.0f;
    float airDrag = 0.0f;
    float airAngularDrag = 0.05f;
    float floatingPower = 15.0f;
    engine::Ref<engine::Rigidbody> rigidBody;
    bool isUnderWater = false;
    /// The last height read; the level of flat water when no water manager is found.
    float waterHeight = 0.0f;
    /// Buoyancy points.
    std::vector<engine::Ref<engine::Transform>> floaters;
    engine::Ref<engine::Transform> floatersParent;
    /// The water manager, found once on the object tagged "Water".
    engine::Ref<engine::Component> waterManager;

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    const IWaterSurface* Water();
    void SwitchState(bool underWater);

    bool waterSearched = false;
};

}  // namespace ocean
