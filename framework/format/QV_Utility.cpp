#include "framework/format/QV_Utility.h"

#include <bit>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Quorvel::Utility {

void QV_Utility::Log(std::string_view message, engine::Color, LogType type) {
    std::string line = "[QV] ";
    line += message;
    switch (type) {
        case LogType::Error:
        case LogType::Exception:
            engine::Log::Error(line);
            break;
        case LogType::Warning:
            engine::Log::Warning(line);
            break;
        case LogType::Log:
            engine::Log::Info(line);
            break;
        case LogType::Assert:
            break;
    }
}

// A bit scan rather than a logarithm through a float: the float rounds masks with many low
// bits up to the next power of two, and an empty mask has no logarithm at all.
int QV_Utility::LayerMaskToInt(int32_t mask) {
    return static_cast<int>(std::bit_width(static_cast<uint32_t>(mask))) - 1;
}

engine::Transform& QV_Utility::DestroyAllChildren(engine::Transform& transform) {
    engine::GameObject& parent = transform.gameObject();
    for (size_t i = 0; i < parent.childCount(); ++i) parent.world().Destroy(parent.child(i));
    return transform;
}

}  // namespace Quorvel::Utility
