#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/Text.h"

namespace Quorvel::Utility {

/// Developer label: the frame rate of one frame, shown every 0.1 s of scaled time.
class FBSCounter final : public engine::Component {
public:
    float count = 0.0f;
    engine::Ref<engine::Text> txt;

    void Reflect(engine::Reflector& r) override;

protected:
    void Start() override;

private:
    engine::Routine Count();
};

}  // namespace Quorvel::Utility
