/*
 * Reads touches from the current world's input and gates them by one shared timestamp. MarkUsed
 * stores the current game time, and GetTouches returns nothing while the clock still reads that
 * value, so the first caller to mark wins the frame. GetTouch goes through the same gate, takes
 * the first touch and adds the UI hit test.
 */
#include "framework/input/QV_InputHelper.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Quorvel::Utility {

float QV_InputHelper::GameTime() {
    engine::World* world = engine::World::Current();
    return world ? static_cast<float>(world->time().time) : 0.0f;
}

std::vector<engine::Touch> QV_InputHelper::GetTouches() {
    engine::World* world = engine::World::Current();
    // Exact float equality works here because both sides come from the same clock reading through
    // GameTime.
    if (!world || lastUsed == GameTime()) return {};
    return engine::Input::Of(*world).touches();
}

QV_InputHelper::TouchResult QV_InputHelper::GetTouch() {
    std::vector<engine::Touch> touches = GetTouches();
    if (touches.empty()) return {};
    TouchResult result;
    result.found = true;
    result.touch = touches.front();
    result.overUI = IsOverUIObject(result.touch.position);
    return result;
}

bool QV_InputHelper::IsOverUIObject(engine::Vector2 position) {
    engine::World* world = engine::World::Current();
    engine::EventSystem* events = world ? engine::EventSystem::Current(*world) : nullptr;
    return events && !events->RaycastAll(position).empty();
}

void QV_InputHelper::MarkUsed() { lastUsed = GameTime(); }

}  // namespace Quorvel::Utility
