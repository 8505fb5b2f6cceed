#pragma once

#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "ocean/ship/BoatDrillSettings.h"

namespace ocean {

/// One tank segment's ring, raised with the tank level.
class TankUpgradeVisual final : public engine::Component {
public:
    engine::Ref<engine::Transform> height;
    float basehight = 0.0f;
    float hightOffset = 0.0f;

    void SetHeight(int level);

    void Reflect(engine::Reflector& r) override;
};

/// Everything on one boat model: its drill bones and pump, the tank segments stacked behind
/// the hull, and the engine look of each drill level.
class BoatMeshHandler final : public engine::Component {
public:
    static constexpr const char* PumpIntensity = "_Pump_intensity";
    static constexpr const char* PumpSize = "_Pump_Size";
    static constexpr const char* PumpSpeed = "_Pump_Speed";
    static constexpr const char* PumpActivation = "_Pump_activation";
    static constexpr const char* LowStaminaTrigger = "Low_Stamina_Trigger_Ref";
    /// Levels each tank segment holds.
    static constexpr int LevelsPerSegment = 3;

    std::vector<engine::Ref<engine::Transform>> drillBone;
    /// The bones' world positions when the model was made.
    std::vector<engine::Vector3> drillBoneOriginalPos;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> drillHose;
    std::vector<engine::Ref<engine::Material>> pumpMaterials;
    int pumpMaterialIndex = 0;
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> tanks;
    std::vector<engine::Ref<TankUpgradeVisual>> tanksVisual;
    /// The segments' own materials at materialIndex, in segment order.
    std::vector<engine::Ref<engine::Material>> TanksMaterials;
    int materialIndex = 0;
    float OffsetInY = 0.0f;
    /// Authored as "engine"; a member of that name would hide the engine namespace.
    std::vector<engine::Ref<engine::GameObject>> engineObjects;
    engine::Ref<engine::Transform> BoatSpinPosition;
    engine::Ref<engine::Template> tankTemplate;
    engine::Ref<engine::GameObject> tankParent;
    float tankSize = 0.0f;
    float boatSpinOffset = 0.0f;
    engine::Vector3 dir;
    engine::Vector3 dirSpin;
    /// One engine look per drill level.
    std::vector<engine::Ref<engine::GameObject>> engines;
    std::vector<engine::Ref<engine::Material>> tubeMaterials;
    engine::Ref<engine::SkinnedMeshRenderer> tubeMesh;
    /// Where refinery hoses attach.
    engine::Ref<engine::Transform> output;
    int tubeMaterialIndex = 0;
    engine::Ref<engine::GameObject> maxObject;
    engine::Ref<engine::GameObject> trail;
    engine::Vector3 localSpinPos;
    engine::Ref<engine::MeshRenderer> drillerMesh;
    engine::Ref<engine::Material> drillerMaterial;
    PumpAnimationData originalPumpAnimationData;

    void LoadPumpOriginalAnimationData();
    void SetPumpAnimationData(const PumpAnimationData& data);
    void SetPumpOriginalAnimationData();
    void ActivePump();
    void DeActivePump();
    void MoveDrillToOrigin();
    void UpgradeBoatTanks(int level);
    void UpgradeBoatEngine(int level);
    void OnStamniaIsChanged(int isLow);

    /// The segment count a tank level needs.
    static int SegmentsFor(int level);
    /// The first handler under root that is not on its way out: a replaced model lingers
    /// until the end of its frame.
    static BoatMeshHandler* FindLive(const engine::GameObject* root);
    /// The held handler while it lives, else the one FindLive gives, which is then held.
    static BoatMeshHandler* Resolve(engine::Ref<BoatMeshHandler>& held, const engine::GameObject* root);

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void Start() override;

private:
    void RebuildTankMaterials();
    void SetPumpActivation(float value);
    bool HasPumpValues() const;
};

}  // namespace ocean
