#include "framework/startup/QV_LoadingManager.h"

#include "engine/core/World.h"

namespace Quorvel::Utility {

bool QV_LoadingManager::AllProcessesDone() const {
    for (const auto& process : processesToWait) {
        const engine::VariableInstancer<bool>* flag = process.Get();
        if (!flag || !flag->Value()) return false;
    }
    return true;
}

void QV_LoadingManager::Update() {
    if (!loadRequested && AllProcessesDone()) LoadMainScene();
}

void QV_LoadingManager::LoadMainScene() {
    // The world logs a scene that is not in the build list; asking again every frame would
    // only repeat that line, and a load already pending needs no second request.
    loadRequested = true;
    world().LoadScene(sceneToLoad);
}

void QV_LoadingManager::Reflect(engine::Reflector& r) {
    r.Field("sceneToLoad", sceneToLoad);
    r.Field("processesToWait", processesToWait);
    r.Method("LoadMainScene", &QV_LoadingManager::LoadMainScene);
}

}  // namespace Quorvel::Utility
