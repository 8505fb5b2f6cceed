#pragma once

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/input/InputTypes.h"

namespace Quorvel::Utility {

/// Creates the steering manager that `inputType` names from its template, as a child of its
/// own object. `Init` is bound in the scene; each call replaces the manager before it.
class InputHandler final : public engine::Component {
public:
    engine::Ref<engine::Template> inputManager;
    engine::Ref<engine::Template> joystickManager;
    InputType inputType = InputType::Touch;
    engine::Ref<engine::GameObject> currentManager;

    void Init();

    /// The steering manager among the object's live components, or nullptr.
    static IInputManager* FindManager(engine::GameObject& object);

    void Reflect(engine::Reflector& r) override;
};

}  // namespace Quorvel::Utility
