#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"
#include "engine/events/SharedVariable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ocean {

/// The HUD counter of one material: shows the amount, punches on grants, and is the only
/// saver of the amount (a float under `prefix`).
class MaterialsUiManager final : public engine::Component {
public:
    static constexpr float PunchScale = 1.2f;
    /// Seconds of each of the punch's four yoyo loops.
    static constexpr float PunchLoopSeconds = 0.2f;
    static constexpr int PunchLoops = 4;

    engine::Ref<engine::Text> text;
    /// The material's amount: the registry entry's shared value.
    engine::Ref<engine::SharedVariable<float>> currentCoins;
    /// The counter's row.
    engine::Ref<engine::GameObject> parent;
    /// Hide the row while the amount is below 1.
    bool disableIfEmpty = false;
    /// The preferences key of the amount.
    std::string prefix;
    /// The row's height, measured when created.
    float _height = 0.0f;
    engine::Ref<engine::RectTransform> rectTransform;
    /// The row never hides.
    bool showIfZero = false;
    bool isinAnimation = false;
    engine::Ref<engine::EventChannel<engine::Void>> updatePadgeAquarium;

    /// Called when the game scene reports its level loaded: loads the saved amount (storing the
    /// start value on the first run); the amount is saved only from then on.
    void OnLevelLoaded();
    void UpdateText();
    void ShowHide(bool show);
    void OnCollectCoins(float coins);
    void OnBuyCoins(float coins);
    void OpenStore();

    void Reflect(engine::Reflector& r) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsRowShown() const;
    void Punch();

    engine::Subscription amountChanged;
    bool hasLoaded = false;
};

}  // namespace ocean
