/*
 * Declares a component whose one action is to raise an event.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/EventChannel.h"
#include "engine/events/EventTypes.h"

namespace ocean {

/// The pause menu's reload button.
class UIPauseMenuReload final : public engine::Component {
public:
    // The event carries no data; listeners learn only that a reload was requested.
    engine::Ref<engine::EventChannel<engine::Void>> reload;

    void Reload();

    void Reflect(engine::Reflector& r) override;
};

}  // namespace ocean
