/*
 * Switches a button between looks by turning its state objects on and off, and can put a discount
 * line on its label. Init sets the availability, the label and whether the button reacts, while
 * SetMax and SetFree change the look without touching isAvailable. InitWithDiscount builds on the
 * text already on the label, so it belongs after the Init call that writes that text.
 */
#include "ocean/views/UIButtonManager.h"

#include "engine/core/Log.h"

namespace ocean {

namespace {
void Show(const engine::Ref<engine::GameObject>& target, bool shown) {
    if (auto* object = target.Get()) object->SetActive(shown);
}
}  // namespace

void UIButtonManager::Init(bool isAvailabe, const std::string& normalTextString) {
    ChangeAvailabilty(isAvailabe);
    if (!normalTextString.empty()) {
        if (auto* label = normalText.Get()) label->text = normalTextString;
    }
    // Done here on each call, because ChangeAvailabilty returns early for an unchanged value and
    // does not touch the button component.
    if (auto* button = myButton.Get()) button->SetInteractable(isAvailabe);
}

void UIButtonManager::ChangeAvailabilty(bool available) {
    if (available == isAvailable) return;
    isAvailable = available;
    engine::Log::Debug(engine::Str("ChangeAvailabilty (", gameObject().Path(), ")"));
    Show(disableState, !available);
    Show(availableState, available);
    Show(freeState, false);
}

void UIButtonManager::SetMax(bool isMax) {
    Show(maxState, isMax);
    // Clearing the maximum only hides its own object; the other looks stay as they were.
    if (!isMax) return;
    Show(disableState, false);
    Show(availableState, false);
}

// Writes all four state objects, so the outcome does not depend on the look shown before.
void UIButtonManager::SetFree() {
    Show(maxState, false);
    Show(disableState, false);
    Show(availableState, false);
    Show(freeState, true);
}

void UIButtonManager::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("disableState", disableState);
    r.Field("availableState", availableState);
    r.Field("maxState", maxState);
    r.Field("freeState", freeState);
    r.Field("normalText", normalText);
    r.Field("myButton", myButton);
    r.Field("isAvailable", isAvailable);
    r.Method("OnClick", &UIButtonManager::OnClick);
    r.Method("SetMax", &UIButtonManager::SetMax);
    r.Method("SetFree", &UIButtonManager::SetFree);
}

void UIButtonManagerWithDiscount::InitWithDiscount(bool hasDiscount, const std::string& discountString) {
    Show(discountImage, hasDiscount);
    if (!hasDiscount) return;
    UIButtonManager* manager = buttonManager.Get();
    engine::Text* label = manager ? manager->normalText.Get() : nullptr;
    // A label of "100" with the discount "-20%" becomes two lines, "-20%" above "100". Each
    // further call adds another line unless the label is rewritten in between.
    if (label) label->text = discountString + "\n" + label->text;
}

void UIButtonManagerWithDiscount::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("buttonManager", buttonManager);
    r.Field("discountImage", discountImage);
}

}  // namespace ocean
