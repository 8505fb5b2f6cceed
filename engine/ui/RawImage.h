#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RenderTexture;

/// A UI rectangle that shows a render texture (a live view of a model, drawn off screen).
class RawImage final : public Graphic {
public:
    Ref<RenderTexture> texture;

    void Reflect(Reflector& r) override;
};

}  // namespace engine
