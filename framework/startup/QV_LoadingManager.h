#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/events/VariableInstancer.h"

namespace Quorvel::Utility {

/// The loading scene's loader: once every start-up flag it waits for is true, it loads
/// `sceneToLoad` in place of the loading scene. The load is requested once.
class QV_LoadingManager final : public engine::Component {
public:
    std::string sceneToLoad = "Main";
    std::vector<engine::Ref<engine::VariableInstancer<bool>>> processesToWait;

    void LoadMainScene();
    /// Every flag is true; no flags at all counts as true. A flag that is gone counts as false.
    bool AllProcessesDone() const;

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;

private:
    bool loadRequested = false;
};

}  // namespace Quorvel::Utility
