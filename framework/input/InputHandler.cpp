/*
 * Swaps the steering manager under this object: the old one is cleaned and destroyed, a template
 * is chosen by input type, and its clone is initialised and attached. The old manager goes before
 * the new template is looked up, so a failed Init leaves no manager in use.
 */
#include "framework/input/InputHandler.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/format/SceneObjectUtils.h"

namespace Quorvel::Utility {

IInputManager* InputHandler::FindManager(engine::GameObject& object) {
    for (size_t i = 0; i < object.componentCount(); ++i) {
        engine::Component& c = object.componentAt(i);
        if (!c.IsAlive()) continue;
        // A cross-cast: IInputManager is not a Component, so the match depends on the object's
        // real type.
        if (auto* manager = dynamic_cast<IInputManager*>(&c)) return manager;
    }
    return nullptr;
}

void InputHandler::Init() {
    if (engine::GameObject* old = currentManager.Get()) {
        // Clean must come before the children are destroyed: a joystick manager's own joystick
        // hangs under a canvas, where DestroyChildren does not reach it.
        if (IInputManager* manager = FindManager(*old)) manager->Clean();
    }
    SceneObjectUtils::DestroyChildren(transform());
    currentManager.Reset();

    engine::Template* source = nullptr;
    switch (inputType) {
        case InputType::Touch:
            source = inputManager.Get();
            break;
        case InputType::Joystick:
            source = joystickManager.Get();
            break;
        default:
            engine::Log::Error(engine::Str("[QV] InputHandler on '", name(), "': input type ",
                                           static_cast<int>(inputType), " is out of range; no manager is created"));
            return;
    }
    if (!source) {
        engine::Log::Error(engine::Str("[QV] InputHandler on '", name(), "': no template for input type ",
                                       engine::EnumName(inputType), "; no manager is created"));
        return;
    }
    engine::GameObject* clone = SceneObjectUtils::Instantiate(*source);
    if (!clone) return;
    currentManager = clone;
    if (IInputManager* manager = FindManager(*clone)) {
        manager->Init();
    } else {
        // A clone without a manager is still attached below, so the next Init destroys it with the
        // other children.
        engine::Log::Error(engine::Str("[QV] InputHandler on '", name(), "': template '", source->name(),
                                       "' carries no steering manager"));
    }
    clone->SetParent(&gameObject());
}

void InputHandler::Reflect(engine::Reflector& r) {
    r.Field("inputManager", inputManager);
    r.Field("joystickManager", joystickManager);
    r.Field("inputType", inputType);
    r.Method("Init", &InputHandler::Init);
}

}  // namespace Quorvel::Utility
