#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "framework/events/QV_ValueReference.h"

namespace ocean {

class BoatMeshHandler;
class ShipTankManager;

/// Shows the tank's oil across the boat's tank segments, filling one after another.
class TankFillAnimation final : public engine::Component {
public:
    Quorvel::Utility::Events::QV_FloatValueReference tankCapacity;
    Quorvel::Utility::Events::QV_FloatValueReference currentOilAmount;
    /// The shader float each segment's fill goes to.
    std::string refId;
    /// Where the boat model lives.
    engine::Ref<engine::Transform> Mesh;
    engine::Ref<BoatMeshHandler> BoatMesh;
    bool takeCapacityFromTank = false;
    engine::Ref<ShipTankManager> TankManager;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
};

/// A tank gauge: an image's fill, or a shader value between a minimum and a maximum.
class TankVisualManager final : public engine::Component {
public:
    engine::Ref<engine::Image> fillTankImage;
    Quorvel::Utility::Events::QV_FloatValueReference tankCapacity;
    Quorvel::Utility::Events::QV_FloatValueReference currentOilAmount;
    bool UseMesh = false;
    engine::Ref<engine::SkinnedMeshRenderer> tankMesh;
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Material> tankMaterial;
    int materialIndex = 0;
    float tankMaterialMax = 1.0f;
    float tankMaterialMin = 0.0f;
    std::string refId;
    bool Invert = false;
    /// The value last written.
    float startValue = 0.0f;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;
    void Update() override;
};

/// The share of a capacity held, 0 for a capacity of 0 or less, so that an empty or unset
/// capacity never reaches a shader as not-a-number.
float FillShare(float amount, float capacity);

}  // namespace ocean
