#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflector.h"

namespace engine {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

/// Sizes its own rectangle to its content (a layout group on the object, or its text or image).
/// Runs before the layout groups of its canvas place anything, children first.
class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout();
    void Reflect(Reflector& r) override;
};

}  // namespace engine

ENGINE_REFLECT_ENUM(engine::FitMode, "FitMode", {0, "Unconstrained"}, {1, "MinSize"}, {2, "PreferredSize"});
