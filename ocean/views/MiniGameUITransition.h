#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/SharedVariable.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"

namespace ocean {

enum class UITransitionType { BottleMiniGame = 0, FishMiniGame = 1, DrillMiniGame = 2 };

/// The vignette material of one mini-game.
struct UITransitionData {
    UITransitionType transitionType = UITransitionType::BottleMiniGame;
    engine::Ref<engine::Material> transitionMaterial;
    /// Authored for reference; nothing reads it.
    std::string transitionID;

    void Reflect(engine::Reflector& r);
};

/// The vignette that closes in before a mini-game and opens again after it.
class MiniGameUITransition final : public engine::Component {
public:
    static constexpr const char* VignetteProperty = "Vignette_Scale_Ref";
    static constexpr const char* ScaleXProperty = "_Scale_X";
    static constexpr const char* ScaleYProperty = "_Scale_Y";

    /// Authored with the screen; nothing reads it.
    engine::Ref<engine::Image> FadeImage;
    engine::Ref<engine::MeshRenderer> mesh;
    /// The material the mesh draws with, its own instance.
    engine::Ref<engine::Material> meshMaterial;
    engine::Ref<engine::EventChannel<std::string>> onMiniGameFadeInFinished;
    engine::Ref<engine::EventChannel<std::string>> onMiniGameFadeOutFinished;
    /// Seconds of each fade.
    engine::Ref<engine::SharedVariable<float>> Speed;
    engine::Ref<engine::SharedVariable<float>> from;
    engine::Ref<engine::SharedVariable<float>> to;
    /// Seconds between the end of the fade in and the start of the fade out.
    engine::Ref<engine::SharedVariable<float>> duration;
    std::vector<UITransitionData> transitionDatas;
    /// The id the finish events carry.
    std::string ID;

    void SetData(int transitionType);
    void FadeIn(const std::string& id);
    void FadeOut();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;

private:
    void Fade(float start, float end, engine::Ref<engine::EventChannel<std::string>> finished, bool thenFadeOut);
};

}  // namespace ocean

ENGINE_REFLECT_ENUM(ocean::UITransitionType, "ocean.UITransitionType", {0, "BottleMiniGame"}, {1, "FishMiniGame"},
                    {2, "DrillMiniGame"});
