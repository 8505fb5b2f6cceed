/*
 * Runs one slick from its saved amount to its end. Draining lowers the amount, ends the slick when
 * it is empty or its drainable share is gone, and then saves or deletes the stored value. Both
 * endings meet in OnRunOutOfOil, where ranOut lets the notifications through once.
 */
#include "ocean/oil/OilTracerManager.h"

#include <random>

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflector.h"
#include "engine/storage/Preferences.h"

namespace ocean {

namespace {
size_t PickIndex(size_t count) {
    static thread_local std::mt19937 generator{std::random_device{}()};
    // Both bounds are inclusive, so count must not be 0: count - 1 would wrap to a huge index.
    // Start checks for an empty list first.
    return std::uniform_int_distribution<size_t>(0, count - 1)(generator);
}
}  // namespace

void OilTracerManager::Start() {
    if (!variants.empty()) {
        if (auto* stain = oilStainMeshRenderer.Get()) stain->SetSharedMaterial(variants[PickIndex(variants.size())]);
    }
    totalAmount = Amount();
    tankAMount = gameObject().GetComponentInChildren<OilTracerFillAmount>();
    if (auto* display = tankAMount.Get()) {
        // The renderer is handed over before init, which reads it, and after the variant is set,
        // so the display takes its material from the final look.
        display->meshRenderer = oilStainMeshRenderer;
        display->init();
    }
}

void OilTracerManager::InitData() {
    const engine::Preferences* prefs = engine::Preferences::Current();
    if (!prefs) return;
    // The present amount is the fallback, so a slick with no saved value keeps it.
    SetAmount(prefs->GetFloat(Id, Amount()));
}

void OilTracerManager::EnableCollider(bool value) {
    if (auto* collider = oilTracerCollider.Get()) collider->SetEnabled(value);
}

bool OilTracerManager::DrainedShareIsGone() const {
    const auto* display = oilTracerFillAmount.Get();
    return display && display->GetPercentage() >= 100.0f;
}

void OilTracerManager::DecreaseOilByAmount(float amount) {
    if (Amount() <= 0.0f) return;
    SetAmount(std::max(0.0f, Amount() - amount));
    if (Amount() <= 0.0f) OnRunOutOfOil();
    if (DrainedShareIsGone()) {
        // The remainder is thrown away once the drainable share is gone, and later decreases then
        // stop at the check for an empty slick.
        SetAmount(0.0f);
        OnRunOutOfOil();
    }
    engine::Preferences* prefs = engine::Preferences::Current();
    if (!prefs) return;
    // A drained slick's spot may already be gone with its keys; writing the rest back would
    // leave a key that nothing ever reads or deletes.
    if (ranOut) {
        prefs->DeleteKey(Id);
    } else {
        prefs->SetFloat(Id, Amount());
    }
}

void OilTracerManager::OnRunOutOfOil() {
    // Emptying and the drained share can both end the slick in one decrease; its spot and
    // the listeners hear of it once.
    if (ranOut) return;
    // Set before anyone is notified, so a listener that calls back into this method returns at
    // once.
    ranOut = true;
    if (IsAlive() && !gameObject().IsPendingDestroy()) {
        if (auto* channel = onRunOutOfOil.Get()) channel->Raise(engine::Ref<engine::GameObject>(&gameObject()));
        if (auto* self = onRunOutOfOil_Self.Get()) self->Raise();
    }
    // Searches this object and then its parents for the nearest live holder, whether or not the
    // channels were raised.
    for (engine::GameObject* go = &gameObject(); go; go = go->parent()) {
        for (size_t i = 0; i < go->componentCount(); ++i) {
            engine::Component& c = go->componentAt(i);
            if (auto* spot = dynamic_cast<IOilTracerHolder*>(&c); spot && c.IsAlive()) {
                spot->OnTracerDrained();
                // Leaves at once, since the holder may have destroyed the slick during the call
                // and the walk must not go on.
                return;
            }
        }
    }
}

void OilTracerManager::OnStop() {
    // Stopping ends the slick only if its drainable share is gone; if it already ended, the call
    // has no effect.
    if (DrainedShareIsGone()) OnRunOutOfOil();
}

void OilTracerManager::Reflect(engine::Reflector& r) {
    OilAreaBase::Reflect(r);
    r.Field("Id", Id);
    r.Field("percentageToDestroy", percentageToDestroy);
    r.Field("totalAmount", totalAmount);
    r.Field("tankAMount", tankAMount);
    r.Field("oilTracerFillAmount", oilTracerFillAmount);
    r.Field("oilStainMeshRenderer", oilStainMeshRenderer);
    r.Field("variants", variants);
    r.Field("oilTracerCollider", oilTracerCollider);
    r.Method("InitData", &OilTracerManager::InitData);
    r.Method("EnableCollider", &OilTracerManager::EnableCollider);
}

}  // namespace ocean
