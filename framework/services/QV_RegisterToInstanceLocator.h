#pragma once

#include <optional>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// Registers `component` in the instance locator under the component's own type while this
/// is enabled.
class QV_RegisterToInstanceLocator final : public engine::Component {
public:
    engine::Ref<engine::Component> component;

    void Reflect(engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The type registered at enable, so that disabling removes that entry even when the
    /// component has gone meanwhile.
    std::optional<std::type_index> registeredType;
};
