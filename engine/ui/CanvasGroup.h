#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Fades and gates a whole UI subtree: alpha multiplies every graphic below, interactable
/// gates the controls below, blocksRaycasts off lets pointers pass through to what is behind.
/// A group with ignoreParentGroups stops the effect of the groups above it.
class CanvasGroup final : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    /// The product of the alphas of the enabled groups from the object up.
    static float GroupAlpha(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);

    void Reflect(Reflector& r) override;
};

}  // namespace engine
