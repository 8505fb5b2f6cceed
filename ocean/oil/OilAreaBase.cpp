/*
 * Gives oil sources shared access to an amount variable that may be unwired, in which case reads
 * give 0 and writes are dropped.
 */
#include "ocean/oil/OilAreaBase.h"

#include "engine/reflect/Reflector.h"

namespace ocean {

float OilAreaBase::GetCurrentAmount() { return Amount(); }

float OilAreaBase::Amount() const {
    const auto* amount = oilAmount.Get();
    return amount ? amount->Value() : 0.0f;
}

void OilAreaBase::SetAmount(float value) {
    if (auto* amount = oilAmount.Get()) amount->SetValue(value);
}

void OilAreaBase::Reflect(engine::Reflector& r) {
    Component::Reflect(r);
    r.Field("oilAmount", oilAmount);
    r.Field("onRunOutOfOil", onRunOutOfOil);
    r.Field("onRunOutOfOil_Self", onRunOutOfOil_Self);
    r.Field("meshParent", meshParent);
    r.Field("parkPosition", parkPosition);
    // Pointers to virtual methods dispatch to the override, so these bindings also reach a derived
    // source's versions.
    r.Method("Init", &OilAreaBase::Init);
    r.Method("OnRunOutOfOil", &OilAreaBase::OnRunOutOfOil);
    r.Method("OnStop", &OilAreaBase::OnStop);
}

}  // namespace ocean
