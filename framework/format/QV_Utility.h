#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Quorvel::Utility {

/// The kinds of log line the framework's callers pass.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

/// The framework's stateless helpers. Main thread only.
class QV_Utility {
public:
    /// "[QV] " + message to the engine log: Error and Exception as errors, Warning as a
    /// warning, Log as information; Assert writes nothing. The colour is not used.
    static void Log(std::string_view message, engine::Color color = engine::Color::white(),
                    LogType type = LogType::Log);

    /// The layer of the mask's highest set bit (the mask read as unsigned); -1 for an empty mask.
    static int LayerMaskToInt(int32_t mask);

    /// True when the list is present and not empty.
    template <class List>
    static bool HasElements(const List* list) {
        return list != nullptr && !list->empty();
    }
    template <class List>
    requires(!std::is_pointer_v<List>) static bool HasElements(const List& list) { return !list.empty(); }

    /// Destroys every child, first to last, at the end of the frame.
    static engine::Transform& DestroyAllChildren(engine::Transform& transform);
};

}  // namespace Quorvel::Utility
