#include "framework/input/InputManager_PlayerMovementTest.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Quorvel::Utility {

void InputManager_PlayerMovementTest::Update() {
    const auto* h = horizontal.Get();
    const auto* v = vertical.Get();
    const float x = h ? h->Value() : 0.0f;
    const float z = v ? v->Value() : 0.0f;
    // Translate in local space: the local axes already are the object's right and forward.
    transform().Translate(engine::Vector3{x, 0.0f, z} * (speed * world().time().deltaTime));
}

void InputManager_PlayerMovementTest::Reflect(engine::Reflector& r) {
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    r.Field("speed", speed);
}

}  // namespace Quorvel::Utility
