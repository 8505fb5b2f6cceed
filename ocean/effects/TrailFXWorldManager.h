#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "ocean/resources/ResourceTypes.h"

namespace ocean {

/// What the world trail manager needs of the UI trail effect: play the trail of a resource
/// from where the effect stands. The UI trail manager implements it.
class IResourceTrailFX {
public:
    virtual ~IResourceTrailFX() = default;
    virtual void PlayFX(ResourceType type) = 0;
};

/// Starts the UI trail of a building's resource at the building's place on the screen.
class TrailFXWorldManager final : public engine::Component {
public:
    /// A component that implements IResourceTrailFX.
    engine::Ref<engine::Component> trailFXManager;
    engine::Ref<engine::GameObject> testPosition;
    engine::Ref<engine::GameObject> testPosition1;
    engine::Ref<engine::Canvas> copyOfMainCanvas;

    /// `building` carries a TrailBuildingFXManager.
    void ShowTrail(engine::Ref<engine::GameObject> building);
    /// An authoring aid: puts testPosition on the screen point of its own position at height 0.
    void TestPosition();

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
