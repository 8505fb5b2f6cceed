/*
 * Checks one resource cost against its shared balance and pays it on a click. Init copies the
 * requirement and its registry entry, fills the icon and amount, and subscribes to the balance, so
 * that Refresh passes the new state to the button manager after each change. A click tests the
 * balance again, deducts the cost unless the entry is a counter, and then invokes the success
 * actions.
 */
#include "ocean/resources/RequirementButton.h"

#include "engine/core/Log.h"
#include "framework/format/QV_KiloFormat.h"

namespace ocean {

bool RequirementButton::isAvailable() const {
    auto* balance = resourceVariableData.resourceValue.Get();
    // An exact match is enough: a balance of 100 covers a cost of 100. Without a balance variable
    // the answer is false, even for a cost of 0.
    return balance && balance->Value() >= resourcesToUnLockData.resourceCount;
}

void RequirementButton::Init(const ResourcesToUnLockData& requirement, bool _anotherAvailabilityCheck) {
    resourcesToUnLockData = requirement;
    anotherAvailabilityCheck = _anotherAvailabilityCheck;
    const ResourcesVariables* registry = resourcesVariables.Get();
    const ResourceVariableData* entry = registry ? registry->GetResrourceData(requirement.resourceType) : nullptr;
    if (entry) {
        resourceVariableData = *entry;
    } else {
        // Clears the entry of an earlier Init, so a reused button cannot go on charging the
        // previous resource.
        resourceVariableData = {};
        engine::Log::Warning(engine::Str("RequirementButton on '", gameObject().name(), "': the registry has no ",
                                         engine::EnumName(requirement.resourceType), " entry"));
    }
    if (auto* image = icon.Get()) image->sprite = resourceVariableData.icon;
    if (auto* label = amountText.Get()) {
        label->text = Quorvel::Utility::QV_KiloFormat::FormatNumberLessDecial(requirement.resourceCount);
    }
    // Applies the current balance right away, which also serves a balance that has no change
    // channel to follow.
    Refresh();
    // Dropped even when no new subscription follows; otherwise a second Init for another resource
    // would leave the button listening to the old balance.
    balanceChanged.Reset();
    auto* balance = resourceVariableData.resourceValue.Get();
    if (auto* channel = balance ? balance->Changed() : nullptr) {
        engine::Ref<RequirementButton> self(this);
        balanceChanged = engine::Subscribe(*channel, engine::Ref<engine::Object>(this), [self](const float&) {
            if (auto* button = self.Get()) button->Refresh();
        });
    }
}

void RequirementButton::Refresh() {
    UIButtonManager* manager = buttonManager.Get();
    if (!manager) return;
    const bool payable = isAvailable() && anotherAvailabilityCheck;
    manager->Init(payable, {});
    // The requirement is hidden while it cannot be paid or the caller's condition fails, unless
    // showAlwaysRequirements keeps it visible.
    if (auto* shown = requirementsParent.Get()) shown->SetActive(payable || showAlwaysRequirements);
}

void RequirementButton::SetMax(bool isMax) {
    if (auto* manager = buttonManager.Get()) manager->SetMax(isMax);
}

void RequirementButton::SetFree() {
    if (auto* shown = requirementsParent.Get()) shown->SetActive(false);
    if (auto* manager = buttonManager.Get()) manager->SetFree();
}

void RequirementButton::ChangeAnotherAvailability(bool anotherCheck) {
    anotherAvailabilityCheck = anotherCheck;
    Refresh();
}

void RequirementButton::OnClick() {
    if (!isAvailable()) return;
    // A counter is a threshold to reach; reaching it never spends it.
    if (!resourceVariableData.isAction) {
        // Needs no null test, because isAvailable has already returned false for a missing
        // balance.
        auto* balance = resourceVariableData.resourceValue.Get();
        balance->SetValue(balance->Value() - resourcesToUnLockData.resourceCount);
    }
    // Comes after the deduction, so the actions see what is left: 120 less a cost of 100 gives
    // them 20. An action that calls Init for the next cost is therefore judged against the
    // remainder.
    OnClickSuccess.Invoke();
}

void RequirementButton::OnDisable() { balanceChanged.Reset(); }

void RequirementButton::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("resourcesToUnLockData", resourcesToUnLockData);
    r.Field("resourcesVariables", resourcesVariables);
    r.Field("icon", icon);
    r.Field("amountText", amountText);
    r.Field("OnClickSuccess", OnClickSuccess);
    r.Field("buttonManager", buttonManager);
    r.Field("requirementsParent", requirementsParent);
    r.Field("anotherAvailabilityCheck", anotherAvailabilityCheck);
    r.Field("showAlwaysRequirements", showAlwaysRequirements);
    r.Method("SetMax", &RequirementButton::SetMax);
    r.Method("SetFree", &RequirementButton::SetFree);
    r.Method("ChangeAnotherAvailability", &RequirementButton::ChangeAnotherAvailability);
    r.Method("OnClick", &RequirementButton::OnClick);
}

}  // namespace ocean
