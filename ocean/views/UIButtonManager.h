#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ocean {

/// The shared state button: one look per state (unavailable, available, maxed, free).
class UIButtonManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> disableState;
    engine::Ref<engine::GameObject> availableState;
    engine::Ref<engine::GameObject> maxState;
    engine::Ref<engine::GameObject> freeState;
    engine::Ref<engine::Text> normalText;
    engine::Ref<engine::Button> myButton;
    bool isAvailable = true;

    /// An empty text keeps the label as it is.
    virtual void Init(bool isAvailabe, const std::string& normalTextString);
    /// Does nothing when the value is unchanged.
    virtual void ChangeAvailabilty(bool isAvailable);
    void SetMax(bool isMax);
    void SetFree();
    void OnClick() {}

    void Reflect(engine::Reflector& r) override;
};

/// A state button with a discount badge above its label.
class UIButtonManagerWithDiscount : public engine::Component {
public:
    engine::Ref<UIButtonManager> buttonManager;
    engine::Ref<engine::GameObject> discountImage;

    /// With a discount the label becomes the discount text over the previous label.
    void InitWithDiscount(bool hasDiscount, const std::string& discountString);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
