/*
 * Keeps one material's shared amount, its label, its row and its stored balance in step. While the
 * counter is enabled, a change of the amount runs UpdateText, which writes the label, saves the
 * value and shows or hides the row. Saving starts only after OnLevelLoaded has succeeded. Grants
 * and purchases just write to the shared amount and leave label and storage to that subscription.
 */
#include "ocean/resources/MaterialsUiManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/Tween.h"
#include "framework/format/QV_KiloFormat.h"
#include "ocean/resources/ResourceTypes.h"
#include "ocean/views/UIViewsManager.h"

namespace ocean {

void MaterialsUiManager::Awake() {
    // Measured before ShowHide can collapse the row to 0, because this is the height it restores
    // when the row is shown again.
    if (auto* row = rectTransform.Get()) _height = row->rect().height;
    auto* amount = currentCoins.Get();
    if (amount && !amount->Changed()) {
        engine::Log::Warning(engine::Str("MaterialsUiManager on '", gameObject().name(), "': '", amount->name(),
                                         "' has no change channel, so the counter shows only what it loads"));
    }
}

void MaterialsUiManager::OnEnable() {
    auto* amount = currentCoins.Get();
    auto* channel = amount ? amount->Changed() : nullptr;
    if (!channel) return;
    engine::Ref<MaterialsUiManager> self(this);
    amountChanged = engine::Subscribe(*channel, engine::Ref<engine::Object>(this), [self](const float&) {
        // The handler holds a Ref instead of a bare pointer and tests it, so a call that finds no
        // counter does nothing.
        if (auto* counter = self.Get()) counter->UpdateText();
    });
}

// ShowHide switches this object off, so the reset can happen while the subscription's own handler
// is still running UpdateText.
void MaterialsUiManager::OnDisable() { amountChanged.Reset(); }

void MaterialsUiManager::OnLevelLoaded() {
    auto* amount = currentCoins.Get();
    engine::Preferences* store = engine::Preferences::Current();
    if (!amount || !store) {
        engine::Log::Warning(engine::Str("MaterialsUiManager on '", gameObject().name(), "': ",
                                         amount ? "no preferences store" : "no amount variable", "; nothing loaded"));
        return;
    }
    // With no saved key and a variable at 50, 50 is stored and read back below; with 120 saved,
    // the 50 is replaced by 120.
    if (!store->HasKey(prefix)) store->SetFloat(prefix, amount->Value());
    // Set only past the early return, so a failed load never opens saving. It comes before
    // SetValue because the change may run UpdateText at once, which then writes back the value
    // just read.
    hasLoaded = true;
    amount->SetValue(store->GetFloat(prefix, 0.0f));
    UpdateText();
}

void MaterialsUiManager::UpdateText() {
    auto* amount = currentCoins.Get();
    const float value = amount ? amount->Value() : 0.0f;
    if (auto* label = text.Get()) label->text = Quorvel::Utility::QV_KiloFormat::FormatNumber(WholeAmount(value));
    // Before the load the variable holds only the start value plus early grants; saving it
    // then would overwrite the saved balance.
    if (hasLoaded) {
        if (engine::Preferences* store = engine::Preferences::Current()) store->SetFloat(prefix, value);
    }
    if (disableIfEmpty) {
        const bool shown = IsRowShown();
        // At 0.9 the label's amount is cut to 0 and the row hides; at 1.0 it is 1 and the row
        // shows. Hiding returns before the badge event at the end, while showing goes on to raise
        // it.
        if (value < 1.0f && shown) {
            ShowHide(false);
            return;
        }
        if (value >= 1.0f && !shown) ShowHide(true);
    }
    if (auto* badge = updatePadgeAquarium.Get()) badge->Raise();
}

void MaterialsUiManager::ShowHide(bool show) {
    // showIfZero blocks both directions, so the row keeps its present size and state whatever
    // disableIfEmpty asks for.
    if (showIfZero) return;
    if (auto* row = rectTransform.Get()) row->SetSize({row->rect().width, show ? _height : 0.0f});
    if (auto* rowObject = parent.Get()) rowObject->SetActive(show);
    // Switching the counter off and on makes the layout around it rebuild.
    gameObject().SetActive(false);
    gameObject().SetActive(true);
}

void MaterialsUiManager::OnCollectCoins(float coins) {
    if (auto* amount = currentCoins.Get()) amount->SetValue(amount->Value() + coins);
    // A grant that arrives during a punch is still added to the amount; only the second animation
    // is skipped, so scale tweens do not overlap.
    if (!isinAnimation) Punch();
}

void MaterialsUiManager::OnBuyCoins(float coins) {
    if (auto* amount = currentCoins.Get()) amount->SetValue(amount->Value() - coins);
}

void MaterialsUiManager::OpenStore() {
    UIViewsManager* views = UIViewsManager::Instance();
    if (!views) return;
    OpenViewSettings settings;
    settings.viewType = ViewType::IAPStoreView;
    settings.associatedObject = &gameObject();
    settings.disablePrevView = false;
    views->OpenView(settings);
}

bool MaterialsUiManager::IsRowShown() const {
    auto* row = parent.Get();
    return !row || row->activeSelf();
}

// Yoyo loops alternate direction, so four of them grow and shrink the counter twice in 0.8 seconds
// and end at the starting scale. An odd PunchLoops would leave it enlarged.
void MaterialsUiManager::Punch() {
    isinAnimation = true;
    engine::Ref<MaterialsUiManager> self(this);
    // Cleared however the punch ends, so a punch cut short never blocks the next.
    engine::Tween::Scale(transform(), PunchScale, PunchLoopSeconds)
        .SetLoops(PunchLoops, engine::LoopType::Yoyo)
        .OnKill([self] {
            if (auto* counter = self.Get()) counter->isinAnimation = false;
        });
}

// _height, isinAnimation and hasLoaded are left out, as they are set at run time by Awake, Punch
// and OnLevelLoaded.
void MaterialsUiManager::Reflect(engine::Reflector& r) {
    engine::Component::Reflect(r);
    r.Field("text", text);
    r.Field("currentCoins", currentCoins);
    r.Field("parent", parent);
    r.Field("disableIfEmpty", disableIfEmpty);
    r.Field("prefix", prefix);
    r.Field("rectTransform", rectTransform);
    r.Field("showIfZero", showIfZero);
    r.Field("updatePadgeAquarium", updatePadgeAquarium);
    r.Method("OnLevelLoaded", &MaterialsUiManager::OnLevelLoaded);
    r.Method("UpdateText", &MaterialsUiManager::UpdateText);
    r.Method("ShowHide", &MaterialsUiManager::ShowHide);
    r.Method("OnCollectCoins", &MaterialsUiManager::OnCollectCoins);
    r.Method("OnBuyCoins", &MaterialsUiManager::OnBuyCoins);
    r.Method("OpenStore", &MaterialsUiManager::OpenStore);
}

}  // namespace ocean
