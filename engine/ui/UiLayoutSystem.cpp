/*
 * Runs the canvas layouts in the Input and Draw phases and ignores the others.
 */
#include "engine/ui/UiLayoutSystem.h"

#include "engine/ui/Canvas.h"

namespace engine {

void UiLayoutSystem::OnPhase(FramePhase phase, World& world) {
    if (phase == FramePhase::Input || phase == FramePhase::Draw) Canvas::UpdateAllLayouts(world);
}

}  // namespace engine
