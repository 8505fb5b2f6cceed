/*
 * Runs one endless routine that turns a frame's unscaled time into a rate, waits, then writes it
 * to the label, cut to a whole number.
 */
#include "framework/startup/FBSCounter.h"

#include <string>

#include "engine/core/World.h"

namespace Quorvel::Utility {

void FBSCounter::Start() { StartRoutine(Count()); }

engine::Routine FBSCounter::Count() {
    for (;;) {
        const float frame = world().time().unscaledDeltaTime;
        // A frame time of zero gives 0 instead of a division by zero.
        count = frame > 0.0f ? 1.0f / frame : 0.0f;
        co_await engine::WaitSeconds(0.1f);
        if (engine::Text* label = txt.Get()) label->text = std::to_string(static_cast<int>(count));
    }
}

void FBSCounter::Reflect(engine::Reflector& r) { r.Field("txt", txt); }

}  // namespace Quorvel::Utility
