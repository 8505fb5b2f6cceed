#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/reflect/ActionList.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ocean/resources/ResourcesVariables.h"
#include "ocean/views/UIButtonManager.h"

namespace ocean {

/// A button that pays one requirement at once from the resource's balance.
class RequirementButton final : public engine::Component {
public:
    ResourcesToUnLockData resourcesToUnLockData;
    engine::Ref<ResourcesVariables> resourcesVariables;
    /// The registry entry found for the requirement's type at Init.
    ResourceVariableData resourceVariableData;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> amountText;
    /// Invoked after a payment.
    engine::ActionList OnClickSuccess;
    engine::Ref<UIButtonManager> buttonManager;
    /// Shows the requirement.
    engine::Ref<engine::GameObject> requirementsParent;
    /// A second condition from the caller.
    bool anotherAvailabilityCheck = true;
    bool showAlwaysRequirements = false;

    /// The balance covers the requirement.
    bool isAvailable() const;
    /// Starts following the balance; disabling the button stops that until the next Init.
    void Init(const ResourcesToUnLockData& requirement, bool _anotherAvailabilityCheck);
    void SetMax(bool isMax);
    void SetFree();
    void ChangeAnotherAvailability(bool anotherCheck);
    void OnClick();

    void Reflect(engine::Reflector& r) override;

protected:
    void OnDisable() override;

private:
    void Refresh();

    engine::Subscription balanceChanged;
};

}  // namespace ocean
