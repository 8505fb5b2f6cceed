#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventChannelInstancer.h"
#include "engine/events/VariableInstancer.h"
#include "ocean/oil/IOilArea.h"

namespace ocean {

/// The oil source a drill empties; the base holds the amount and the run-out notifications.
class OilAreaBase : public engine::Component, public IOilArea {
public:
    /// The oil left; a per-object copy so that every slick counts its own.
    engine::Ref<engine::VariableInstancer<float>> oilAmount;
    engine::Ref<engine::EventChannel<engine::Ref<engine::GameObject>>> onRunOutOfOil;
    engine::Ref<engine::EventChannelInstancer<engine::Void>> onRunOutOfOil_Self;
    engine::Ref<engine::Transform> meshParent;
    engine::Ref<engine::Transform> parkPosition;

    void Init() override {}
    void DecreaseOilByAmount(float amount) override {}
    float GetZoneIndex() override { return 0.0f; }
    float GetCurrentAmount() override;
    void OnRunOutOfOil() override {}
    void OnStop() override {}

    /// 0 when no amount variable is wired.
    float Amount() const;
    void SetAmount(float value);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
